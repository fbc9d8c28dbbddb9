#include "QnMMModelServices.h"

#include "QnModelResult.h"
#include "StrFmt.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace {

// One length of a size string in hundredths, rounded as the custom page size rounds.
int32_t ReadLengthHundredths(std::wstring part)
{
    const wchar_t separator = StrFmt::GetDecimalPoint();
    if (separator != L'.') {
        for (wchar_t& c : part) {
            if (c == separator)
                c = L'.';
        }
    }
    std::wistringstream in(part);
    in.imbue(std::locale::classic());
    float number = 0;
    if (!(in >> number))
        number = 0;
    const double hundredths = std::trunc((static_cast<double>(number) + 0.005) * 100.0);
    constexpr double Lowest = std::numeric_limits<int32_t>::min();
    constexpr double Highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::fmin(std::fmax(hundredths, Lowest), Highest));
}

} // namespace

bool ModelHasPaperCatalog(const QnControlInfo&)
{
    return false;
}

CStdStr<wchar_t> ModelCustomPageSizeKey()
{
    return L"*CustomPageSize";
}

int32_t ModelPaperSizeDimension(const QnControlInfo&, const std::wstring&, int32_t&, int32_t&,
                                const std::wstring&)
{
    return kModelResultFailed;
}

int32_t ModelImageableArea(const QnControlInfo&, const std::wstring&, int32_t& x, int32_t& y,
                           const std::wstring&)
{
    x = 0;
    y = 0;
    return kModelResultFailed;
}

bool ModelReadCustomSize(const QnControlInfo&, const std::wstring& text, int32_t& width,
                         int32_t& height)
{
    const size_t blank = text.find(L' ');
    if (blank == std::wstring::npos)
        return false;
    width = ReadLengthHundredths(text.substr(0, blank));
    height = ReadLengthHundredths(text.substr(blank + 1));
    return true;
}
