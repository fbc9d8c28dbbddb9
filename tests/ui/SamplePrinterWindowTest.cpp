// The job window on the bundled sample printer, samples/QuarnLX6000.ppd, served as deckrun serves
// the samples folder (SampleHost: its server data with the printer's defaults and installed
// options, the server's features; the jobs of jobs.txt with their locked keys). The printer has a
// layout page but no "*QnRIPBooklet", and no custom page size. Its layout and media pages are
// saved as test-artifacts/SamplePrinterWindowTest/sample-printer-<page>-<language>.png, the layout
// page after the keys as sample-printer-layout-long-edge-<n>-jobs.png.
#include "JobWindow.h"
#include "LayoutCheck.h"
#include "Screenshot.h"
#include "StringTables.h"
#include "TestPaths.h"
#include "UserInput.h"

#include "SampleHost.h"
#include "SampleJobs.h"

#include "CNNotebook.h"
#include "JPLayoutControls.h"
#include "JPUIPageSize.h"
#include "JPUIRadioButton.h"
#include "UILanguageManager.h"

#include <wx/radiobut.h>
#include <wx/statbox.h>

#include <algorithm>
#include <optional>

namespace {

// Of the shipped languages, those the sample printer's pages are looked at in: English, the
// longest words (German, French, Spanish), Cyrillic and the CJK scripts.
bool IsLookedAt(wxLanguage language)
{
    const wxLanguage looked[] = {
        wxLANGUAGE_ENGLISH,           wxLANGUAGE_GERMAN,  wxLANGUAGE_FRENCH,
        wxLANGUAGE_SPANISH,           wxLANGUAGE_RUSSIAN, wxLANGUAGE_JAPANESE,
        wxLANGUAGE_CHINESE_SIMPLIFIED};
    return std::find(std::begin(looked), std::end(looked), language) != std::end(looked);
}

// The first `count` jobs of the samples folder as deckrun hands them in.
std::vector<HostJob> SampleHostJobs(const SampleJobs& sample, std::size_t count)
{
    std::vector<HostJob> jobs;
    for (const SampleJobs::Pairs& pairs : sample.jobs) {
        if (jobs.size() == count)
            break;
        HostJob job;
        for (const auto& [key, value] : pairs) {
            if (key == L"ID")
                job.id = value;
            else if (key == L"title")
                job.title = value;
            else
                job.attributes.emplace_back(key, value);
        }
        jobs.push_back(job);
    }
    return jobs;
}

class SamplePrinterWindow : public JobWindowTest
{
protected:
    // The window on the sample printer with the first `jobs` jobs of jobs.txt, its texts in the
    // string table loaded.
    JPFrame& Open(std::size_t jobs, wxLanguage language = wxLANGUAGE_ENGLISH)
    {
        std::string error;
        SampleJobs sample;
        EXPECT_TRUE(sample.Load(SamplesDir() + "/jobs.txt", error)) << error;
        m_host.emplace();
        EXPECT_TRUE(m_host->Load(SamplesDir(), /*locale=*/"", error)) << error;
        BeginOn(m_host->Table(), SampleHostJobs(sample, jobs));
        std::vector<std::wstring> keys = sample.lockedKeys;
        std::vector<SDMKeyValue> locked;
        for (std::wstring& key : keys)
            locked.push_back({key.data(), const_cast<wchar_t*>(L"")});
        const SDMKeyValueList list{locked.data(), static_cast<int32_t>(locked.size())};
        JP1_1SetJobLockedKeys(Handle(), &list);
        return Build(1, {}, language);
    }

    // Each job's value of the option, in job order.
    std::vector<std::wstring> JobValues(const wchar_t* key, std::size_t jobs) const
    {
        std::vector<std::wstring> values;
        for (std::size_t job = 0; job < jobs; ++job) {
            KeyValue pair(key, L"");
            Model().GetJobControlSetting(static_cast<int32_t>(job), pair);
            values.push_back(pair.value);
        }
        return values;
    }

    // Presses Tab until the window has the focus; false when a dozen presses do not reach it.
    static bool TabTo(const wxWindow& window)
    {
        for (int presses = 0; presses < 12; ++presses) {
            if (wxWindow::FindFocus() == &window)
                return true;
            PressKey(WXK_TAB);
        }
        return wxWindow::FindFocus() == &window;
    }

    static wxRadioButton& Choice(JPLayoutControls& controls, int choice)
    {
        auto* radio =
            dynamic_cast<wxRadioButton*>(controls.FindWindow(controls.GetRadioUIId(choice)));
        EXPECT_NE(radio, nullptr);
        return *radio;
    }
    static std::vector<bool> Checked(JPLayoutControls& controls)
    {
        return {Choice(controls, 0).GetValue(), Choice(controls, 1).GetValue(),
                Choice(controls, 2).GetValue()};
    }

private:
    std::optional<SampleHost> m_host; // serves the session, which ends before it in TearDown
};

} // namespace

