// The error table, the text of any code and the colour framework's statuses.
#include "ApplicationProcessorTestAccess.h"
#include "comm/requests/colour/ColorStatusTable.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::CApplicationProcessorTestAccess;
using quarn_ap_internal_framework::ConvertFromICCMerror;

// The golden table: "code<TAB>text" lines, "\n" standing for a line feed.
std::map<int32_t, std::wstring> ReadGoldenTable()
{
    // A file that can't be opened gives an empty map without an error, so callers have to check
    // the size before they loop over the entries.
    std::map<int32_t, std::wstring> table;
    std::ifstream file(FixturesDir() + "/ap/error-table.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        // Bytes are widened one by one, so only ASCII text comes out right here.
        std::wstring text(line.begin() + static_cast<std::ptrdiff_t>(tab) + 1, line.end());
        // The replacement holds no backslash, so searching again from the start ends once every
        // "\n" pair is gone.
        for (std::size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n"))
            text.replace(at, 2, L"\n");
        // emplace keeps the first of two lines with the same code, so a repeated code shows up as
        // a size below the 96 the test asks for.
        table.emplace(std::stoi(line.substr(0, tab)), text);
    }
    return table;
}

std::wstring Unlisted(int32_t code)
{
    return L"Please add error description for " + std::to_wstring(code);
}

TEST(ErrorTable, HoldsExactlyTheGoldenEntries)
{
    const std::map<int32_t, std::wstring> golden = ReadGoldenTable();
    ASSERT_EQ(golden.size(), 96u);
    CApplicationProcessor processor;
    processor.InitializeErrorHandling();
    // The equal count rules out extra entries, while the loop below proves that each golden entry
    // is there.
    EXPECT_EQ(CApplicationProcessorTestAccess::ErrorCount(processor), 96u);
    for (const auto& [code, text] : golden)
        EXPECT_EQ(processor.GetErrorTxt(code), text) << code;
    // This text is spelled out here so that the line feed is checked without going through the
    // file reader.
    EXPECT_EQ(processor.GetErrorTxt(-3038),
              L"The maximum number of search ranges exceeded.\nPlease wait and try again later.");
}

TEST(ErrorTable, RefillingKeepsTheSameEntries)
{
    CApplicationProcessor processor;
    processor.InitializeErrorHandling();
    processor.InitializeErrorHandling();
    EXPECT_EQ(CApplicationProcessorTestAccess::ErrorCount(processor), 96u);
    EXPECT_EQ(processor.GetErrorTxt(-3070), L"Application Processor: not initialized");
}

TEST(ErrorText, FallsBackForCodesWithoutEntry)
{
    struct Case
    {
        int32_t code;
        std::wstring text;
    };
    // The codes sit at the edges of the ranges: -1999 still gets the Concord prefix with an empty
    // description, while -2000 gets the fallback, as does -3036, which has no entry.
    const Case cases[] = {
        {0, L"*** Done Successfully ***"},
        {-3036, Unlisted(-3036)},
        {-9, L"Concord error -9 Not able to connect to the server at the specified IP address. The "
              L"server is not responding; possibly the server is down or the network is down."},
        {-1, L"Concord error -1 Unacceptable parameter was passed in the call."},
        {-1500, L"Concord error -1500 "},
        {-2000, Unlisted(-2000)},
        {7100, Unlisted(7100)},
        {-1999, L"Concord error -1999 "},
    };
    CApplicationProcessor processor;
    EXPECT_EQ(processor.GetErrorTxt(0), Unlisted(0)) << "before the table is filled";
    processor.InitializeErrorHandling();
    for (const Case& c : cases)
        EXPECT_EQ(processor.GetErrorTxt(c.code), c.text) << c.code;
}

TEST(ColorStatus, MapsEveryListedStatusAndNothingElse)
{
    struct Case
    {
        e_color_status status;
        int32_t code;
    };
    // The codes run on without a gap although the statuses jump: -14 gives -3214 and the next
    // listed status, -20, gives -3215.
    const Case listed[] = {
        {-1, -3201},  {-2, -3202},  {-3, -3203},  {-4, -3204},  {-5, -3205},   {-6, -3206},
        {-7, -3207},  {-8, -3208},  {-9, -3209},  {-10, -3210}, {-11, -3211},  {-12, -3212},
        {-13, -3213}, {-14, -3214}, {-20, -3215}, {-21, -3216}, {-22, -3217},  {-23, -3218},
        {-26, -3219}, {-27, -3220}, {-28, -3221}, {-29, -3222}, {-30, -3223},  {-31, -3224},
        {-99, -3225}, {-100, -3226},
    };
    for (const Case& c : listed)
        EXPECT_EQ(ConvertFromICCMerror(c.status), c.code) << c.status;
    // Values inside the gaps and beyond both ends share the code after the last listed one. Even 0
    // ends up there, so the conversion has no success case.
    for (const e_color_status unlisted : {0, 1, -15, -19, -24, -25, -32, -98, -101})
        EXPECT_EQ(ConvertFromICCMerror(unlisted), -3227) << unlisted;
}

} // namespace
