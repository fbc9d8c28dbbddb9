/*
 * Builds the translated texts that show mixed-media settings and page ranges to the user:
 * descriptions of pages, names of values, headings and range errors. ValueName hands the value of
 * a header key to Description, which replaces the last-page marker and turns an insert range into
 * "before" or "after" wording. The sheet mode chosen at construction switches the wording from
 * pages to sheets. The model is used for value names alone and may be null, in which case raw
 * values stand in for names.
 */
#include "MixedMediaTexts.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"
#include "UILanguageManager.h"

#include <cwctype>

namespace {

CStdStr<wchar_t> Lowered(CStdStr<wchar_t> text)
{
    // Works character by character, so the length stays the same; the result depends on the C
    // locale.
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

bool IsItemBoundary(wchar_t c)
{
    // "^" counts as well, so a marker next to it is still found: in "^-1" the "-1" is an item of
    // its own.
    return c == L',' || c == L';' || c == L'^';
}

// `pattern` is translated already and holds one "%s".
CStdStr<wchar_t> Filled(const CStdStr<wchar_t>& pattern, const CStdStr<wchar_t>& value)
{
    return CStdStr<wchar_t>(
        wxString::Format(wxString(pattern), wxString(value)).ToStdWstring());
}

} // namespace

// The model is kept as a plain pointer and not owned, so it must outlive this object.
MixedMediaTexts::MixedMediaTexts(const QnControlInfo* model, bool sheetMode)
    : m_model(model), m_sheetMode(sheetMode)
{
}

CStdStr<wchar_t> MixedMediaTexts::ReplaceLastPage(const CStdStr<wchar_t>& range,
                                                  const CStdStr<wchar_t>& text)
{
    CStdStr<wchar_t> result;
    const std::size_t size = range.size();
    for (std::size_t i = 0; i < size; ++i) {
        // "-1" is the last-page marker just when it fills a whole item. With the text "Last Page",
        // "3,-1" becomes "3,Last Page". "5-10" stays because its "-1" follows a digit, and "-12"
        // stays because a digit follows.
        const bool startsItem = i == 0 || IsItemBoundary(range[i - 1]);
        const bool isMarker = range.compare(i, 2, L"-1") == 0;
        const bool endsItem = i + 2 >= size || IsItemBoundary(range[i + 2]);
        if (startsItem && isMarker && endsItem) {
            result += text;
            // Together with the loop's own step this passes both characters of the marker.
            ++i;
            continue;
        }
        result += range[i];
    }
    return result;
}

CStdStr<wchar_t> MixedMediaTexts::LastPageText() const
{
    return m_sheetMode ? Tr("Last Sheet").ToStdWstring() : Tr("Last Page").ToStdWstring();
}

CStdStr<wchar_t> MixedMediaTexts::Description(enumMMSettingType kind,
                                              const CStdStr<wchar_t>& range) const
{
    // RevertInsertRange sets this, so each case computes the pages in a statement of their own
    // before `before` selects the pattern.
    bool before = false;
    switch (kind) {
    case MMSettingFrontCover:
        return Tr("Front Cover").ToStdWstring();
    case MMSettingBackCover:
        return Tr("Back Cover").ToStdWstring();
    case MMSettingPageRange:
        return range;
    case MMSettingBlankInsert: {
        // The marker is replaced first and the text lowered last, so that "Last Page" reads "last
        // page" in the middle of the phrase.
        const CStdStr<wchar_t> pages =
            Lowered(QnMMSetting::RevertInsertRange(ReplaceLastPage(range, LastPageText()), before));
        return before ? Filled(Tr("Blank before %s").ToStdWstring(), pages)
                      : Filled(Tr("Blank after %s").ToStdWstring(), pages);
    }
    case MMSettingTab: {
        const CStdStr<wchar_t> pages = Lowered(QnMMSetting::RevertInsertRange(range, before));
        return before ? Filled(Tr("Tab before %s").ToStdWstring(), pages)
                      : Filled(Tr("Tab after %s").ToStdWstring(), pages);
    }
    default:
        break;
    }
    // Without "^" the range is no insert position and is returned as it stands, a "-1" included.
    if (range.find(L'^') == CStdStr<wchar_t>::npos)
        return range;
    const CStdStr<wchar_t> pages =
        QnMMSetting::RevertInsertRange(Lowered(ReplaceLastPage(range, LastPageText())), before);
    // TRANSLATORS: %s is a list of pages, as in "Before 3,5".
    return Filled(before ? Tr("Before %s").ToStdWstring() : Tr("After %s").ToStdWstring(), pages);
}

CStdStr<wchar_t> MixedMediaTexts::ValueName(const CStdStr<wchar_t>& key,
                                            const CStdStr<wchar_t>& value) const
{
    // The header test comes first because such a value is a range and not an option name.
    // MMSettingNone leads Description past its cases to the plain or before/after wording.
    if (m_model != nullptr && m_model->IsMixedMediaSettingHeader(key))
        return Description(MMSettingNone, value);
    // Tested before the keys below, so "*" reads "Document Setting" for them too, and without a
    // model as well.
    if (QnMMSetting::IsDocumentDefaultSetting(value))
        return Tr("Document Setting").ToStdWstring();
    // These two keys are translated from the value text itself and need no model.
    if (key == L"*Rotation" || key == L"*Align")
        return CStdStr<wchar_t>(UILanguageManager::Localize1(wxString(value)).ToStdWstring());
    if (m_model == nullptr)
        return IsUnknownSetting(value) ? CStdStr<wchar_t>() : value;
    CStdStr<wchar_t> name;
    // These values are lengths and get the model's default unit. A value without an option name is
    // shown as it is: "12" with a unit shown as "mm" gives "12 mm".
    if (key == L"*QnMMTabIndent" || key == L"*QnMMTabImageX") {
        if (m_model->GetControlOptionName(key, value, name) < 0)
            name = value;
        const wxString unit = UILanguageManager::Localize1(wxString(m_model->GetDefaultUnit()));
        return name + L" " + CStdStr<wchar_t>(unit.ToStdWstring());
    }
    if (m_model->GetControlOptionNameFromKey(key, value, name, -1) >= 0)
        return name;
    // With no name found, the raw value is shown, but an unknown setting is left blank.
    return IsUnknownSetting(value) ? CStdStr<wchar_t>() : value;
}

bool MixedMediaTexts::UIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const
{
    // For a key not listed here `name` is left untouched and the result is false, so the caller
    // has to supply a name itself.
    if (key == L"Front")
        name = Tr("Front Cover").ToStdWstring();
    else if (key == L"Back")
        name = Tr("Back Cover").ToStdWstring();
    else if (key == L"PageRange")
        name = m_sheetMode ? Tr("Sheet Range").ToStdWstring() : Tr("Page Range").ToStdWstring();
    else if (key == L"Chapters")
        name = Tr("Chapters").ToStdWstring();
    else if (key == L"SubsetFinishing")
        name = Tr("Define Each Chapter As A Separate Finishing Set").ToStdWstring();
    else
        return false;
    return true;
}

wxString MixedMediaTexts::PageRangeErrorMessage(ERR_RANGECODE code) const
{
    // The first three codes share one message in both modes; the separator and overlap messages
    // differ between sheets and pages. The English text is the lookup key for the translation, so
    // changing it here would miss the existing entry.
    switch (code) {
    case RangeEmpty:
    case RangeBadCharacter:
    case RangeReversed:
        return UILanguageManager::Localize1("Bad range");
    case RangeBadSeparator:
        return m_sheetMode ? UILanguageManager::Localize1("Invalid Sheet Number")
                           : UILanguageManager::Localize1("Invalid Page Number");
    case RangeOverlap:
        return m_sheetMode ? UILanguageManager::Localize1("Sheet Defined Twice or More.")
                           : UILanguageManager::Localize1("Page Defined Twice or More.");
    default:
        return UILanguageManager::Localize1("Undefined!");
    }
}
