/*
 * Keeps one mixed-media setting and translates its parts between their stored text and the forms
 * the window uses. The object's methods read, replace or compare its kind, range, before flag and
 * properties, while the static ones are conversions and tests that need no object. Comparing two
 * settings rests on IsSameSettings, which looks up one list's keys in the other. In the tab-text
 * converters an unknown window code falls back to a default text, whereas an unknown number in a
 * stored text is passed through.
 */
#include "QnMMSetting.h"

#include "StrFmt.h"
#include "StrUtl.h"
#include "propdeck.h"

namespace {

// IsSameSettings skips this key, so two tabs that differ only in its value count as the same.
const wchar_t* const TabNumKey = L"*TabNum";

} // namespace

QnMMSetting::QnMMSetting(enumMMSettingType type, std::vector<KeyValue> properties,
                         CStdStr<wchar_t> range, bool before)
    : m_type(type), m_range(std::move(range)), m_before(before), m_properties(std::move(properties))
{}

void QnMMSetting::SetSetting(const KeyValue& property)
{
    const int index = StrUtl::FindKey(m_properties, property.key.c_str(), /*byValue=*/false);
    if (index >= 0)
        m_properties[static_cast<size_t>(index)].value = property.value;
}

bool QnMMSetting::IsInsertBefore() const
{
    // The flag can be stored as true for any kind, so the kind has to decide whether it counts.
    return (m_type == MMSettingBlankInsert || m_type == MMSettingTab) && m_before;
}

bool QnMMSetting::IsSame(const QnMMSetting* other) const
{
    if (other == nullptr || other->m_type != m_type || other->m_range != m_range ||
        other->m_before != m_before)
        return false;
    // Only this setting's properties are looked up, so the answer can change when the two settings
    // swap places: extra properties of `other` go unnoticed.
    return IsSameSettings(m_properties, other->m_properties);
}

bool QnMMSetting::IsSettingHeader(const std::wstring& key)
{
    return key == L"PageRange" || key == L"Front" || key == L"Back" || key == L"Chapters" ||
           key == L"SubsetFinishing";
}

bool QnMMSetting::IsDocumentDefaultSetting(const std::wstring& value)
{
    return value == L"*";
}

CStdStr<wchar_t> QnMMSetting::GetSettingHeader(enumMMSettingType type)
{
    switch (type) {
    case MMSettingFrontCover:
        return L"Front";
    case MMSettingBackCover:
        return L"Back";
    default:
        return L"PageRange";
    }
}

// A ',' that ends the text is left without a marker.
CStdStr<wchar_t> QnMMSetting::ConvertInsertRange(const CStdStr<wchar_t>& range, bool before)
{
    CStdStr<wchar_t> marked;
    if (before && !range.empty())
        marked += L'^';
    for (size_t i = 0; i < range.size(); ++i) {
        // In "3,5" the comma ends one page and begins the next. Going before, the marker follows
        // the comma ("^3,^5"); going after, it precedes it ("3^,5^"). The outermost marker is
        // added outside the loop.
        const bool markedComma = range[i] == L',' && i + 1 < range.size();
        if (markedComma && !before)
            marked += L'^';
        marked += range[i];
        if (markedComma && before)
            marked += L'^';
    }
    if (!before)
        marked += L'^';
    return marked;
}

CStdStr<wchar_t> QnMMSetting::RevertInsertRange(const CStdStr<wchar_t>& text, bool& before)
{
    // The first character alone decides: "^3,^5" sets `before`, "3^,5^" clears it, and both give
    // back "3,5".
    before = !text.empty() && text.front() == L'^';
    CStdStr<wchar_t> range;
    for (wchar_t c : text) {
        if (c != L'^')
            range += c;
    }
    return range;
}

bool QnMMSetting::IsSameSettings(const std::vector<KeyValue>& a, const std::vector<KeyValue>& b)
{
    for (const KeyValue& property : a) {
        if (property.key == TabNumKey)
            continue;
        const int index = StrUtl::FindKey(b, property.key.c_str(), /*byValue=*/false);
        if (index < 0 || b[static_cast<size_t>(index)].value != property.value)
            return false;
    }
    return true;
}

CStdStr<wchar_t> QnMMSetting::TabTextRotationFromUI(int32_t rotation)
{
    switch (rotation) {
    case TabRotation90:
        return L"90";
    case TabRotation0:
        return L"0";
    // This is also the branch for TabRotation270 itself.
    default:
        return L"270";
    }
}

// A text that is not a number reads as 0 degrees.
CStdStr<wchar_t> QnMMSetting::TabTextRotationToUI(const std::wstring& text)
{
    const int32_t degrees = ATOI(text.c_str());
    switch (degrees) {
    case 90:
        return StrFmt::GetTxt(static_cast<int>(TabRotation90));
    case 270:
        return StrFmt::GetTxt(static_cast<int>(TabRotation270));
    case 0:
        return StrFmt::GetTxt(static_cast<int>(TabRotation0));
    default:
        // Any other angle keeps its number: 180 gives "180", whereas 90 gives the code "1".
        return StrFmt::GetTxt(static_cast<int>(degrees));
    }
}

CStdStr<wchar_t> QnMMSetting::TabTextAlignmentFromUI(int32_t alignment)
{
    switch (alignment) {
    case TabAlignLeft:
        return L"left";
    case TabAlignRight:
        return L"right";
    default:
        return L"center";
    }
}

CStdStr<wchar_t> QnMMSetting::TabTextAlignmentToUI(const std::wstring& text)
{
    if (text == L"left")
        return StrFmt::GetTxt(static_cast<int>(TabAlignLeft));
    if (text == L"center")
        return StrFmt::GetTxt(static_cast<int>(TabAlignCenter));
    if (text == L"right")
        return StrFmt::GetTxt(static_cast<int>(TabAlignRight));
    // A text that is already a code, such as "2", comes back unchanged.
    return StrFmt::GetTxt(static_cast<int>(ATOI(text.c_str())));
}
