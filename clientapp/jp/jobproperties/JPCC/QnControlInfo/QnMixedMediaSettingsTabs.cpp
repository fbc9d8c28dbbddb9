// Print positions of tab texts: QnMixedMediaSettings::CalculateTabPosition and its helpers.

#include "QnMixedMediaSettings.h"

#include "QnControlInfo.h"
#include "QnCustomPageSizeInfo.h"
#include "QnOptionControl.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace {

const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const TabIndentKey = L"*QnMMTabIndent";
const wchar_t* const TabOrderKey = L"*QnMMTabOrder";
const wchar_t* const CoordKey = L"*Coord";
const wchar_t* const PointUnit = L"Point";

constexpr int32_t DefaultTabIndentPt = 36;
// Width of the tab strip along the short side of the page.
constexpr int32_t TabStripPt = 36;

// Reads a leading decimal integer (blanks and a sign allowed); `number` keeps its value when the
// text does not start with one.
void ReadInteger(const std::wstring& text, int32_t& number)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    long long value = 0;
    if (in >> value && value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())
        number = static_cast<int32_t>(value);
}

// What the position of one tab text depends on, read from the tab's properties.
struct TabText
{
    int32_t rotation = 0; // degrees
    int32_t alignment = TabAlignLeft;
    int32_t fontSizePt = 0;
    int32_t lines = 1;
};

// Lines are counted by line feeds that have text after them.
int32_t CountLines(const std::wstring& text)
{
    int32_t lines = 1;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == L'\n' && lines < std::numeric_limits<int32_t>::max())
            ++lines;
    }
    return lines;
}

TabText ReadTabText(const std::vector<KeyValue>& properties)
{
    TabText text;
    ReadInteger(StrUtl::GetValue(properties, L"*Rotation"), text.rotation);
    ReadInteger(QnMMSetting::TabTextAlignmentToUI(StrUtl::GetValue(properties, L"*Align")),
                text.alignment);
    ReadInteger(StrUtl::GetValue(properties, L"*Fontsize"), text.fontSizePt);
    text.lines = CountLines(StrUtl::GetValue(properties, L"*Text"));
    return text;
}

// First to last when the order is missing or "FirstToLast"; any other value, even an empty one,
// runs last to first.
bool IsFirstToLast(const std::vector<KeyValue>& tabSetProperties)
{
    const int index = StrUtl::FindKey(tabSetProperties, TabOrderKey, /*byValue=*/false);
    return index < 0 || tabSetProperties[static_cast<size_t>(index)].value == L"FirstToLast";
}

void SetCoord(std::vector<KeyValue>& properties, int32_t x, int32_t y)
{
    const CStdStr<wchar_t> coord =
        StrFmt::GetTxt(static_cast<int>(x)) + L":" + StrFmt::GetTxt(static_cast<int>(y));
    const int index = StrUtl::FindKey(properties, CoordKey, /*byValue=*/false);
    if (index >= 0)
        properties[static_cast<size_t>(index)].value = coord;
    else
        properties.emplace_back(CoordKey, coord);
}

// 32-bit arithmetic wraps (computed unsigned, so defined) where a signed sum would overflow.
int32_t Add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Sub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t Mul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Truncates toward zero, saturating where the value does not fit (NaN gives 0).
int32_t Trunc(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

} // namespace

void QnMixedMediaSettings::CalculateTabPosition(int32_t job)
{
    MMSettingData* data = JobData(job);
    if (data == nullptr)
        return;
    const std::vector<KeyValue> tabSetProperties = data->GetTabSetProperties();
    CalculateTabPosition(*data, tabSetProperties);
}

void QnMixedMediaSettings::CalculateTabPosition(MMSettingData& settings,
                                                const std::vector<KeyValue>& tabSetProperties)
{
    int32_t indentPt = DefaultTabIndentPt;
    const int indexOfIndent = StrUtl::FindKey(tabSetProperties, TabIndentKey, /*byValue=*/false);
    if (indexOfIndent >= 0) {
        CStdStr<wchar_t> indent = tabSetProperties[static_cast<size_t>(indexOfIndent)].value;
        (void)m_model->ConvertSettingFromUI(TabIndentKey, indent);
        ReadInteger(indent, indentPt);
    }
    const bool firstToLast = IsFirstToLast(tabSetProperties);

    int32_t tab = 0;
    const int32_t count = static_cast<int32_t>(settings.GetSettingList().size());
    for (int32_t index = 0; index < count; ++index) {
        QnMMSetting* setting = settings.GetSetting(index);
        if (setting->GetType() != MMSettingTab)
            continue;
        ++tab;
        std::vector<KeyValue> properties = setting->GetProperties();
        const TabText text = ReadTabText(properties);
        int32_t x = 0;
        int32_t y = 0;
        if (!GetTabPosition(m_currentSettings.GetTotalCuts(), tab, text.lines, text.alignment,
                            text.rotation, x, y, text.fontSizePt, indentPt, firstToLast))
            continue;
        SetCoord(properties, x, y);
        setting->SetProperties(std::move(properties));
    }
}

