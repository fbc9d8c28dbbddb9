// A host without a toolkit of its own loads the module with dlopen and drives the version-1.0
// bridge against printsimd with two jobs: the begin starts the toolkit and connects, the real
// loader and window run, the end stops the toolkit.
#include "BridgeDocuments.h"
#include "BridgeTestHost.h"
#include "BridgeWindowDriver.h"
#include "UserInput.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

using namespace bridge_documents;

namespace {

constexpr int32_t Accepted = 5100;
constexpr uint32_t NormalWindow = 0;
constexpr uint32_t JobWideMixedMedia = 6; // the mixed-media window of kind true

// The server, a window titled `caption` and `jobs` of the scenario.
std::wstring Document(const BridgeTestHost& host, const std::wstring& caption,
                      std::initializer_list<Job> jobs = {Job(L"1041", {}), Job(L"1057", {})})
{
    return L"<JPData version=\"1.0\"><Configuration" + host.ServerAttributes() +
           Attribute(L"WindowCaption", caption) + Attribute(L"Flags", L"0") + L"/>" +
           JobsAndKeys(jobs, {}) + L"</JPData>";
}

// Opens the window of `mode` and accepts it with OK; the changes text, or "" when the window was
// not accepted.
std::string OpenAndAccept(const PropDeckBridgeApi& api, void* session, uint32_t mode,
                          const std::string& screenshot)
{
    BridgeWindowDriver ok(L"Bridge 1.0", BridgeWindowDriver::Press(wxID_OK), screenshot);
    ok.Start();
    int32_t result = 0;
    const wchar_t* changes = nullptr;
    EXPECT_EQ(api.openUI10(nullptr, session, nullptr, mode, &result, &changes), 0);
    EXPECT_TRUE(ok.HasActed());
    EXPECT_TRUE(ok.SavedScreenshot());
    return result == Accepted && changes != nullptr ? Utf8Of(changes) : "";
}

TEST(HostBridge10Window, RunsTheToolkitAndTheWindowsItStarted)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    BridgeTestHost host;
    ASSERT_TRUE(host.Ready()) << host.Error();
    const PropDeckBridgeApi& api = host.Api();
    ASSERT_EQ(wxTheApp, nullptr);

    void* session = nullptr;
    ASSERT_EQ(api.beginSession10(nullptr, Document(host, L"Bridge 1.0").c_str(), &session), 0);
    ASSERT_NE(wxTheApp, nullptr);
    EXPECT_EQ(OpenAndAccept(api, session, NormalWindow, "bridge-1.0-window"),
              BridgeGolden("accepted-changes.xml"));
    // The job-wide mixed-media window on a device without mixed media: nothing to edit, no
    // window, and the host hears that nothing was accepted.
    int32_t result = Accepted;
    const wchar_t* changes = nullptr;
    EXPECT_EQ(api.openUI10(nullptr, session, nullptr, JobWideMixedMedia, &result, &changes), 0);
    EXPECT_NE(result, Accepted);
    EXPECT_EQ(api.endSession10(nullptr, session), 0);
    EXPECT_EQ(wxTheApp, nullptr);
}

// The choice among `window`'s children that offers `item`.
wxChoice* FindChoiceHolding(wxWindow& window, const wxString& item)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* choice = dynamic_cast<wxChoice*>(child); choice != nullptr &&
                                                            choice->FindString(item) != wxNOT_FOUND)
            return choice;
        if (wxChoice* found = FindChoiceHolding(*child, item))
            return found;
    }
    return nullptr;
}

// For a mixed-media window the module gets the host's settings of the job, not the server's:
// they name the job's device.
const Job MixedMediaJob(L"1062", {{L"ID", L"1062"}, {L"device index", L"2"}});

// On the scenario's mixed-media device the job-wide window is the page-range dialog: OK
// accepts it and the host gets the job's new mixed-media definition.
TEST(HostBridge10Window, AcceptsTheJobWideMixedMediaWindow)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    BridgeTestHost host;
    ASSERT_TRUE(host.Ready()) << host.Error();
    const PropDeckBridgeApi& api = host.Api();

    void* session = nullptr;
    ASSERT_EQ(api.beginSession10(nullptr, Document(host, L"Bridge 1.0", {MixedMediaJob}).c_str(),
                                 &session),
              0);
    // OK is enabled once a property the job-wide window leaves open (the paper type) is set.
    BridgeWindowDriver ok(
        L"Sheet/Sheet Range Media",
        [](wxWindow& window) {
            wxChoice* mediaType = FindChoiceHolding(window, "Gloss");
            if (mediaType == nullptr)
                ADD_FAILURE() << "no paper type to choose";
            else
                EXPECT_TRUE(ChooseItem(*mediaType, "Gloss"));
            BridgeWindowDriver::PressLabelled("OK")(window);
        },
        "bridge-1.0-mixed-media");
    ok.Start();
    int32_t result = 0;
    const wchar_t* changes = nullptr;
    EXPECT_EQ(api.openUI10(nullptr, session, nullptr, JobWideMixedMedia, &result, &changes), 0);
    EXPECT_TRUE(ok.HasActed());
    EXPECT_TRUE(ok.SavedScreenshot());
    EXPECT_EQ(result, Accepted);
    ASSERT_NE(changes, nullptr);
    const std::string text = Utf8Of(changes);
    // The job-wide definition covers every page from the first on.
    EXPECT_NE(text.find("<KeyValue key=\"RangeNum0\" value=\"1-\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<KeyValue key=\"RangeProp0_0\" value=\"MediaType:Gloss\"/>"),
              std::string::npos)
        << text;
    EXPECT_EQ(api.endSession10(nullptr, session), 0);
}

} // namespace
