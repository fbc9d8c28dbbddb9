/*
 * Keeps a custom paper size as three controls of the model, unit, width and height, and converts
 * between them and size texts such as "612.00 792.00". Lengths are whole hundredths, in points
 * when stored, and the unit control decides how a size is displayed. SetSetting parses a text into
 * two lengths and GetSetting writes them back, with SplitSettings and FormatSize doing the work
 * below them. The settings live in the model, where job -1 means the current settings and other
 * numbers a job's own. The model must have its page size control before this object is
 * constructed, or the controls are not set up.
 */
#include "QnCustomPageSizeInfo.h"

#include "CUnitConvert.h"
#include "QnControlInfo.h"
#include "QnSettingControl.h"
#include "QnUnknownSetting.h"
#include "QnValueControl.h"
#include "StrFmt.h"
#include "propdeck.h"

#include <wx/translation.h>

#include <algorithm>
#include <cwctype>
#include <locale>
#include <sstream>

namespace {

// These three keywords form one unit: GetKeys lists them in this order, and ConvertSettingFromUI
// looks for them together.
const wchar_t* const UnitKeyword = L"*QnCustomPageSizeUnits";
const wchar_t* const WidthKeyword = L"*QnCustomPageSizeWidth";
const wchar_t* const HeightKeyword = L"*QnCustomPageSizeHeight";
const wchar_t* const PageSizeKeyword = L"*PageSize";
const wchar_t* const CustomPageSizeKeyword = L"*CustomPageSize";
const wchar_t* const PointUnit = L"Point";
const wchar_t* const DefaultWidth = L"61200";  // 612 points
const wchar_t* const DefaultHeight = L"79200"; // 792 points

// Stored texts must read the same under any user's settings, so they use Host; Local is for text
// shown to the user.
enum class NumberForm
{
    Host,  // '.' as the decimal point
    Local, // the user's decimal separator
};

// The text with the user's decimal separator read as '.'.
CStdStr<wchar_t> WithDecimalPoint(CStdStr<wchar_t> text)
{
    const wchar_t separator = StrFmt::GetDecimalPoint();
    // With ',' as the separator "8,5" becomes "8.5". A text that already has '.' is not changed.
    if (separator != L'.')
        std::replace(text.begin(), text.end(), separator, L'.');
    return text;
}

// A single-precision number at the start of the text (leading blanks skipped); 0 without one.
float ReadNumber(const CStdStr<wchar_t>& text)
{
    std::wistringstream stream(WithDecimalPoint(text));
    // The classic locale fixes '.' as the decimal point, to match WithDecimalPoint, whatever the
    // global locale is.
    stream.imbue(std::locale::classic());
    float number = 0;
    stream >> number;
    // A number too large for a float also fails the stream and so gives 0.
    return stream.fail() ? 0.0f : number;
}

// Whether the text begins with two numbers separated by white space.
bool BeginsWithTwoNumbers(const CStdStr<wchar_t>& text)
{
    std::wistringstream stream(WithDecimalPoint(text));
    stream.imbue(std::locale::classic());
    float first = 0;
    float second = 0;
    // Both reads must succeed, but what follows them is ignored: "612 792 pt" passes and "612"
    // does not.
    stream >> first >> second;
    return !stream.fail();
}

CStdStr<wchar_t> FormatLength(int32_t length, NumberForm form)
{
    CStdStr<wchar_t> text;
    // 61200 gives "612.00". The length passes through a float, so above 16777216 the last digits
    // may be rounded.
    text.Fmt(L"%.02f", static_cast<double>(static_cast<float>(length)) / 100.0);
    const wchar_t separator = StrFmt::GetDecimalPoint();
    // Formatting may have used the user's separator; the Host form puts '.' back so that the text
    // can be stored.
    if (form == NumberForm::Host && separator != L'.')
        std::replace(text.begin(), text.end(), separator, L'.');
    return text;
}

CStdStr<wchar_t> FormatSize(int32_t width, int32_t height, const std::wstring& fromUnit,
                            const std::wstring& toUnit, const CStdStr<wchar_t>& separator,
                            NumberForm form)
{
    // Converts each length before formatting it. 61200 and 79200 from Point to Point, with a blank
    // between them, give "612.00 792.00".
    return FormatLength(CUnitConvert::ConvertUnits(width, fromUnit, toUnit), form) + separator +
           FormatLength(CUnitConvert::ConvertUnits(height, fromUnit, toUnit), form);
}

int32_t Clamp(int32_t value, int32_t minimum, int32_t maximum)
{
    // The upper limit is applied last, so it wins if the minimum is greater than the maximum.
    // std::clamp would be undefined for such limits.
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    return value;
}

// Within the range when compared as unsigned 32-bit numbers, so a negative length is out.
bool IsWithinRange(int64_t length, int32_t minimum, int32_t maximum)
{
    // Cut to 32 bits by clamping, not by the cast alone: 4294967297 would otherwise wrap to 1 and
    // could fall within the range.
    const auto value = static_cast<uint32_t>(static_cast<int32_t>(
        std::clamp<int64_t>(length, INT32_MIN, INT32_MAX)));
    return value >= static_cast<uint32_t>(minimum) && value <= static_cast<uint32_t>(maximum);
}

const QnValueControl* AsValueControl(const QnControl* control)
{
    // Gives null for a missing control and for one that is not a value control, such as a pick
    // list. The type test is what makes the cast below valid.
    if (control == nullptr || control->GetSettingType() != kSettingTypeValue)
        return nullptr;
    return static_cast<const QnValueControl*>(control);
}

} // namespace

