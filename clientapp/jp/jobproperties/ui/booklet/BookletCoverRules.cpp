/*
 * Keeps the cover settings compatible with each other by asking the model which options are
 * constrained, then writing to the model and refreshing the page's controls.
 * SetCoverContentKeyValues has to run once before the other content methods, which look up m_items
 * by key, name or position. A shown name becomes a model key through
 * GetCoverContentSettingFromUISetting, and SetCoverContentUISettings turns the key back into shown
 * text. SetConstraintFree adjusts one dependent key ahead of a requested value, while
 * UpdateCoverKeys adjusts the cover sides and then writes the option itself.
 */
#include "BookletCoverRules.h"

#include "BookletPageControls.h"

#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"

#include <algorithm>

const wchar_t* const BookletCoverRules::CoverInputKey = L"CoverInput";
const wchar_t* const BookletCoverRules::CoverForKey = L"CoverFor";
const wchar_t* const BookletCoverRules::InTypeKey = L"*QnBookCoverInType";
const wchar_t* const BookletCoverRules::TrayKey = L"*QnBookCoverTray";

namespace {

const wchar_t* const BookletKey = L"*QnRIPBooklet";
const wchar_t* const InputSlotKey = L"*InputSlot";
const wchar_t* const PrePrinted = L"PrePrinted";
const wchar_t* const MultiPageNoSpine = L"MultiPageNoSpine";
const wchar_t* const SinglePageSpread = L"SinglePageSpread";
const wchar_t* const TwoPageSpread = L"TwoPageSpread";
// Position of "SinglePageSpread" in m_items; it must follow the order of the choices in
// SetCoverContentKeyValues.
constexpr int SpreadItem = 2;
// As many passes as there are choices, enough to remove every blank even if all of them are blank.
constexpr int MaxBlankChoices = 4;

} // namespace

BookletCoverRules::BookletCoverRules(QnControlInfo& model, BookletPageControls& page)
    : m_model(model), m_page(page)
{}

// --- Content choices ---

bool BookletCoverRules::IsCoverContentAvailable() const
{
    // A failed query counts as unavailable, and so does a single option, which leaves nothing to
    // choose.
    int32_t count = 0;
    return m_model.GetControlOptionCount(InTypeKey, count) >= 0 && count > 1;
}

void BookletCoverRules::SetCoverContentKeyValues()
{
    // The order matters: SpreadItem and GetCoverContentPicture rely on these positions.
    const KeyValue choices[] = {
        {PrePrinted, UILanguageManager::Localize1("None(use insert)").ToStdWstring()},
        {MultiPageNoSpine, UILanguageManager::Localize1("As separate pages").ToStdWstring()},
        {SinglePageSpread, UILanguageManager::Localize1("As spread").ToStdWstring()},
        {TwoPageSpread, CStdStr<wchar_t>()},
    };
    for (const KeyValue& choice : choices) {
        CStdStr<wchar_t> name;
        // A blank entry holds the place of a key the model lacks. Without "MultiPageNoSpine", for
        // instance, "SinglePageSpread" still sits at position 2.
        if (m_model.GetControlOptionName(InTypeKey, choice.key, name) < 0)
            m_items.emplace_back();
        else
            m_items.push_back(choice);
    }
}

void BookletCoverRules::GetCoverContentNames(std::vector<CStdStr<wchar_t>>& names) const
{
    for (const KeyValue& item : m_items)
        names.push_back(item.value);
    if (!names.empty())
        names.pop_back();
}

CStdStr<wchar_t>
BookletCoverRules::GetCoverContentSettingFromUISetting(const CStdStr<wchar_t>& name) const
{
    const auto item = std::find_if(m_items.begin(), m_items.end(),
                                   [&name](const KeyValue& entry) { return entry.value == name; });
    if (item == m_items.end())
        return CStdStr<wchar_t>();
    if (item->key != SinglePageSpread)
        return item->key;
    // One name stands for both spreads, so the model decides which is meant: with "TwoPageSpread"
    // current, "As spread" returns "TwoPageSpread" and choosing the shown text again does not
    // change the type.
    const CStdStr<wchar_t> current = CurrentSetting(InTypeKey);
    if (current != PrePrinted && current != MultiPageNoSpine)
        return current;
    return SinglePageSpread;
}

int BookletCoverRules::FindCoverContentItem(const CStdStr<wchar_t>& key) const
{
    const auto item = std::find_if(m_items.begin(), m_items.end(),
                                   [&key](const KeyValue& entry) { return entry.key == key; });
    return item == m_items.end() ? -1 : static_cast<int>(item - m_items.begin());
}

