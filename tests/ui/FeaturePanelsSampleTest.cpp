// The job-properties window's feature panels over real description files of the PPD sample.
#include "JobWindow.h"

#include "JPGroupContainer.h"
#include "JPGroupControlBase.h"
#include "JPGroupPanelBase.h"

#include <fstream>

namespace {

// The first `count` description files the sample's extraction lists (full paths, one a line).
std::vector<std::wstring> SampleFiles(std::size_t count)
{
    // If the list cannot be opened, reading fails at once and the result is empty; the caller's
    // check of the count reports that.
    std::ifstream list(std::string(DECK_PPD_SAMPLE_DIR) + "/list.txt");
    std::vector<std::wstring> files;
    std::string line;
    // The count is tested first, so no line is read beyond the last file wanted.
    while (files.size() < count && std::getline(list, line)) {
        // The length check keeps the subtraction from wrapping around on short lines and drops a
        // bare ".ppd". The ending is compared with its case.
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ".ppd") == 0)
            files.push_back(wxString::FromUTF8(line).ToStdWstring());
    }
    return files;
}

class FeaturePanelsSample : public JobWindowTest
{
};

} // namespace

TEST_F(FeaturePanelsSample, TwentySampleFilesBuildTheirPanels)
{
    const std::vector<std::wstring> files = SampleFiles(20);
    ASSERT_EQ(files.size(), 20u);
    for (const std::wstring& file : files) {
        SCOPED_TRACE(wxString(file));
        Begin(ThreeJobs(), L"KRD", file);
        JPFrame& frame = Build(1);
        const JPGroupContainer& panels = *frame.GetGroupContainer();
        ASSERT_FALSE(panels.GetGroupPanels().empty());
        for (std::size_t i = 0; i < panels.GetGroupPanels().size(); ++i) {
            const JPGroupPanelBase& panel = *panels.GetGroupPanels()[i];
            EXPECT_NE(panel.GetControlContainer(), nullptr);
            // Looking up a panel's key must lead back to its own position, which would fail if two
            // panels had the same key.
            EXPECT_EQ(panels.GetGroupIndex(panel.GetGroup().key), static_cast<int>(i));
        }
        wxWindow* failing = nullptr;
        EXPECT_TRUE(frame.GetGroupContainer()->ValidateSettings(&failing));
        // Closes this file's window before the next Begin. The framework calls TearDown once more
        // after the last file, so it has to bear a second call.
        TearDown();
    }
}
