/*
 * Runs the toolkit for the whole test program and lets a test wait for work handed over by other
 * threads. The environment registered here starts the toolkit before the first test; PumpUntil
 * then runs pending events on the calling thread, and FakeBitmapView notes each bitmap with the
 * thread it arrived on.
 */
#include "PreviewTesting.h"

#include "FolderInEnvironment.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The toolkit, and the data folder of the module's control data, which keeps the folder it
// found first for the whole program.
class ToolkitEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        wxApp::SetInitializerFunction(nullptr); // a console application: no display
        ASSERT_TRUE(wxInitialize());
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxUninitialize(); }

private:
    FolderInEnvironment m_preferences{"XDG_CONFIG_HOME"};
};

// GoogleTest takes ownership and deletes the environment; its folder is set up here already,
// during static initialization and so before SetUp.
const testing::Environment* const g_toolkit =
    testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

} // namespace

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        // Tested after the events and before the deadline, so even a zero limit gets one full
        // round.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool IsRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 160 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
}

wxRect FakeBitmapView::BitmapCallback(int index, const wxBitmap& bitmap, const SizeInfo&)
{
    deliveries.push_back({index, bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage(),
                          std::this_thread::get_id() == guiThread});
    return m_bShown ? wxRect(index * 10, 0, 10, 10) : wxRect();
}

std::vector<int> FakeBitmapView::Indexes() const
{
    std::vector<int> indexes;
    for (const Delivery& delivery : deliveries)
        indexes.push_back(delivery.index);
    return indexes;
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "preview-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place; on failure the path stays empty.
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::filesystem::remove_all(m_path);
}

std::wstring TempFolder::WideFile(const std::string& name) const
{
    const std::string path = File(name);
    return std::wstring(path.begin(), path.end());
}
