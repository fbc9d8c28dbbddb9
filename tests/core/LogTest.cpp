#include "Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(Log, WritesMeasuresAndRotatesNothing)
{
    const fs::path folder = fs::path(testing::TempDir()) / "LogTest";
    fs::create_directories(folder);
    const fs::path logPath = folder / "module.log";
    fs::remove(logPath);

    Log log(logPath.wstring(), Log::Info, 1024);
    log.SetMinLevel(Log::Info);
    log.SetMaxSize(1);
    log.Msg(Log::Info, "%s %d", "message", 1);
    log.Msg(static_cast<Log::enumLevel>(5), "another");
    EXPECT_EQ(log.RotateIfNeeded(logPath.wstring()), 0);
    EXPECT_FALSE(fs::exists(logPath));

    const fs::path existing = folder / "existing.txt";
    std::ofstream(existing) << "twelve bytes";
    uint32_t sizeBytes = 99;
    EXPECT_EQ(log.GetFileSize(existing.wstring(), sizeBytes), 0);
    EXPECT_EQ(sizeBytes, 0u);

    CStdStr<wchar_t> time(L"unchanged");
    log.GetTime(time);
    EXPECT_EQ(time, L"unchanged");
}

TEST(Log, NamesEveryLevelInfo)
{
    EXPECT_EQ(Log::c_iToLevel(0), Log::Info);
    EXPECT_EQ(Log::c_iToLevel(-3), Log::Info);
    EXPECT_STREQ(Log::c_levelToStr(Log::Info), "INFO");
    EXPECT_STREQ(Log::c_levelToStr(static_cast<Log::enumLevel>(7)), "INFO");
}