QnCustomPageSizeInfo::QnCustomPageSizeInfo(QnControlInfo* model) : m_pModel(model)
{
    const QnControl* pageSize = m_pModel->FindQnControlFromKeyword(PageSizeKeyword);
    if (pageSize == nullptr)
        return;
    // Comes before InitControls, which skips keywords without a control. The unit goes into the
    // group of the page size; the width and height controls are not created here and get their
    // defaults if the model has them.
    CreateUnitControl(pageSize->GetGroupKeyword());
    InitControls({KeyValue(UnitKeyword, m_strDefaultUnit), KeyValue(WidthKeyword, DefaultWidth),
                  KeyValue(HeightKeyword, DefaultHeight)});
}

QnCustomPageSizeInfo::~QnCustomPageSizeInfo() = default;

void QnCustomPageSizeInfo::GetKeys(std::vector<CStdStr<wchar_t>>& keywords) const
{
    keywords.insert(keywords.end(), {UnitKeyword, WidthKeyword, HeightKeyword});
}

CStdStr<wchar_t> QnCustomPageSizeInfo::GetCurrentUnit(int32_t job) const
{
    KeyValue unit{CStdStr<wchar_t>(UnitKeyword)};
    // -1 reads the current setting, other numbers the job's own.
    const int32_t result = job == -1 ? m_pModel->GetControlCurrentSetting(UnitKeyword, unit.value)
                                     : m_pModel->GetJobControlSetting(job, unit);
    // A failed read and an unknown setting both fall back to the default unit, so callers get a
    // unit they can convert with.
    if (result < 0 || IsUnknownSetting(unit.value))
        return m_strDefaultUnit;
    return unit.value;
}

void QnCustomPageSizeInfo::SetDefaultUnit(const CStdStr<wchar_t>& unit)
{
    // The default unit is held in several places that must agree: the member used as the fallback
    // above, and the control's default, current and PPD default settings.
    m_strDefaultUnit = unit;
    (void)m_pModel->SetControlDefaultSetting(UnitKeyword, unit);
    (void)m_pModel->SetControlSetting(UnitKeyword, unit);
    if (QnSettingControl* control = m_pModel->FindSettingControl(UnitKeyword))
        (void)control->SetPPDDefault(unit, L"");
}

bool QnCustomPageSizeInfo::SplitSettings(const CStdStr<wchar_t>& text, CStdStr<wchar_t>& first,
                                         CStdStr<wchar_t>& second,
                                         const CStdStr<wchar_t>& separator)
{
    if (separator.empty())
        return false;
    // Splits at the first occurrence of the separator's first character; further characters of the
    // separator are ignored. "612 792" at a blank gives "612" and "792". On failure both parts are
    // left unchanged.
    const std::size_t at = text.find(separator[0]);
    if (at == std::wstring::npos)
        return false;
    first = text.substr(0, at);
    second = text.substr(at + 1);
    return true;
}

