/*
 * Keeps a list of loans, each with one use count on its constraint besides what the holder keeps.
 * TakeBack also removes the constraints from their holders, which must still be alive; Forget and
 * Release only give counts back and leave the holders' lists alone.
 */
#include "QnLentConstraints.h"

#include "QnConstraint.h"
#include "QnOption.h"

#include <algorithm>

QnLentConstraints::~QnLentConstraints()
{
    Release();
}

void QnLentConstraints::Lend(QnOption& holder, QnConstraint* constraint)
{
    holder.AddConstraint(constraint);
    ++constraint->m_useCount;
    m_loans.push_back({&holder, constraint});
}

void QnLentConstraints::TakeBack()
{
    for (const Loan& loan : m_loans) {
        const QnConstraint* lent = loan.constraint;
        // Matches by address, so an equal constraint from elsewhere stays. The removal comes
        // before the count is given back, while the constraint is certain to be alive.
        loan.holder->RemoveConstraintsIf(
            [lent](const QnConstraint& constraint) { return &constraint == lent; });
        QnOption::DeleteConstraint(loan.constraint);
    }
    m_loans.clear();
}

void QnLentConstraints::Forget(const QnControl* control, const std::set<const QnOption*>& options)
{
    // A null control switches the control test off; otherwise it would match loans whose
    // constraint names no control.
    auto doomed = [control, &options](const Loan& loan) {
        return options.count(loan.holder) != 0 ||
               options.count(loan.constraint->GetOption()) != 0 ||
               (control != nullptr && loan.constraint->GetControl() == control);
    };
    // Partitioning keeps the doomed loans intact behind the kept ones, as their constraints must
    // still be given back: A, B, C with B doomed becomes A, C, B.
    auto kept = std::stable_partition(m_loans.begin(), m_loans.end(),
                                      [&doomed](const Loan& loan) { return !doomed(loan); });
    for (auto loan = kept; loan != m_loans.end(); ++loan)
        QnOption::DeleteConstraint(loan->constraint);
    m_loans.erase(kept, m_loans.end());
}

void QnLentConstraints::Release()
{
    for (const Loan& loan : m_loans)
        QnOption::DeleteConstraint(loan.constraint);
    m_loans.clear();
}

void QnLentConstraints::CountHoldings(std::map<const QnConstraint*, int32_t>& holdings) const
{
    for (const Loan& loan : m_loans)
        ++holdings[loan.constraint];
}

void QnLentConstraints::GetHolders(std::vector<const QnOption*>& holders) const
{
    for (const Loan& loan : m_loans)
        holders.push_back(loan.holder);
}