int BookletCoverRules::GetCoverContentPicture(const CStdStr<wchar_t>& name,
                                              bool perfectDocPageSpine) const
{
    const int index = FindCoverContentItem(GetCoverContentSettingFromUISetting(name));
    if (index <= 0)
        return -1;
    // Position 1 is separate pages; positions 2 and 3 are the two spreads and share one picture.
    if (index == 1)
        return perfectDocPageSpine ? PerfectSeparatePagesPicture : SeparatePagesPicture;
    return SpreadPicture;
}

void BookletCoverRules::SetCoverContentUISettings()
{
    if (!m_page.HasControl(CoverInputKey))
        return;
    const CStdStr<wchar_t> inType = CurrentSetting(InTypeKey);
    CStdStr<wchar_t> name;
    const int index = FindCoverContentItem(inType);
    if (index >= 0)
        name = m_items[static_cast<std::size_t>(index)].value;
    // "TwoPageSpread" is found at position 3 but has no name, so it borrows the one at SpreadItem.
    // A key that is not among the items falls back the same way.
    if (name.empty() && m_items.size() > SpreadItem)
        name = m_items[SpreadItem].value;
    m_page.ShowControlText(CoverInputKey, name);
    m_page.SelectControl(CoverForKey, inType != SinglePageSpread ? 1 : 0);
}

bool BookletCoverRules::HasUsableTray(const KeyValue& inType,
                                      const std::vector<CStdStr<wchar_t>>& trays) const
{
    if (trays.empty())
        return true;
    // One tray is enough, but it has to pass both tests itself: no conflict with the input type,
    // and not ruled out as an input slot by the installed options.
    return std::any_of(trays.begin(), trays.end(), [&](const CStdStr<wchar_t>& tray) {
        return !IsConstrainedBy(inType, KeyValue(TrayKey, tray)) &&
               !IsConstrainedByInstalled(KeyValue(InputSlotKey, tray));
    });
}

void BookletCoverRules::SetCoverContentItemFreeConstraints()
{
    if (!m_page.HasControl(CoverInputKey))
        return;
    // Filtering works on a copy, as m_items must keep all its entries and positions for later
    // lookups.
    std::vector<KeyValue> items = m_items;
    std::vector<CStdStr<wchar_t>> trays;
    m_model.GetControlOptionKeys(TrayKey, trays);
    // Read before SetControlOptions replaces the list, since the comparison below needs the text
    // shown under the old choices.
    const CStdStr<wchar_t> previous = m_page.GetShownText(CoverInputKey);
    const KeyValue type(BookletKey, CurrentSetting(BookletKey));

    // Walking backwards keeps the iterator valid: erase returns the element after the removed one,
    // and the next decrement steps to the one before it.
    for (auto item = items.end(); item != items.begin();) {
        --item;
        const KeyValue inType(InTypeKey, item->key);
        if (IsConstrainedBy(inType, type) || !HasUsableTray(inType, trays))
            item = items.erase(item);
    }

    std::vector<CStdStr<wchar_t>> choices;
    for (const KeyValue& item : items)
        choices.push_back(item.value);
    // Each pass removes one blank name. Blanks come from keys the model lacks and from the unnamed
    // "TwoPageSpread", and must not appear as empty lines in the control.
    for (int i = 0; i < MaxBlankChoices; ++i) {
        const auto blank = std::find(choices.begin(), choices.end(), CStdStr<wchar_t>());
        if (blank == choices.end())
            break;
        choices.erase(blank);
    }
    m_page.SetControlOptions(CoverInputKey, choices);

    if (std::find(choices.begin(), choices.end(), previous) != choices.end())
        return;
    // If the model constrains every remaining choice, the loop ends without writing to the model.
    for (const CStdStr<wchar_t>& choice : choices) {
        const CStdStr<wchar_t> key = GetCoverContentSettingFromUISetting(choice);
        if (IsConstrained(KeyValue(InTypeKey, key)))
            continue;
        m_model.SetControlSetting(InTypeKey, key);
        m_page.ShowControlText(CoverInputKey, choice);
        return;
    }
}

// --- Dependent keys ---