bool QnCustomPageSizeInfo::SetSetting(const CStdStr<wchar_t>& text, int32_t& width,
                                      int32_t& height, const std::wstring& fromUnit,
                                      const std::wstring& toUnit,
                                      const CStdStr<wchar_t>& separator)
{
    CStdStr<wchar_t> widthText;
    CStdStr<wchar_t> heightText;
    // A text without the separator fails and leaves width and height as they were. A part that
    // holds no number does not fail; it is read as 0.
    if (!SplitSettings(text, widthText, heightText, separator))
        return false;
    auto toLength = [](const CStdStr<wchar_t>& part) {
        // Half a hundredth is added because the product is truncated and a float may lie just
        // below its decimal value. 0.29 is stored as about 0.28999999: without the addition it
        // would give 28, with it 29.4999 is cut to 29.
        return CUnitConvert::TruncateToInt32((static_cast<double>(ReadNumber(part)) + 0.005) *
                                             100.0);
    };
    width = CUnitConvert::ConvertUnits(toLength(widthText), fromUnit, toUnit);
    height = CUnitConvert::ConvertUnits(toLength(heightText), fromUnit, toUnit);
    return true;
}

CStdStr<wchar_t> QnCustomPageSizeInfo::GetSetting(int32_t width, int32_t height,
                                                  const std::wstring& fromUnit,
                                                  const std::wstring& toUnit,
                                                  const CStdStr<wchar_t>& separator)
{
    // The Host form makes this the counterpart of SetSetting for stored texts, independent of the
    // user's decimal separator.
    return FormatSize(width, height, fromUnit, toUnit, separator, NumberForm::Host);
}

int32_t QnCustomPageSizeInfo::GetSizeValue(const std::wstring& keyword, int32_t job) const
{
    KeyValue setting{CStdStr<wchar_t>(keyword)};
    const int32_t result = job == -1
                               ? m_pModel->GetControlCurrentSetting(keyword, setting.value)
                               : m_pModel->GetJobControlSetting(job, setting);
    // The value is in hundredths of a point. A setting that cannot be read counts as length 0.
    return result < 0 ? 0 : ATOI(setting.value.c_str());
}

void QnCustomPageSizeInfo::SetSizeValue(const std::wstring& keyword, int32_t length, int32_t job)
{
    // Stored as a plain whole number, 61200 for 612 points, which is the form GetSizeValue reads
    // back.
    const CStdStr<wchar_t> text = std::to_wstring(length);
    if (job == -1)
        (void)m_pModel->SetControlSetting(keyword, text);
    else
        (void)m_pModel->SetJobControlSetting(job, KeyValue(keyword, text));
}

CStdStr<wchar_t> QnCustomPageSizeInfo::GetSizeString(const CStdStr<wchar_t>& separator,
                                                     const CStdStr<wchar_t>& unit,
                                                     int32_t job) const
{
    // An empty unit stands for the current one, which is read with -1 even when the lengths come
    // from a job.
    const CStdStr<wchar_t> toUnit = unit.empty() ? GetCurrentUnit(-1) : unit;
    return GetSetting(GetSizeValue(WidthKeyword, job), GetSizeValue(HeightKeyword, job), PointUnit,
                      toUnit, separator);
}

void QnCustomPageSizeInfo::SetSizeString(const CStdStr<wchar_t>& text,
                                         const CStdStr<wchar_t>& unit, int32_t job)
{
    int32_t width = 0;
    int32_t height = 0;
    // The text is in the given unit with a blank between the numbers, and is stored in points.
    // Without a blank neither setting is touched, so width and height cannot come from different
    // texts.
    if (!SetSetting(text, width, height, unit, PointUnit, L" "))
        return;
    SetSizeValue(WidthKeyword, width, job);
    SetSizeValue(HeightKeyword, height, job);
}

void QnCustomPageSizeInfo::InitSettings(const CStdStr<wchar_t>& sizeString)
{
    int32_t width = 0;
    int32_t height = 0;
    // Expects points. Unlike SetSizeString, it goes through InitControls and so changes the
    // defaults together with the current settings.
    if (!SetSetting(sizeString, width, height, PointUnit, PointUnit, L" "))
        return;
    InitControls({KeyValue(WidthKeyword, std::to_wstring(width)),
                  KeyValue(HeightKeyword, std::to_wstring(height))});
}

// Gives each control one value as its default, current and PPD default setting, so a freshly set
// up size does not differ from its default. Keywords without a setting control are skipped.
void QnCustomPageSizeInfo::InitControls(const std::vector<KeyValue>& settings)
{
    for (const KeyValue& setting : settings) {
        QnSettingControl* control = m_pModel->FindSettingControl(setting.key);
        if (control == nullptr)
            continue;
        (void)control->SetDefaultSetting(setting.value);
        (void)control->SetCurrentOption(setting.value);
        (void)control->SetPPDDefault(setting.value, L"");
        // The three controls are parts of the page size, so they are neither shown nor reset as
        // controls of their own.
        control->SetHidden(true);
        control->SetInternal(true);
        control->SetResettable(false);
    }
}