// The page size is the current tab set's: a named size of the model's "*PageSize" control ("*"
// for the control's current option) or a custom size. A dimension or margin the model cannot
// give counts as 0.
bool QnMixedMediaSettings::GetTabPosition(int32_t cuts, int32_t tab, int32_t lines,
                                          int32_t alignment, int32_t rotation, int32_t& x,
                                          int32_t& y, int32_t fontSize, int32_t indent,
                                          bool firstToLast) const
{
    const std::vector<KeyValue>& tabSet = m_currentSettings.GetTabSetProperties();
    CStdStr<wchar_t> page = StrUtl::GetValue(tabSet, PageSizeKey);
    int32_t width = 0; // hundredths of a point
    int32_t height = 0;
    int32_t right = 0; // the imageable area's right edge, hundredths of a point
    int32_t top = 0;
    int32_t margin = 0;
    if (page == QnControlInfo::GetCustomPageSizeOptionKey()) {
        page = StrUtl::GetValue(tabSet, QnControlInfo::GetCustomPageSizeKey().c_str());
        (void)QnCustomPageSizeInfo::SetSetting(page, width, height, PointUnit, PointUnit, L" ");
        (void)m_model->GetImageableArea(page, right, top, PointUnit);
        margin = right;
    } else {
        const QnOptionControl* control = m_model->FindOptionControl(PageSizeKey);
        if (control == nullptr)
            return false;
        if (QnMMSetting::IsDocumentDefaultSetting(page))
            (void)m_model->GetControlCurrentSetting(PageSizeKey, page);
        if (control->GetOptionByOptionKeyword(page) == nullptr)
            return false;
        (void)m_model->GetPaperSizeDimension(page, width, height, PointUnit);
        (void)m_model->GetImageableArea(page, right, top, PointUnit);
        margin = Sub(width, right);
    }
    return ComputeTabPosition(cuts, tab, width / 100, height / 100, alignment, rotation, x, y,
                              fontSize, indent, firstToLast, margin / 100, lines);
}

// Tab positions split the long side, less the indent at both ends, into `cuts` segments; the
// first tab of a first-to-last bank lies at the far end. The text takes the middle 80 % of its
// segment and is offset from the strip's edge by the font size, centred across the strip (or the
// segment) when it fits, with lines 1.2 font sizes apart.
bool QnMixedMediaSettings::ComputeTabPosition(int32_t cuts, int32_t tab, int32_t width,
                                              int32_t height, int32_t alignment, int32_t rotation,
                                              int32_t& x, int32_t& y, int32_t fontSize,
                                              int32_t indent, bool firstToLast, int32_t margin,
                                              int32_t lines)
{
    if (cuts <= 0)
        return false;
    if (!firstToLast)
        tab = Sub(cuts, Sub(tab, 1) % cuts);
    if (alignment < TabAlignLeft || alignment > TabAlignRight || tab <= 0 || width < 0 ||
        height < 0)
        return false;

    const int32_t shortSide = std::min(width, height);
    const int32_t longSide = std::max(width, height);
    const int32_t segment = Sub(longSide, Mul(2, indent)) / cuts;
    const int32_t place = Sub(tab, 1) % cuts + 1;
    const int32_t textStart = Trunc(0.1 * segment + longSide - indent - Mul(place, segment));
    const int32_t textEnd = Add(textStart, Trunc(0.8 * segment));

    const int32_t quarterTurns = (rotation / 90) % 4;
    const bool acrossStrip = quarterTurns % 2 != 0;
    const int32_t available = acrossStrip ? TabStripPt : segment;
    const double size = fontSize;
    const double extent =
        static_cast<double>(lines) * size + static_cast<double>(Sub(lines, 1)) * (size * 0.2);
    const double offset =
        extent > Sub(available, Mul(2, margin)) ? size : size + (available - extent) * 0.5 - margin;
    const int32_t inset = Trunc(offset + 0.9);

    const int32_t leading = 2 - alignment; // weights 2, 1, 0 for left, centre, right
    const int32_t trailing = alignment;
    const int32_t stripEdge = Sub(shortSide, TabStripPt);
    const int32_t pageEdge = Sub(shortSide, margin);
    switch (quarterTurns) {
    case 0:
        x = Add(Mul(leading, stripEdge), Mul(trailing, pageEdge)) / 2;
        y = Sub(textEnd, inset);
        break;
    case 1:
    case -3:
        x = Add(stripEdge, inset);
        y = Add(Mul(leading, textStart), Mul(trailing, textEnd)) / 2;
        break;
    case 2:
    case -2:
        x = Add(Mul(leading, pageEdge), Mul(trailing, stripEdge)) / 2;
        y = Add(textStart, inset);
        break;
    default: // 3 or -1
        x = Sub(pageEdge, inset);
        y = Add(Mul(leading, textEnd), Mul(trailing, textStart)) / 2;
        break;
    }
    return true;
}