bool BookletCoverRules::SetConstraintFree(KeyValue& target, const KeyValue& given)
{
    if (IsConstrainedByInstalled(given))
        return false;
    // The value the caller put in target is overwritten; target is an output that ends up holding
    // the value kept or chosen.
    target.value = CurrentSetting(target.key);
    if (!IsConstrainedBy(target, given))
        return true;

    std::vector<CStdStr<wchar_t>> options;
    m_model.GetControlOptionKeys(target.key, options);
    // With options A, B and C, where the installed options forbid A and `given` forbids B, C is
    // taken. When no option passes, target keeps the last one tried; with no options at all, it
    // keeps the current setting.
    for (const CStdStr<wchar_t>& option : options) {
        target.value = option;
        if (!IsConstrainedByInstalled(target) && !IsConstrainedBy(target, given))
            break;
    }
    return WriteFreedTarget(target, given);
}

bool BookletCoverRules::WriteFreedTarget(const KeyValue& target, const KeyValue& given)
{
    // The key of `given` still has its old value here, which could refuse the new target, so its
    // constraints are off during the write, as are those of the cover sides.
    std::vector<CStdStr<wchar_t>> switched = {given.key};
    m_model.GetBookletCoverKeys(switched);
    std::vector<bool> saved;
    m_model.SetControlsConstraintEnabled(switched, saved, false);

    bool result = true;
    const int32_t status = m_model.SetControlSetting(target.key, target.value);
    if (status == kModelResultConstrained || status == kModelResultBlocked)
        result = m_page.ResolveConstraint();
    if (result) {
        // The input type is shown by the content input and content-for controls together, so these
        // are refreshed instead of a control under the key itself.
        if (target.key == InTypeKey) {
            SetCoverContentUISettings();
        } else {
            m_page.ResetControlItems(target.key);
            m_page.ReloadControl(target.key);
        }
    }
    // Runs after acceptance and refusal alike; a return placed before it would leave the
    // constraints switched off.
    m_model.RestoreControlsConstraintEnabled(switched, saved);
    return result;
}

void BookletCoverRules::UpdateCoverKeys(const KeyValue& option)
{
    std::vector<CStdStr<wchar_t>> coverKeys;
    m_model.GetBookletCoverKeys(coverKeys);
    const wchar_t* const sides[] = {L"Side1", L"Side2"};
    // The limit of 2 keeps the index inside `sides`, which pairs the first key with "Side1" and
    // the second with "Side2".
    for (std::size_t i = 0; i < coverKeys.size() && i < 2; ++i) {
        const CStdStr<wchar_t>& key = coverKeys[i];
        if (!m_page.HasControl(key))
            continue;
        const KeyValue cover(key, sides[i]);
        // The side is tested as if it were printed, whatever its present value, because a conflict
        // means it can only be "None".
        if (IsConstrainedBy(option, cover) || IsConstrained(cover)) {
            m_page.WriteControlSetting(key, L"None");
            m_page.ReloadControl(key);
            m_page.EnableControl(key, false);
            continue;
        }
        CStdStr<wchar_t> setting;
        m_page.GetControlSetting(key, setting);
        // Only an unset side gets the default: a front at "None" becomes "Side1", while a back at
        // "Both" stays as it is.
        if (IsUnknownSetting(setting) || setting == L"None")
            m_page.WriteControlSetting(key, cover.value);
        m_page.ReloadControl(key);
        m_page.EnableControl(key, true);
    }
    if (!m_page.HasControl(option.key))
        return;
    // Written last, when the sides that conflict with the option have already been set to "None".
    m_page.WriteControlSetting(option.key, option.value);
    m_page.ResetControlItems(option.key);
}

// --- Model queries ---

bool BookletCoverRules::IsConstrained(const KeyValue& pair) const
{
    // The status is not looked at, so the preset false is the answer when the model sets nothing.
    // The two queries below work the same way.
    bool constrained = false;
    m_model.IsControlOptionConstrained(pair, constrained);
    return constrained;
}

bool BookletCoverRules::IsConstrainedByInstalled(const KeyValue& pair) const
{
    bool constrained = false;
    m_model.IsControlOptionConstrainedByInstallableOptions(pair, constrained);
    return constrained;
}

bool BookletCoverRules::IsConstrainedBy(const KeyValue& constrained,
                                        const KeyValue& constraining) const
{
    // The order of the pairs matters: the first is the one being asked about, the second the one
    // that may forbid it.
    bool result = false;
    m_model.IsControlOptionConstrainedByOption(constrained, constraining, result);
    return result;
}

CStdStr<wchar_t> BookletCoverRules::CurrentSetting(const CStdStr<wchar_t>& key) const
{
    CStdStr<wchar_t> value;
    m_model.GetControlCurrentSetting(key, value);
    return value;
}