// The unit names are the module's own texts: the window shows them in its language.
void QnCustomPageSizeInfo::CreateUnitControl(const CStdStr<wchar_t>& groupKeyword)
{
    (void)m_pModel->CreateControl(groupKeyword, UITypePickOne, L"", KeyValue(UnitKeyword, L""),
                                  /*atFront=*/false);
    // wxTRANSLATE marks a text for extraction and returns it unchanged. The names stored here are
    // therefore still untranslated, and AddOptionNameToTranslate below registers them for
    // translation.
    const std::vector<KeyValue> units = {KeyValue(L"Inch", wxTRANSLATE(L"Inch")),
                                         KeyValue(L"MM", wxTRANSLATE(L"Millimeter")),
                                         KeyValue(L"Point", wxTRANSLATE(L"Point"))};
    (void)m_pModel->CreateControlOptions(UnitKeyword, units, false);
    for (const KeyValue& unit : units)
        m_pModel->AddOptionNameToTranslate(UnitKeyword, unit);
}

void QnCustomPageSizeInfo::GetControlRange(const std::wstring& keyword, int32_t& minimum,
                                           int32_t& maximum) const
{
    const QnValueControl* control = AsValueControl(m_pModel->FindQnControlFromKeyword(keyword));
    // Leaves the limits as the caller set them when there is no value control, so callers must
    // initialize both.
    if (control == nullptr)
        return;
    // Read from the control's limit texts, whereas GetLimits takes its numeric limits.
    minimum = ATOI(control->GetMinValueString().c_str());
    maximum = ATOI(control->GetMaxValueString().c_str());
}

void QnCustomPageSizeInfo::GetPaperWidthRange(int32_t& minimum, int32_t& maximum) const
{
    GetControlRange(WidthKeyword, minimum, maximum);
}

void QnCustomPageSizeInfo::GetPaperHeightRange(int32_t& minimum, int32_t& maximum) const
{
    GetControlRange(HeightKeyword, minimum, maximum);
}

int32_t QnCustomPageSizeInfo::GetWidthRange(int32_t& minimum, int32_t& maximum) const
{
    // Reports a missing control as a failure, which GetPaperWidthRange cannot do.
    return GetLimits(WidthKeyword, minimum, maximum);
}

int32_t QnCustomPageSizeInfo::GetHeightRange(int32_t& minimum, int32_t& maximum) const
{
    return GetLimits(HeightKeyword, minimum, maximum);
}

bool QnCustomPageSizeInfo::IsValidSetting(const CStdStr<wchar_t>& sizeString) const
{
    // The first blank separates width from height.
    const std::size_t blank = sizeString.find(L' ');
    if (blank == std::wstring::npos)
        return false;
    int32_t minimum = 0;
    int32_t maximum = 0;
    GetPaperWidthRange(minimum, maximum);
    // Without a width control both limits are still 0, and then just a width of 0 passes.
    if (!IsWithinRange(ReadHundredths(sizeString.substr(0, blank)), minimum, maximum))
        return false;
    // Reset so that the height is not measured against the width's limits when it has no control
    // of its own.
    minimum = 0;
    maximum = 0;
    GetPaperHeightRange(minimum, maximum);
    return IsWithinRange(ReadHundredths(sizeString.substr(blank + 1)), minimum, maximum);
}

int32_t QnCustomPageSizeInfo::GetDisplayString(const CStdStr<wchar_t>& sizeString,
                                               const CStdStr<wchar_t>& unit,
                                               CStdStr<wchar_t>& display) const
{
    // Checked first because SetSetting would read a missing number as 0 and show it as a size. The
    // display text is left alone on failure.
    if (!BeginsWithTwoNumbers(sizeString))
        return kModelResultFailed;
    int32_t width = 0;
    int32_t height = 0;
    (void)SetSetting(sizeString, width, height, PointUnit, unit, L" ");
    CStdStr<wchar_t> unitName;
    (void)m_pModel->GetControlOptionNameFromKey(UnitKeyword, unit, unitName, -1);
    // The lengths were converted when they were parsed, so both units are the same here and
    // nothing is converted twice. "612 792" in inches gives 850 and 1100, shown as "8.50 x 11.00
    // Inch" when ',' is not the user's separator.
    display = FormatSize(width, height, unit, unit, L" x ", NumberForm::Local) + L" " + unitName;
    return kModelResultOk;
}

