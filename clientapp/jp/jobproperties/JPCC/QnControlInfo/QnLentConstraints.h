#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class QnConstraint;
class QnControl;
class QnOption;

// Constraints that a built-in rule of the model added to options and takes back before it adds
// its constraints again. It keeps one use count of each constraint it remembers, so a remembered
// constraint stays alive, and its address stays its own, even after its option gave it back.
//
// Owned by the model, which tells it about options and controls before they are deleted
// (Forget); used on the model's thread.
class QnLentConstraints
{
public:
    QnLentConstraints() = default;
    // Gives back the counts it keeps.
    ~QnLentConstraints();

    QnLentConstraints(const QnLentConstraints&) = delete;
    QnLentConstraints& operator=(const QnLentConstraints&) = delete;

    // `holder` takes the new constraint, which is remembered.
    void Lend(QnOption& holder, QnConstraint* constraint);
    // Every remembered constraint leaves its holder's list (when it is still there) and is given
    // back; nothing is remembered afterwards.
    void TakeBack();
    // Forgets (and gives back) every constraint held by one of the options or naming the
    // control or one of the options, before they are deleted.
    void Forget(const QnControl* control, const std::set<const QnOption*>& options);
    // Gives back every count without touching the holders (the model is being destroyed).
    void Release();

    // For the model's link check: how many counts each constraint has here, and the holders.
    void CountHoldings(std::map<const QnConstraint*, int32_t>& holdings) const;
    void GetHolders(std::vector<const QnOption*>& holders) const;

private:
    struct Loan
    {
        QnOption* holder;         // not owned: an option of the model
        QnConstraint* constraint; // one use count held here
    };
    std::vector<Loan> m_loans;
};