// Nothing can be laid out as a booklet without "*QnRIPBooklet": "Normal" is the choice, and its
// two-sided radio buttons take clicks and keys (reached from the page's tab by Tab), for one job
// and for both jobs at once.
TEST_F(SamplePrinterWindow, TheLayoutPageWithoutTheBookletOptionTakesTwoSidedByClickAndKey)
{
    for (std::size_t jobs : {1u, 2u}) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        JPFrame& frame = Open(jobs);
        ASSERT_NE(frame.GetLayoutUI(), nullptr) << "the sample server's booklet maker is 3";
        JPLayoutControls& controls = *frame.GetLayoutUI();
        frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPLayout"));
        PumpEvents();
        const auto everyJob = [jobs](const wchar_t* value) {
            return std::vector<std::wstring>(jobs, value);
        };

        EXPECT_EQ(Checked(controls), (std::vector<bool>{true, false, false}));
        for (int choice : {1, 2})
            EXPECT_FALSE(Choice(controls, choice).IsEnabled()) << choice;
        // The page (and its job view) stands for the two-sided option alone, no booklet key.
        std::vector<CStdStr<wchar_t>> keys;
        controls.GetUIControlKeys(keys, /*withSubHeaders=*/true);
        std::vector<std::string> shownKeys;
        for (const CStdStr<wchar_t>& key : keys)
            shownKeys.push_back(wxString(key).ToStdString());
        EXPECT_EQ(shownKeys, std::vector<std::string>{"*Duplex"});
        JPUIBase* duplex = PanelControl(frame, L"*Duplex");
        ASSERT_NE(duplex, nullptr);
        EXPECT_TRUE(duplex->IsEnabled());
        // "*Duplex" has no pictures: its icon's place is not shaded into an empty square.
        auto* normalBox = dynamic_cast<wxStaticBoxSizer*>(controls.GetLayoutSizer());
        ASSERT_NE(normalBox, nullptr);
        wxWindow* icon = duplex->GetUIHandle(duplex->GetIconId());
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(icon->GetBackgroundColour(),
                  JPLayoutControls::LowerIconBackground(
                      normalBox->GetStaticBox()->GetBackgroundColour()));
        wxRadioButton* off = JPUIRadioButton::GetRadioButton(duplex, duplex->GetUIId(),
                                                             duplex->GetUIIdCount(), "Off");
        ASSERT_NE(off, nullptr);

        ClickOn(*off);
        EXPECT_TRUE(off->GetValue());
        EXPECT_EQ(JobValues(L"*Duplex", jobs), everyJob(L"None"));

        // From the page's tab by the keyboard alone: "Normal" stays the choice, and the arrow
        // moves along the two-sided row.
        frame.GetNotebook()->SetFocus();
        PumpEvents();
        ASSERT_TRUE(TabTo(Choice(controls, 0)));
        PressKey(WXK_SPACE);
        EXPECT_EQ(Checked(controls), (std::vector<bool>{true, false, false}));
        ASSERT_TRUE(TabTo(*off));
        PressKey(WXK_RIGHT); // on to "Long Edge"
        EXPECT_EQ(JobValues(L"*Duplex", jobs), everyJob(L"DuplexNoTumble"));

        ClickOn(Choice(controls, 0));
        EXPECT_EQ(Checked(controls), (std::vector<bool>{true, false, false}));
        EXPECT_TRUE(duplex->IsEnabled());
        EXPECT_EQ(JobValues(L"*Duplex", jobs), everyJob(L"DuplexNoTumble"));
        EXPECT_TRUE(SaveScreenshot(frame, "sample-printer-layout-long-edge-" +
                                              std::to_string(jobs) + "-jobs"));
        TearDown();
        SetUp();
    }
}

// A custom size can only be entered within the ranges a description file gives; the sample
// printer gives none, so its page size (and the mixed-media dialogs' page sizes) offer no
// "Custom..." button, which opened a dialog that took no size ("(0.00-0.00)").
TEST_F(SamplePrinterWindow, APrinterWithoutACustomPageSizeOffersNoCustomSizeDialog)
{
    JPFrame& frame = Open(1);
    ASSERT_EQ(Model().FindQnControlFromKeyword(L"*QnCustomPageSizeWidth"), nullptr)
        << "the sample printer has no custom page size";
    auto* pageSize = dynamic_cast<JPUIPageSize*>(PanelControl(frame, L"*PageSize"));
    ASSERT_NE(pageSize, nullptr);
    const wxString custom = UILanguageManager::Localize1("Custom") + "...";
    for (const wxWindow* child : pageSize->GetChildren()) {
        if (auto* button = dynamic_cast<const wxButton*>(child)) {
            EXPECT_NE(button->GetLabel(), custom);
        }
    }
    pageSize->ShowButton(true); // as a mixed-media dialog asks: still no button
    for (const wxWindow* child : pageSize->GetChildren())
        EXPECT_EQ(dynamic_cast<const wxButton*>(child), nullptr);
}

TEST_F(SamplePrinterWindow, TheLayoutAndMediaPagesShowWholeInTheWindowsLanguages)
{
    for (const ScreenshotLanguage& shown : ShippedLanguages) {
        if (!IsLookedAt(shown.language))
            continue;
        SCOPED_TRACE(shown.name);
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        JPFrame& frame = Open(2, shown.language);
        for (const wchar_t* page : {L"FPLayout", L"FPMedia"}) {
            const std::string name = wxString(page).Mid(2).Lower().ToStdString();
            SCOPED_TRACE(name);
            frame.SelectGroupPanel(CStdStr<wchar_t>(page));
            PumpEvents();
            EXPECT_EQ(ListedLayoutFaults(frame), "");
            EXPECT_TRUE(SaveScreenshot(frame, "sample-printer-" + name + "-" + shown.name));
        }
        TearDown();
        SetUp();
    }
}
