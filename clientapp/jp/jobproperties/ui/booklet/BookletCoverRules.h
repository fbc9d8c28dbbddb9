#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <vector>

class BookletPageControls;
class QnControlInfo;

// The booklet cover keys kept consistent on one page: the cover content choices (the input types
// of "*QnBookCoverInType" under their display names) and the values of dependent cover keys that
// the constraints allow for a requested value. It works on the model and on the page's controls
// through BookletPageControls, and holds only the content choices. GUI thread only.
class BookletCoverRules
{
public:
    // The page's content input ("CoverInput") and content-for ("CoverFor") controls; no model
    // option stands behind them.
    static const wchar_t* const CoverInputKey;
    static const wchar_t* const CoverForKey;
    static const wchar_t* const InTypeKey;
    static const wchar_t* const TrayKey;
    // Booklet pictures of the content choices.
    static constexpr int SeparatePagesPicture = 82;
    static constexpr int SpreadPicture = 83;
    static constexpr int PerfectSeparatePagesPicture = 84;

    // Both outlive the rules.
    BookletCoverRules(QnControlInfo& model, BookletPageControls& page);

    // --- Content choices ---

    // Whether "*QnBookCoverInType" has more than one option.
    bool IsCoverContentAvailable() const;
    // Appends the four choices: "PrePrinted", "MultiPageNoSpine", "SinglePageSpread" under their
    // translated names and "TwoPageSpread" unnamed; a key the model lacks is blanked (key and
    // name empty), keeping its place.
    void SetCoverContentKeyValues();
    const std::vector<KeyValue>& GetCoverContentItems() const { return m_items; }
    // Appends the choices' names without the last ("TwoPageSpread"'s empty name).
    void GetCoverContentNames(std::vector<CStdStr<wchar_t>>& names) const;
    // The input type of a choice's name: "As spread" keeps a current two-page spread (any
    // current type other than "PrePrinted" and "MultiPageNoSpine"); empty for an unknown name.
    CStdStr<wchar_t> GetCoverContentSettingFromUISetting(const CStdStr<wchar_t>& name) const;
    // The position of the first choice of the key; -1 when none.
    int FindCoverContentItem(const CStdStr<wchar_t>& key) const;
    // The booklet picture of a choice's name: -1 for none, "None(use insert)" and unknown names;
    // separate pages (on a perfect-bound cover with document pages on the spine its own picture),
    // else the spread.
    int GetCoverContentPicture(const CStdStr<wchar_t>& name, bool perfectDocPageSpine) const;
    // The content controls show the model's input type: a two-page spread as "As spread", with
    // "Both sides of the cover" for every type but "SinglePageSpread".
    void SetCoverContentUISettings();
    // The content input offers only the choices the booklet type and some usable cover tray
    // allow. A vanished shown choice is replaced, in the model and the control, by the first
    // remaining one the model accepts; a surviving one writes nothing.
    void SetCoverContentItemFreeConstraints();

    // --- Dependent keys ---

    // Chooses target's value so that `given` may be set: false, nothing changed, when the
    // installed options forbid `given`; true, nothing written, when the target's current value
    // is free; otherwise the first option free of both (else the last option) is written with
    // the constraints of `given`'s key and the cover sides off, and a refusal goes to the
    // constraint dialog, whose answer is the result.
    bool SetConstraintFree(KeyValue& target, const KeyValue& given);
    // The cover sides that `option` or a constraint forbids become "None" and are disabled;
    // free sides at "None" or unknown become "Side1" (front) or "Side2" (back). Then the
    // option's own control writes it.
    void UpdateCoverKeys(const KeyValue& option);

private:
    bool IsConstrained(const KeyValue& pair) const;
    bool IsConstrainedByInstalled(const KeyValue& pair) const;
    bool IsConstrainedBy(const KeyValue& constrained, const KeyValue& constraining) const;
    // Whether some cover tray (none at all counts as usable) can feed the input type.
    bool HasUsableTray(const KeyValue& inType, const std::vector<CStdStr<wchar_t>>& trays) const;
    CStdStr<wchar_t> CurrentSetting(const CStdStr<wchar_t>& key) const;
    // Writes target after the search; the constraint dialog's answer on a refusal.
    bool WriteFreedTarget(const KeyValue& target, const KeyValue& given);

    QnControlInfo& m_model;
    BookletPageControls& m_page;
    std::vector<KeyValue> m_items; // (input type, display name), appended once per page
};
