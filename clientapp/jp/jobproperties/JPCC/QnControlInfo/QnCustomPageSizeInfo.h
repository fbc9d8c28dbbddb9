#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <vector>

class QnControlInfo;

// The custom page size of a model. The size lives in three controls of the model: the width and
// height value controls "*QnCustomPageSizeWidth" and "*QnCustomPageSizeHeight" (lengths in
// hundredths of a point, made by the model from the description file) and the unit control
// "*QnCustomPageSizeUnits" that this object adds ("Inch", "MM", "Point"). It converts a size
// between the forms the module hands around:
//
//   size string     "612.00 792.00"        width and height in points, two decimals, '.' always;
//                                          the option key of a custom size in job settings
//   display string  "8.50 x 11.00 Inch"    in a unit, with the unit's name; its decimal
//                                          separator is the user's (LC_NUMERIC)
//   UI triple       the unit, width and height pairs the custom-size editor uses
//
// Lengths are 32-bit hundredths of a unit. Size and display texts read through SetSetting accept
// the user's decimal separator as well as '.'; the range check reads host-form sizes ('.' only).
// A job of -1 means the controls' current setting. Missing controls never fail it: reads give 0
// or the default unit, writes do nothing.
//
// Owned by its model and reached through it, on the model's thread.
class QnCustomPageSizeInfo
{
public:
    // Adds the unit control beside "*PageSize" and makes 612 x 792 points the default size;
    // a model without "*PageSize" gets no unit control.
    explicit QnCustomPageSizeInfo(QnControlInfo* model);
    virtual ~QnCustomPageSizeInfo();

    QnCustomPageSizeInfo(const QnCustomPageSizeInfo&) = delete;
    QnCustomPageSizeInfo& operator=(const QnCustomPageSizeInfo&) = delete;

    // Appends the unit, width and height keywords, in this order.
    void GetKeys(std::vector<CStdStr<wchar_t>>& keywords) const;

    const CStdStr<wchar_t>& GetDefaultUnit() const { return m_strDefaultUnit; }
    // The unit control's setting; the default unit when it has none.
    CStdStr<wchar_t> GetCurrentUnit(int32_t job) const;
    // The default unit, and the unit control's default, current, selected jobs' and
    // description-file default setting.
    void SetDefaultUnit(const CStdStr<wchar_t>& unit);

    // The text before and after the first occurrence of the separator's first character; false
    // when it does not occur.
    static bool SplitSettings(const CStdStr<wchar_t>& text, CStdStr<wchar_t>& first,
                              CStdStr<wchar_t>& second, const CStdStr<wchar_t>& separator);
    // Reads two numbers split at the separator into lengths of `fromUnit`, converted to
    // `toUnit`. A part without a number reads as 0. False, outputs untouched, without the
    // separator.
    static bool SetSetting(const CStdStr<wchar_t>& text, int32_t& width, int32_t& height,
                           const std::wstring& fromUnit, const std::wstring& toUnit,
                           const CStdStr<wchar_t>& separator);
    // Writes two lengths of `fromUnit` in `toUnit`, "%.2f" each, with '.' as the decimal point.
    static CStdStr<wchar_t> GetSetting(int32_t width, int32_t height,
                                       const std::wstring& fromUnit, const std::wstring& toUnit,
                                       const CStdStr<wchar_t>& separator);

    // The width or height control's setting as a length; 0 when it is not a number.
    int32_t GetSizeValue(const std::wstring& keyword, int32_t job) const;
    // Writes the length into the control: the current setting and every selected job's for -1,
    // else the job's. Refusals are not reported.
    void SetSizeValue(const std::wstring& keyword, int32_t length, int32_t job);
    // The size of the controls in `unit` (empty: the current unit).
    CStdStr<wchar_t> GetSizeString(const CStdStr<wchar_t>& separator, const CStdStr<wchar_t>& unit,
                                   int32_t job) const;
    // Stores a blank-separated size given in `unit`; a text without a blank changes nothing.
    void SetSizeString(const CStdStr<wchar_t>& text, const CStdStr<wchar_t>& unit, int32_t job);
    // Makes the size string the default, current and description-file default size.
    void InitSettings(const CStdStr<wchar_t>& sizeString);
    // Each (keyword, value) becomes that control's default, current and description-file default
    // setting; the control turns hidden and internal for good. Missing controls are skipped.
    void InitControls(const std::vector<KeyValue>& settings);
    void CreateUnitControl(const CStdStr<wchar_t>& groupKeyword);

    // The value control's minimum and maximum; untouched when there is no such value control.
    void GetControlRange(const std::wstring& keyword, int32_t& minimum, int32_t& maximum) const;
    void GetPaperWidthRange(int32_t& minimum, int32_t& maximum) const;
    void GetPaperHeightRange(int32_t& minimum, int32_t& maximum) const;
    // kModelResultFailed when the control does not exist.
    int32_t GetWidthRange(int32_t& minimum, int32_t& maximum) const;
    int32_t GetHeightRange(int32_t& minimum, int32_t& maximum) const;
    // Whether both lengths of a size string lie within their ranges, bounds included.
    bool IsValidSetting(const CStdStr<wchar_t>& sizeString) const;

    // The display string of a size string in `unit`; kModelResultFailed, `display` unchanged,
    // when the text does not begin with two numbers.
    int32_t GetDisplayString(const CStdStr<wchar_t>& sizeString, const CStdStr<wchar_t>& unit,
                             CStdStr<wchar_t>& display) const;
    // The display string in the current unit.
    int32_t GetControlOptionNameFromKey(const CStdStr<wchar_t>& sizeString,
                                        CStdStr<wchar_t>& display) const;
    // The size string of a display string; kModelResultFailed, `sizeString` unchanged, when the
    // unit name or the numbers cannot be read.
    int32_t GetControlOptionKeyFromName(const CStdStr<wchar_t>& display,
                                        CStdStr<wchar_t>& sizeString) const;

    bool HasBeenChanged(int32_t job) const;
    // Appends the UI triple of a custom size setting, each length clamped to its range; false,
    // appending nothing, for "False" and the unknown-setting marker.
    bool ConvertSettingToUI(const CStdStr<wchar_t>& setting, std::vector<KeyValue>& list) const;
    // Replaces the UI triple found from `index` on by ("*CustomPageSize", size string), or by
    // ("*CustomPageSize", "False") when one of the three is missing.
    void ConvertSettingFromUI(std::vector<KeyValue>& list, int32_t index) const;
    // The size string of the default width and height.
    CStdStr<wchar_t> GetDefaultSetting(int32_t job) const;
    // The job's width and height back to the job's defaults; 0.
    int32_t RestoreJobSetting(int32_t job);

    // A size text of the host form ('.' as the decimal point) in hundredths, rounded; leading
    // blanks and a sign allowed, reading stops at the first other character, no number is 0.
    static int64_t ReadHundredths(const std::wstring& text);

private:
    // The integer limits of a value control; kModelResultFailed when there is none.
    int32_t GetLimits(const std::wstring& keyword, int32_t& minimum, int32_t& maximum) const;

    CStdStr<wchar_t> m_strDefaultUnit = L"Point";
    QnControlInfo* m_pModel; // not owned: the model owns this object and outlives it
};
