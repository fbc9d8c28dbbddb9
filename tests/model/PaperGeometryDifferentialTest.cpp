// Paper geometry of real PPD files against libcups: for every paper of the fixed sample of
// tests/pde/ppd-sample.txt that the model holds a *PaperDimension or *ImageableArea line for, the
// model's size and imageable area in points are the ones libcups reads from the same file.
//
// Papers are compared only where both readers can hold the same line: the model keeps the first
// line of a paper key and libcups the last, libcups cuts names at 40 characters, and the model
// loses the lines that follow a *DefaultFont statement up to the next "*End" (the font list).

#include "QnControlInfo.h"

#include <cups/ppd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct PpdCloser
{
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using Ppd = std::unique_ptr<ppd_file_t, PpdCloser>;

std::vector<std::string> SampleFiles()
{
    std::vector<std::string> files;
    std::ifstream list(PPD_SAMPLE_LIST);
    for (std::string line; std::getline(list, line);) {
        if (!line.empty())
            files.push_back(line);
    }
    return files;
}

// A file of the test program's own, removed when the program ends.
class PaperLink
{
public:
    explicit PaperLink(std::filesystem::path path) : m_path(std::move(path)) {}
    ~PaperLink()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    PaperLink(const PaperLink&) = delete;
    PaperLink& operator=(const PaperLink&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    const std::filesystem::path m_path;
};

// The model reads only files named as PPD files; sample files may end in ".gz".
std::string AsPpdPath(const std::string& path)
{
    // Named per process: other test runs may share the folder.
    static const PaperLink made(std::filesystem::path(testing::TempDir()) /
                                ("paper-" + std::to_string(getpid()) + ".ppd"));
    const std::filesystem::path& link = made.Path();
    std::error_code ignored;
    std::filesystem::remove(link, ignored);
    std::filesystem::create_symlink(std::filesystem::absolute(path), link);
    return link.string();
}

// How many entries of the list have the key.
std::size_t CountOf(const std::vector<KeyValue>& entries, const std::wstring& key)
{
    std::size_t count = 0;
    for (const KeyValue& entry : entries)
        count += entry.key == key ? 1 : 0;
    return count;
}

// libcups' length in hundredths of a point, to compare with the model's (which adds 0.005 before
// cutting, in single precision).
int32_t Hundredths(float points)
{
    return static_cast<int32_t>(std::lround(points * 100.0));
}

TEST(PaperGeometryDifferential, SizesAndImageableAreasMatchLibcups)
{
    const std::vector<std::string> files = SampleFiles();
    ASSERT_GE(files.size(), 300u) << "extract the sample first: ctest -R ppd_sample_extract";
    int sizes = 0;
    int areas = 0;
    for (const std::string& path : files) {
        const Ppd ppd(ppdOpenFile(path.c_str()));
        if (ppd == nullptr)
            continue;
        QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
        if (model.LoadFile(CStdStr<wchar_t>(AsPpdPath(path).c_str())) != kModelResultOk)
            continue;
        model.InitCustomPageSizeInfo();
        for (int i = 0; i < ppd->num_sizes; ++i) {
            const ppd_size_t& size = ppd->sizes[i];
            const std::wstring key(size.name, size.name + std::strlen(size.name));
            SCOPED_TRACE(path + ": " + size.name);
            if (CountOf(model.GetPaperDimensions(), key) == 1) {
                int32_t width = 0;
                int32_t height = 0;
                ASSERT_EQ(model.GetPaperSizeDimension(key, width, height, L"Point"),
                          kModelResultOk);
                EXPECT_NEAR(width, Hundredths(size.width), 1);
                EXPECT_NEAR(height, Hundredths(size.length), 1);
                ++sizes;
            }
            if (CountOf(model.GetImageableAreas(), key) == 1) {
                int32_t corners[4] = {};
                ASSERT_EQ(model.GetImageableAreaEx(key, corners[0], corners[1], corners[2],
                                                   corners[3], L"Point"),
                          kModelResultOk);
                EXPECT_NEAR(corners[0], Hundredths(size.left), 1);
                EXPECT_NEAR(corners[1], Hundredths(size.bottom), 1);
                EXPECT_NEAR(corners[2], Hundredths(size.right), 1);
                EXPECT_NEAR(corners[3], Hundredths(size.top), 1);
                ++areas;
            }
        }
    }
    // The sample's files describe thousands of papers; most must have been compared.
    EXPECT_GT(sizes, 3000);
    EXPECT_GT(areas, 3000);
}

} // namespace
