/*
 * Checks that the log's calls have no effect: no file appears, sizes are reported as 0, times are
 * left alone and each level tried is named INFO. The log test works in a temporary folder that is
 * removed afterwards.
 */
#include "Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A new folder of the test's own below the temporary folder, removed with its contents.
class LogFolder
{
public:
    LogFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "LogTest.XXXXXX").string();
        // mkdtemp puts the final name into the pattern. If it fails the path stays empty, which
        // the test checks before it uses the folder.
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~LogFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            fs::remove_all(m_path, error);
    }
    // Two copies would both remove the same folder.
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

} // namespace

TEST(Log, WritesMeasuresAndRotatesNothing)
{
    const LogFolder made;
    ASSERT_FALSE(made.Path().empty());
    const fs::path& folder = made.Path();
    const fs::path logPath = folder / "module.log";

    Log log(logPath.wstring(), Log::Info, 1024);
    log.SetMinLevel(Log::Info);
    log.SetMaxSize(1);
    log.Msg(Log::Info, "%s %d", "message", 1);
    log.Msg(static_cast<Log::enumLevel>(5), "another");
    EXPECT_EQ(log.RotateIfNeeded(logPath.wstring()), 0);
    EXPECT_FALSE(fs::exists(logPath));

    const fs::path existing = folder / "existing.txt";
    std::ofstream(existing) << "twelve bytes";
    // The start value of 99 shows that the call really writes 0, although the file holds twelve
    // bytes.
    uint32_t sizeBytes = 99;
    EXPECT_EQ(log.GetFileSize(existing.wstring(), sizeBytes), 0);
    EXPECT_EQ(sizeBytes, 0u);

    CStdStr<wchar_t> time(L"unchanged");
    log.GetTime(time);
    EXPECT_EQ(time, L"unchanged");
}

TEST(Log, NamesEveryLevelInfo)
{
    // Zero, a negative number and, below, a level value of 7 are all accepted and lead to Info.
    EXPECT_EQ(Log::c_iToLevel(0), Log::Info);
    EXPECT_EQ(Log::c_iToLevel(-3), Log::Info);
    EXPECT_STREQ(Log::c_levelToStr(Log::Info), "INFO");
    EXPECT_STREQ(Log::c_levelToStr(static_cast<Log::enumLevel>(7)), "INFO");
}
