// Image shift as the model sees it: which of its keywords name shift values, their precision,
// and the pairing of front and back shifts.

#include "QnControlInfo.h"

#include "QnValueControl.h"

#include <algorithm>

namespace {

const wchar_t* const ImageShiftSubGroup = L"FPImageShift";
constexpr int32_t ShiftPrecision = 2;

// The shift of the front side and of the back side in the same direction.
const std::pair<const wchar_t*, const wchar_t*> SiblingShifts[] = {
    {L"*QnImageFrontX", L"*QnImageBackX"},
    {L"*QnImageFrontY", L"*QnImageBackY"},
};

} // namespace

// The filter runs over the whole list, so keywords that the caller had in it before can be removed
// as well.
void QnControlInfo::GetImageShiftSizeKeys(std::vector<CStdStr<wchar_t>>& keywords) const
{
    GetImageShiftKeys(keywords);
    keywords.erase(std::remove_if(keywords.begin(), keywords.end(),
                                  [this](const CStdStr<wchar_t>& keyword) {
                                      // The lookup may fail, so null is tested before the setting
                                      // type is read.
                                      const QnControl* control = FindQnControlFromKeyword(keyword);
                                      return control == nullptr ||
                                             control->GetSettingType() != kSettingTypeValue;
                                  }),
                   keywords.end());
}

void QnControlInfo::InitImageShiftSizeKeys()
{
    std::vector<CStdStr<wchar_t>> keywords;
    GetImageShiftSizeKeys(keywords);
    // The cast needs no check because GetImageShiftSizeKeys leaves only keywords of existing value
    // controls. With the unfiltered GetImageShiftKeys it would not be valid.
    for (const CStdStr<wchar_t>& keyword : keywords)
        static_cast<QnValueControl*>(FindQnControlFromKeyword(keyword))
            ->SetPrecision(ShiftPrecision);
}

// Asks the model, so the control must exist. IsImageShiftSizeKey is static and only compares with
// the fixed table.
bool QnControlInfo::IsImageShiftKey(const std::wstring& keyword) const
{
    return ControlHasSubGroup(keyword, ImageShiftSubGroup);
}

bool QnControlInfo::IsImageShiftSizeKey(const std::wstring& keyword)
{
    return std::any_of(std::begin(SiblingShifts), std::end(SiblingShifts), [&](const auto& shift) {
        return keyword == shift.first || keyword == shift.second;
    });
}

bool QnControlInfo::IsImageShiftUnitKey(const std::wstring& keyword)
{
    return keyword == L"*QnImageUnit";
}

// Works in both directions: *QnImageBackX matches the second entry of the first row and gives
// *QnImageFrontX. A keyword outside the table, such as *QnImageUnit, gives an empty string.
CStdStr<wchar_t> QnControlInfo::GetImageShiftSiblingKey(const std::wstring& keyword)
{
    for (const auto& shift : SiblingShifts) {
        if (keyword == shift.first)
            return shift.second;
        if (keyword == shift.second)
            return shift.first;
    }
    return CStdStr<wchar_t>();
}