int32_t QnCustomPageSizeInfo::GetControlOptionNameFromKey(const CStdStr<wchar_t>& sizeString,
                                                          CStdStr<wchar_t>& display) const
{
    // Uses the current unit, not that of a job.
    return GetDisplayString(sizeString, GetCurrentUnit(-1), display);
}

int32_t QnCustomPageSizeInfo::GetControlOptionKeyFromName(const CStdStr<wchar_t>& display,
                                                          CStdStr<wchar_t>& sizeString) const
{
    // The unit name is what follows the last blank, so a name that itself contains a blank would
    // not be recognized.
    const std::size_t blank = display.rfind(L' ');
    if (blank == std::wstring::npos)
        return kModelResultFailed;
    CStdStr<wchar_t> unit;
    if (m_pModel->GetControlOptionKeyFromName(UnitKeyword, display.substr(blank + 1), unit, -1) <
        0)
        return kModelResultFailed;
    int32_t width = 0;
    int32_t height = 0;
    // The whole text is parsed, unit name included, because reading a number stops at the blank
    // after it. "8.50 x 11.00 Inch" splits into "8.50 " and " 11.00 Inch" and ends as "612.00
    // 792.00".
    if (!SetSetting(display, width, height, unit, PointUnit, L"x"))
        return kModelResultFailed;
    sizeString = GetSetting(width, height, PointUnit, PointUnit, L" ");
    return kModelResultOk;
}

bool QnCustomPageSizeInfo::HasBeenChanged(int32_t job) const
{
    bool changed = false;
    (void)m_pModel->ControlSettingHasBeenChanged(WidthKeyword, job, changed);
    // The height is asked about if the width has not changed. A change of the unit alone does not
    // count, as the size stays the same.
    if (!changed)
        (void)m_pModel->ControlSettingHasBeenChanged(HeightKeyword, job, changed);
    return changed;
}

bool QnCustomPageSizeInfo::ConvertSettingToUI(const CStdStr<wchar_t>& setting,
                                              std::vector<KeyValue>& list) const
{
    // "False" is what ConvertSettingFromUI writes when there is no custom size, so the list gets
    // no entries for it.
    if (setting == L"False" || IsUnknownSetting(setting))
        return false;
    int32_t width = 0;
    int32_t height = 0;
    (void)SetSetting(setting, width, height, PointUnit, PointUnit, L" ");
    int32_t minimum = 0;
    int32_t maximum = 0;
    (void)GetWidthRange(minimum, maximum);
    // A text that could not be split leaves 0 here, which the limits raise to the minimum.
    width = Clamp(width, minimum, maximum);
    // Reset because GetHeightRange leaves its arguments alone when it fails; the width's limits
    // would otherwise be applied to the height.
    minimum = 0;
    maximum = 0;
    (void)GetHeightRange(minimum, maximum);
    height = Clamp(height, minimum, maximum);
    list.emplace_back(UnitKeyword, GetCurrentUnit(-1));
    list.emplace_back(WidthKeyword, std::to_wstring(width));
    list.emplace_back(HeightKeyword, std::to_wstring(height));
    return true;
}

// Only the entries of the triple go; other pairs that lie between them stay.
void QnCustomPageSizeInfo::ConvertSettingFromUI(std::vector<KeyValue>& list, int32_t index) const
{
    // An index equal to the size is allowed: nothing is found there and a "False" entry is
    // appended.
    if (index < 0 || static_cast<std::size_t>(index) > list.size())
        return;
    CStdStr<wchar_t> unit = PointUnit;
    CStdStr<wchar_t> width;
    CStdStr<wchar_t> height;
    // Positions are collected in ascending order, and the search ends after three so that a later
    // triple in the list is not touched.
    std::vector<std::size_t> found;
    for (std::size_t i = static_cast<std::size_t>(index); i < list.size() && found.size() < 3;
         ++i) {
        const KeyValue& pair = list[i];
        if (pair.key == UnitKeyword)
            unit = pair.value;
        else if (pair.key == WidthKeyword)
            width = pair.value;
        else if (pair.key == HeightKeyword)
            height = pair.value;
        else
            continue;
        found.push_back(i);
    }
    KeyValue customSize(CustomPageSizeKeyword, L"False");
    // With fewer than three entries the size is incomplete and the setting stays "False", though
    // the entries found are still removed.
    if (found.size() == 3)
        customSize.value =
            GetSetting(ATOI(width.c_str()), ATOI(height.c_str()), unit, PointUnit, L" ");
    // Erases from the back so that the positions still to be erased stay valid.
    for (auto at = found.rbegin(); at != found.rend(); ++at)
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(*at));
    // All erased entries lay at or after the index, so it still marks the place where the search
    // began.
    list.insert(list.begin() + index, customSize);
}

