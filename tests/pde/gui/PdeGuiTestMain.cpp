// The main of the print-dialog extension's GUI tests: the toolkit started when there is a
// display (without one every test skips and the program answers 77, which CTest shows as
// skipped), toolkit assertions reported as failures.
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

constexpr int AllSkipped = 77;

void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& cond,
                  const wxString& message)
{
    ADD_FAILURE() << "toolkit assertion " << cond << " in " << function << " (" << file << ":"
                  << line << "): " << message;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    bool toolkit = false;
    if (display != nullptr && *display != '\0') {
        wxApp::SetInstance(new wxApp); // the toolkit owns it
        toolkit = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        wxSetAssertHandler(FailOnAssert);
        wxLog::SetActiveTarget(new wxLogStderr); // the toolkit owns it
    }
    if (!toolkit)
        setenv("DECK_PDE_GUI_SKIP", "1", 1);
    const int result = RUN_ALL_TESTS();
    if (toolkit) {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0)
        return AllSkipped;
    return result;
}
