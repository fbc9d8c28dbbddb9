// The description files of a connection: the host's file for every device, the per-device
// lists, the path conversions by encoding name and a download that fails.
#include "CSDMToAP.h"
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"
#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Access = CSDMToAPTestAccess;

TEST(DescriptionFiles, TheHostsFileServesEveryDeviceWithoutARequest)
{
    CSDMToAP session("printserver");
    Access::SetDeviceCount(session, 3);
    // Stored at index 0 as the sole entry, which then answers for index 2 as well.
    session.SetPPDFile(L"/host/press.ppd", 0, /*downloaded=*/false);
    EXPECT_EQ(session.GetPPDFile(2), L"/host/press.ppd");

    CSDMData set;
    set.m_server = L"printserver";
    set.InitDeviceData(3);
    // The processor is not started, so a request would fail with 7548.
    EXPECT_EQ(session.DownloadPDLFiles(&set, CSDMToAP::kPDLTypePPD), 0);
    // One stored file fills the locations of all three devices, and result 0 shows that no request
    // was made.
    EXPECT_EQ(set.m_ppdLocations, std::vector<CStdStr<wchar_t>>(3, L"/host/press.ppd"));
    EXPECT_EQ(session.DownloadPDLFiles(nullptr, CSDMToAP::kPDLTypePPD), kSDMNullParameter);
}

TEST(DescriptionFiles, ASingleEntryServesEveryIndex)
{
    CSDMToAP session("printserver");
    session.SetPDDFile(L"/host/press.pdd", 0, false);
    // Three entries end the sharing: index 1 gets its own file, and index 3 gets an empty path
    // instead of the first entry.
    for (std::size_t i = 0; i < 3; ++i)
        session.SetPPDFile(L"/host/" + std::to_wstring(i) + L".ppd", i, false);
    EXPECT_EQ(session.GetPDDFile(1), L"/host/press.pdd");
    EXPECT_EQ(session.GetPPDFile(1), L"/host/1.ppd");
    EXPECT_EQ(session.GetPPDFile(3), L"") << "three entries serve only their own indexes";
}

TEST(DescriptionFiles, StoringPastTheEndGrowsTheListWithEmptyEntries)
{
    CSDMToAP session("printserver");
    // Index 4 in an empty list makes five entries. The four before it are empty and do not fall
    // back to the one that is set, since sharing needs a list of exactly one.
    session.SetPPDFile(L"/host/fifth.ppd", 4, false);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(session.GetPPDFile(i), L"") << i;
    EXPECT_EQ(session.GetPPDFile(4), L"/host/fifth.ppd");
    EXPECT_EQ(session.GetPPDFile(5), L"");
}

TEST(DescriptionFiles, ConvertsPathsAsTheEncodingNameSays)
{
    // Fixes the character type locale, so that the results do not hang on the settings of the
    // machine.
    const ScopedLocale utf8(LC_CTYPE, "C.UTF-8");
    struct Case
    {
        const wchar_t* encoding;
        const char* path;
        const wchar_t* wide;
    };
    // The bytes C3 A9 become one character under UTF8 but two under ISO8859_1 and under the empty
    // name. Case matters: utf8 and iso8859_1 are not taken for UTF8 and ISO8859_1 but read as Mac
    // OS Roman, where 8E is é and A5 a bullet. UNSUPPORTED gives the same in either case.
    const Case cases[] = {
        {L"UTF8", "/tmp/caf\xC3\xA9", L"/tmp/caf\u00E9"},
        {L"ISO8859_1", "/tmp/caf\xC3\xA9", L"/tmp/caf\u00C3\u00A9"},
        {L"SJIS", "/tmp/\x83\x65", L"/tmp/\u30C6"},
        {L"GBK", "/tmp/\xC4\xE3", L"/tmp/\u4F60"},
        {L"UNSUPPORTED", "/tmp/caf\xC3\xA9", L"/tmp/caf\u00E9"},
        {L"unsupported", "/tmp/caf\xC3\xA9", L"/tmp/caf\u00E9"},
        {L"utf8", "/tmp/caf\x8E", L"/tmp/caf\u00E9"}, // Mac OS Roman
        {L"", "/tmp/\xC3\xA9", L"/tmp/\u221A\u00A9"},
        {L"iso8859_1", "/tmp/\xA5", L"/tmp/\u2022"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.encoding));
        EXPECT_EQ(CSDMToAP::FormatDownloadPathString(c.encoding, c.path), c.wide);
    }
}

TEST(DescriptionFiles, AFailedDownloadStopsAtItsDeviceInAnOwnerOnlyFolder)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sdm-download-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process number may have left, so the mode checked
    // below is that of a folder made by this session.
    std::filesystem::remove_all(folder);
    CSDMToAP session("printserver");
    Access::SetDeviceCount(session, 2);
    Access::SetDownloadFolder(session, folder.wstring());
    CSDMData set;
    set.m_server = L"printserver";
    set.InitDeviceData(2);

    // Nothing is connected, so the request fails.
    EXPECT_EQ(session.DownloadPDLFiles(&set, CSDMToAP::kPDLTypePPD), kSDMDownloadFailed);
    // Still two entries, both empty: a failure leaves no partial path in the set, nor in the
    // session's own list.
    EXPECT_EQ(set.m_ppdLocations, std::vector<CStdStr<wchar_t>>(2));
    EXPECT_EQ(session.GetPPDFile(0), L"");
    EXPECT_EQ(session.DownloadPDLFiles(&set, CSDMToAP::kPDLTypePDD), kSDMDownloadFailed);

    struct stat info
    {
    };
    // The folder is made before the request, so it exists although both downloads failed.
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::filesystem::remove_all(folder);
}