CStdStr<wchar_t> QnCustomPageSizeInfo::GetDefaultSetting(int32_t job) const
{
    KeyValue width{CStdStr<wchar_t>(WidthKeyword)};
    KeyValue height{CStdStr<wchar_t>(HeightKeyword)};
    // -1 takes the model's defaults, other numbers the job's. Both are in hundredths of a point,
    // and the result has the form of a stored size text.
    if (job == -1) {
        (void)m_pModel->GetControlDefaultSetting(WidthKeyword, width.value);
        (void)m_pModel->GetControlDefaultSetting(HeightKeyword, height.value);
    } else {
        (void)m_pModel->GetJobControlDefaultSetting(job, width);
        (void)m_pModel->GetJobControlDefaultSetting(job, height);
    }
    return GetSetting(ATOI(width.value.c_str()), ATOI(height.value.c_str()), PointUnit, PointUnit,
                      L" ");
}

int32_t QnCustomPageSizeInfo::RestoreJobSetting(int32_t job)
{
    for (const wchar_t* keyword : {WidthKeyword, HeightKeyword}) {
        KeyValue setting{CStdStr<wchar_t>(keyword)};
        // A length whose default cannot be read keeps its setting, and the result is
        // kModelResultOk all the same. The unit is not restored.
        if (m_pModel->GetJobControlDefaultSetting(job, setting) == kModelResultOk)
            (void)m_pModel->SetJobControlSetting(job, setting);
    }
    return kModelResultOk;
}

int32_t QnCustomPageSizeInfo::GetLimits(const std::wstring& keyword, int32_t& minimum,
                                        int32_t& maximum) const
{
    const QnValueControl* control = AsValueControl(m_pModel->FindQnControlFromKeyword(keyword));
    // The limits keep the caller's values on failure, which is why ConvertSettingToUI sets them to
    // 0 beforehand.
    if (control == nullptr)
        return kModelResultFailed;
    minimum = control->GetMinimum();
    maximum = control->GetMaximum();
    return kModelResultOk;
}

// Reads a decimal text into hundredths with integer arithmetic, so no float rounding can move a
// length across a limit. Leading blanks and one sign are accepted, reading stops at the first
// character that does not fit, and a text without digits gives 0. The decimal point must be '.',
// since the user's separator is not looked at.
int64_t QnCustomPageSizeInfo::ReadHundredths(const std::wstring& text)
{
    constexpr int64_t WholeLimit = 1'000'000'000'000; // far beyond any 32-bit length
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at])))
        ++at;
    const bool negative = at < text.size() && text[at] == L'-';
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        ++at;
    auto isDigit = [&text](std::size_t i) {
        return i < text.size() && text[i] >= L'0' && text[i] <= L'9';
    };
    int64_t whole = 0;
    // Limited at each digit, so a long run of digits cannot overflow: the largest value before the
    // limit is about ten times WholeLimit, and the multiplication by 100 below fits as well.
    for (; isDigit(at); ++at)
        whole = std::min(whole * 10 + (text[at] - L'0'), WholeLimit);
    int64_t hundredths = whole * 100;
    if (at < text.size() && text[at] == L'.') {
        ++at;
        // The first decimal counts ten hundredths and the second one. "8.5" gives 800 + 50 and
        // stops there, for a total of 850.
        for (int64_t weight : {10, 1}) {
            if (!isDigit(at))
                break;
            hundredths += weight * (text[at] - L'0');
            ++at;
        }
        // Rounds on the third decimal alone: "8.275" gives 827 and then 828, "8.2749" stays 827.
        if (isDigit(at) && text[at] >= L'5')
            ++hundredths;
    }
    // The sign is applied after rounding, so "-8.275" gives -828, the mirror of the positive
    // value.
    return negative ? -hundredths : hundredths;
}
