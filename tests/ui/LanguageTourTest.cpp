// A tour of the job-properties window in the shipped languages: every page of the window and
// every dialog it opens, each saved as test-artifacts/LanguageTourTest/<language>-<window>.png
// and checked for a text the catalogs lack, a stray "&" where no mnemonic is taken and a button
// that shows the toolkit's own label in place of the module's. Dialogs the window runs modally
// are caught on their way in (a modal-dialog hook), shown without their modal loop, looked at
// and answered with Cancel; message boxes run for real, so that the toolkit makes their
// buttons, which must show the module's labels. The module takes each language as it takes its
// server's (JPCtrlData::InitLanguage), and the texts of the toolkit's catalog "jp" (the
// watermark switches, the printer panel's yes and no, the printout's page line) and the
// calendar's names and title are checked against the catalog. The test's process runs with the
// desktop in French (LC_ALL, tests/ui/CMakeLists.txt), so a text in the desktop's language shows
// as the wrong one.
#include "JobWindow.h"
#include "LayoutCheck.h"

#include "Screenshot.h"
#include "ShownLabels.h"
#include "StringTables.h"

#include "PaperCatalogs.h"

#include "BmDlgBookletMaker.h"
#include "CNCalendarCtrl.h"
#include "CNDateTime.h"
#include "CNNotebook.h"
#include "CNTextArrow.h"
#include "DlgPresetName.h"
#include "JPAboutControls.h"
#include "JPDlgConstraintFactory.h"
#include "JPDlgMMTab.h"
#include "JPDlgPresets.h"
#include "JPGroupContainer.h"
#include "JPGroupControlBase.h"
#include "JPGroupPanel.h"
#include "JPJobMediaDialogs.h"
#include "JPLayoutControls.h"
#include "JPPanelHeader.h"
#include "JPPresets.h"
#include "JPResourceManager.h"
#include "JPStampingControls.h"
#include "JPUIMixedMedia.h"
#include "JPWMPreview.h"
#include "ReportPrinter.h"

#include "HostList.h"
#include "JPCtrlData.h"
#include "JPServer.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/control.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
// Needs its base class from <wx/msgdlg.h> first.
#include <wx/generic/msgdlgg.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

struct TourLanguage
{
    wxLanguage language;
    const char* name;    // of the screenshots
    const char* catalog; // folder of its "jp" catalog; empty for English
    const char* locale;  // the server's locale code that asks for it
};

const TourLanguage TourLanguages[] = {
    {wxLANGUAGE_ENGLISH, "english", "", "en"},
    {wxLANGUAGE_GERMAN, "german", "de", "de"},
    {wxLANGUAGE_FRENCH, "french", "fr", "fr"},
    {wxLANGUAGE_JAPANESE, "japanese", "ja", "ja"},
    {wxLANGUAGE_RUSSIAN, "russian", "ru", "ru"},
    {wxLANGUAGE_CHINESE_SIMPLIFIED, "chinese", "zh_CN", "zh_CN"},
    {wxLANGUAGE_CHINESE_TRADITIONAL, "chinese-traditional", "zh_TW", "zh_TW"},
    {wxLANGUAGE_DANISH, "danish", "da", "da"},
    {wxLANGUAGE_DUTCH, "dutch", "nl", "nl"},
    {wxLANGUAGE_FINNISH, "finnish", "fi", "fi"},
    {wxLANGUAGE_ITALIAN, "italian", "it", "it"},
    {wxLANGUAGE_NORWEGIAN_BOKMAL, "norwegian", "nb", "no"},
    {wxLANGUAGE_PORTUGUESE_BRAZILIAN, "portuguese", "pt_BR", "pt"},
    {wxLANGUAGE_SPANISH, "spanish", "es", "es"},
    {wxLANGUAGE_SWEDISH, "swedish", "sv", "sv"},
};

// Texts the window passes through the translation that the catalogs do not hold, on purpose:
// those a description file gives (none on this tour: the window translates a file's group and
// sub-group names, which the catalogs hold), and the option key the blank-sheet dialog's page
// field takes as its name, which no one sees: the field shows no name.
const std::set<wxString> UntranslatedTexts = {"PageRange"};

// The translations of a language's catalog (po/<catalog>.po), without their mnemonics. The
// window's own groups get translated names, which their panels pass through the translation
// once more: a text that already is a translation is none the catalog lacks.
std::set<wxString> CatalogTranslations(const std::string& catalog)
{
    std::set<wxString> translations;
    std::ifstream po(FixturesDir() + "/../../po/" + catalog + ".po");
    const std::string prefix = "msgstr \"";
    for (std::string line; std::getline(po, line);) {
        if (line.rfind(prefix, 0) != 0 || line.size() <= prefix.size() + 1)
            continue;
        const wxString text = wxString::FromUTF8(line.substr(prefix.size(), line.size() -
                                                                             prefix.size() - 1));
        translations.insert(text);
        translations.insert(WithoutMnemonic(text));
    }
    return translations;
}

// The language's translation of an English text, as its catalog (po/<catalog>.po) gives it; the
// text itself for English.
wxString CatalogText(const std::string& catalog, const std::string& english)
{
    if (catalog.empty())
        return wxString::FromUTF8(english);
    std::ifstream po(FixturesDir() + "/../../po/" + catalog + ".po");
    const std::string msgid = "msgid \"" + english + "\"";
    const std::string prefix = "msgstr \"";
    for (std::string line; std::getline(po, line);) {
        if (line != msgid || !std::getline(po, line) || line.rfind(prefix, 0) != 0)
            continue;
        return wxString::FromUTF8(line.substr(prefix.size(), line.size() - prefix.size() - 1));
    }
    return "(" + catalog + " lacks \"" + english + "\")";
}

// The module's language for the life of the object, decided as the module decides it: the
// first UI session of a control data over a server in the language's locale sets it
// (JPCtrlData::InitLanguage): the language table and the toolkit's catalog "jp" (the option
// model's "Yes" and "No"), both the process's. The tour's windows are those of the module's own
// control data, whose language its first window fixed.
class ModuleLanguage
{
public:
    explicit ModuleLanguage(const TourLanguage& language)
        : m_host(ServingDocument(ServerDocument(
              {UIFixture("job-window.ppd")},
              wxString(language.locale).ToStdWstring())))
    {
        const int32_t handle = m_control.AddServer(m_host.Table());
        m_control.GetServerData(handle);
        JPServer& server = *m_control.GetServer(handle);
        server.WaitUntilLoaded();
        server.AddJob(0, &HostList{{L"ID", L"1"}, {L"title", L"Job"}, {L"status", L"held"}},
                      nullptr);
        const int32_t id = m_control.CreateUISession(handle, 1);
        if (id == kJPNoSession)
            return;
        m_control.BeginUISession(id, nullptr, /*prepareModel=*/false);
        m_control.DeleteUISession(id);
    }

    bool IsLoaded(const TourLanguage& language) const
    {
        if (m_control.GetLanguage() == wxLANGUAGE_DEFAULT || wxGetLocale() == nullptr)
            return false;
        return *language.catalog == '\0' ||
               (UILanguageManager::HasStringTable() && wxGetLocale()->IsLoaded("jp"));
    }

private:
    FakeHost m_host; // outlives the control data's server session
    JPCtrlData m_control;
};

// Whether a text shown as it is (a title, a choice item, a tooltip, a list cell, a label's text
// after its mnemonic is taken) holds an "&" that stands before a character: a mnemonic mark.
bool HasStrayMark(const wxString& text)
{
    for (size_t at = text.find('&'); at != wxString::npos; at = text.find('&', at + 1)) {
        if (at + 1 < text.length() && !wxIsspace(text[at + 1]))
            return true;
    }
    return false;
}

// Every text the window and its children show, as shown: (where, text).
void ShownTexts(wxWindow& window, std::vector<std::pair<wxString, wxString>>& texts)
{
    const wxString where = window.GetClassInfo()->GetClassName();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(&window))
        texts.emplace_back(where + " title", top->GetTitle());
    if (window.GetToolTip() != nullptr)
        texts.emplace_back(where + " tooltip", window.GetToolTipText());
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(&window)) {
        for (unsigned int i = 0; i < items->GetCount(); ++i)
            texts.emplace_back(where + " item", items->GetString(i));
    } else if (auto* list = dynamic_cast<wxListCtrl*>(&window); list && list->InReportView()) {
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            wxListItem header;
            header.SetMask(wxLIST_MASK_TEXT);
            if (list->GetColumn(column, header))
                texts.emplace_back(where + " column", header.GetText());
            for (long row = 0; row < list->GetItemCount(); ++row)
                texts.emplace_back(where + " cell", list->GetItemText(row, column));
        }
    } else if (auto* control = dynamic_cast<wxControl*>(&window)) {
        texts.emplace_back(where + " label", control->GetLabelText());
    }
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsTopLevel())
            ShownTexts(*child, texts);
    }
}

void CollectButtons(wxWindow& window, std::vector<wxButton*>& buttons)
{
    if (auto* button = dynamic_cast<wxButton*>(&window))
        buttons.push_back(button);
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsTopLevel())
            CollectButtons(*child, buttons);
    }
}

// The button of the window whose label is `label`; null when none.
wxButton* ButtonLabelled(wxWindow& window, const wxString& label)
{
    std::vector<wxButton*> buttons;
    CollectButtons(window, buttons);
    for (wxButton* button : buttons) {
        if (button->GetLabel() == label)
            return button;
    }
    return nullptr;
}

// Writes what the area of the screen shows, as SaveScreenshot does, compressed less: the tour
// writes a few hundred pictures.
bool SaveShot(const wxRect& area, const std::string& name)
{
    wxImage shown = CaptureScreen(area);
    if (!shown.IsOk())
        return false;
    shown.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
    return WritePng(shown, ArtifactPath(name));
}

bool SaveShot(wxWindow& window, const std::string& name)
{
    window.Refresh();
    window.Update();
    return SaveShot(window.GetScreenRect(), name);
}

// Keeps what the window would print.
class CapturingPrinter : public ReportPrinter
{
public:
    bool Print(const wxString&, const wxString& footer) override
    {
        printedFooter = footer;
        return true;
    }
    wxString printedFooter;
};

class LanguageTour;

// The session a tour window opens: the server's device and its jobs, the window's scope.
struct TourSession
{
    std::wstring device;
    JPUIScope scope = 1;
    std::wstring controlScope = L"KRD";
    std::vector<HostJob> jobs = A4Jobs();
    std::function<void(FakeHost::Scenario&)> host = {}; // changes the host's scenario
    std::function<void(JPUISession&)> session = {};     // changes the session before the window

    // Three jobs on A4 paper, which the server's defaults leave out.
    static std::vector<HostJob> A4Jobs()
    {
        std::vector<HostJob> jobs = ThreeJobs();
        for (HostJob& job : jobs)
            job.attributes.emplace_back(L"PageSize", L"A4");
        return jobs;
    }
};

// What a dialog the window runs modally does on the tour: looked at under `name` unless `steps`
// takes its pictures itself; answered with Cancel.
struct ExpectedDialog
{
    std::string name;
    std::function<void(LanguageTour&, wxDialog&)> steps = {};
};

// The first window below `top` of the class, depth first; null when there is none.
template <typename Window> const Window* FindChild(const wxWindow& top)
{
    for (const wxWindow* child : top.GetChildren()) {
        if (const auto* found = dynamic_cast<const Window*>(child))
            return found;
        if (const Window* found = FindChild<Window>(*child))
            return found;
    }
    return nullptr;
}

std::string RectText(const wxRect& rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
           std::to_string(rect.width) + "x" + std::to_string(rect.height);
}

// Whether the whole window lies in the client area of each window above it, up to its
// top-level window: nothing of it is scrolled out of sight or cut by an edge.
bool WhollyInSight(const wxWindow& window)
{
    const wxRect rect = window.GetScreenRect();
    for (const wxWindow* above = window.GetParent(); above != nullptr && !above->IsTopLevel();
         above = above->GetParent()) {
        const wxRect client(above->ClientToScreen(wxPoint(0, 0)), above->GetClientSize());
        if (!client.Contains(rect))
            return false;
    }
    return true;
}

class LanguageTour : public JobWindowTest
{
public:
    // Saves the window's picture and checks what it shows.
    void Look(wxWindow& window, const std::string& name)
    {
        const std::string shot = std::string(m_language->name) + "-" + name;
        SCOPED_TRACE(shot);
        EXPECT_TRUE(SaveShot(window, shot));
        std::vector<std::pair<wxString, wxString>> texts;
        ShownTexts(window, texts);
        for (const auto& [where, text] : texts)
            EXPECT_FALSE(HasStrayMark(text)) << where << ": \"" << text << "\"";
        std::vector<wxButton*> buttons;
        CollectButtons(window, buttons);
        for (const wxButton* button : buttons) {
            // The toolkit's own label (a stock one) would be in the desktop's language.
            EXPECT_EQ(ShownButtonText(*button).utf8_string(),
                      wxControl::RemoveMnemonics(button->GetLabel()).utf8_string())
                << "button " << button->GetId();
        }
        ExpectNoMissingTexts(shot);
        for (const std::string& fault : LayoutFaults(window))
            ADD_FAILURE() << fault;
    }

    // Clicks the window's button labelled `label`; the dialog it opens is looked at as `dialog`
    // says.
    void Click(wxWindow& window, const wxString& label, ExpectedDialog dialog)
    {
        wxButton* button = ButtonLabelled(window, label);
        ASSERT_NE(button, nullptr) << "no button \"" << label << "\"";
        m_expected = std::move(dialog);
        m_dialogs = 0;
        ClickButton(window, button->GetId());
        EXPECT_EQ(m_dialogs, 1) << "\"" << label << "\" opened no dialog";
        m_expected.reset();
    }

    // Clicks the window's button with the id, as Click does.
    void ClickId(wxWindow& window, int id, ExpectedDialog dialog)
    {
        m_expected = std::move(dialog);
        m_dialogs = 0;
        ClickButton(window, id);
        EXPECT_EQ(m_dialogs, 1) << "button " << id << " opened no dialog";
        m_expected.reset();
    }

    // Picks the entry of the choice as the user does.
    void Pick(wxChoice& choice, int index, ExpectedDialog dialog)
    {
        m_expected = std::move(dialog);
        m_dialogs = 0;
        choice.SetSelection(index);
        wxCommandEvent picked(wxEVT_CHOICE, choice.GetId());
        picked.SetEventObject(&choice);
        picked.SetInt(index);
        choice.GetEventHandler()->ProcessEvent(picked);
        EXPECT_EQ(m_dialogs, 1) << "entry " << index << " opened no dialog";
        m_expected.reset();
    }

    // Chooses the option's value in its control as the user does.
    void Choose(JPUIBase& control, const wxString& value, ExpectedDialog dialog)
    {
        m_expected = std::move(dialog);
        m_dialogs = 0;
        control.SetUISelection(value);
        wxCommandEvent chosen(wxEVT_CHOICE, control.GetUIId());
        chosen.SetEventObject(control.GetUIHandle());
        control.GetUIHandle()->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_EQ(m_dialogs, 1) << "\"" << value << "\" opened no dialog";
        m_expected.reset();
    }

    // Drops the date field's calendar down; it is looked at as `dialog` says.
    void DropDown(CNDateTime& field, ExpectedDialog dialog)
    {
        m_expected = std::move(dialog);
        m_dialogs = 0;
        field.m_pDateText->ShowDropDown(true);
        EXPECT_EQ(m_dialogs, 1) << "the date field dropped no calendar down";
        m_expected.reset();
    }

    // Runs `act`, which shows one message box; the box runs for real and is looked at as `name`
    // (LookAtMessageBox).
    void MeetMessageBox(const std::string& name, const std::function<void()>& act)
    {
        m_boxName = name;
        m_boxes = 0;
        act();
        EXPECT_EQ(m_boxes, 1) << "no message box \"" << name << "\"";
        m_boxName.clear();
    }

    // Shows the dialog without its modal loop and looks at it.
    void LookAtShown(wxDialog& dialog, const std::string& name)
    {
        dialog.Show();
        PumpEvents();
        Look(dialog, name);
        dialog.Hide();
    }

    const TourLanguage& Language() const { return *m_language; }
    long Id() const { return m_id; }

    // The job window of a new UI session, shown without its modal loop, in the tour's language.
    JPFrame& OpenWindow(const TourSession& tour)
    {
        TearDown();
        SetUp();
        Begin(tour.jobs, tour.controlScope, tour.device, tour.host);
        JPUIInfo info{};
        std::strcpy(info.szCaption, "Job Properties");
        EXPECT_EQ(JP1_1BeginUISession(Handle(), &info, tour.scope, &m_id), 0u);
        JPUISession& session = *GetControlData(m_id);
        if (tour.session)
            tour.session(session);
        UIResourceManager::SetUIFontInfo(m_language->language); // as the session does
        session.GetUIManager().CreateUIs(m_id, &info, nullptr, m_language->language);
        auto* frame = dynamic_cast<JPFrame*>(session.GetUIManager().GetFrame());
        EXPECT_NE(frame, nullptr);
        frame->SetSize(0, 0, 720, 720);
        frame->Show();
        PumpEvents();
        return *frame;
    }

    JPUISession& Session() const { return JobWindowTest::Session(); }

protected:
    void RunTour(const TourLanguage& language);

private:
    // Catches the dialogs the window runs modally, while the tour runs.
    class DialogHook : public wxModalDialogHook
    {
    public:
        explicit DialogHook(LanguageTour& tour) : m_tour(tour) { Register(); }
        ~DialogHook() override { Unregister(); }

    private:
        int Enter(wxDialog* dialog) override { return m_tour.EnterDialog(*dialog); }
        void Exit(wxDialog*) override {}
        LanguageTour& m_tour;
    };

    int EnterDialog(wxDialog& window)
    {
        wxDialog* dialog = &window;
        if (auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog)) {
            if (IsMessageBoxEnteredAgain(*box))
                return wxID_NONE;
            ExpectNoMissingTexts(std::string(m_language->name) + " message box");
            ++m_boxes;
            if (m_boxName.empty())
                ADD_FAILURE() << "a message box nobody expected: " << box->GetMessage();
            return RunMessageBoxForReal(
                *box, [this](wxGenericMessageDialog& shown) { LookAtMessageBox(shown); });
        }
        ++m_dialogs;
        if (!m_expected) {
            ADD_FAILURE() << "a dialog nobody expected: " << dialog->GetTitle();
            return wxID_CANCEL;
        }
        dialog->Show();
        PumpEvents();
        if (m_expected->steps)
            m_expected->steps(*this, *dialog);
        else
            Look(*dialog, m_expected->name);
        dialog->Hide();
        return wxID_CANCEL;
    }

    // Saves the running box's picture, checks that each of its buttons shows the module's label
    // (GTK's own is in the desktop's language) and answers it with Cancel, No or its OK alone.
    void LookAtMessageBox(wxGenericMessageDialog& box)
    {
        const std::string shot = std::string(m_language->name) + "-message-box-" + m_boxName;
        SCOPED_TRACE(shot);
        EXPECT_TRUE(SaveShot(MessageBoxScreenRect(box), shot));
        const long style = box.GetMessageDialogStyle();
        std::map<int, std::string> labels;
        if ((style & wxYES_NO) != 0)
            labels = {{wxID_YES, "&Yes"}, {wxID_NO, "&No"}};
        else
            labels = {{wxID_OK, "&OK"}};
        if ((style & wxCANCEL) != 0)
            labels[wxID_CANCEL] = "&Cancel";
        std::map<int, std::string> expected;
        for (const auto& [id, english] : labels) {
            expected[id] =
                wxControl::RemoveMnemonics(CatalogText(m_language->catalog, english)).utf8_string();
        }
        EXPECT_EQ(ShownMessageBoxButtons(box), expected);
        const int answer = (style & wxCANCEL) != 0   ? wxID_CANCEL
                           : (style & wxYES_NO) != 0 ? wxID_NO
                                                     : wxID_OK;
        AnswerMessageBox(box, answer);
    }

    void ExpectNoMissingTexts(const std::string& where)
    {
        for (const wxString& text : UILanguageManager::TakeMissingTexts()) {
            if (UntranslatedTexts.count(text) == 0 && m_translations.count(text) == 0)
                ADD_FAILURE() << where << ": no catalog translates \"" << text << "\"";
        }
    }

    const TourLanguage* m_language = nullptr;
    std::set<wxString> m_translations; // of the language's catalog
    std::optional<ExpectedDialog> m_expected;
    int m_dialogs = 0;
    std::string m_boxName; // of the message box the tour expects; empty when it expects none
    int m_boxes = 0;
    // The module's dialogs, installed as the module installs them.
    JPDlgConstraintFactory m_constraintDialogs;
    JPJobMediaDialogs m_mediaDialogs;
};

// The windows of the tour, each with the function that opens it and looks at what it shows.
struct TourWindow
{
    const char* name;
    void (*open)(LanguageTour& tour);
};

// Opens every closed sub-group of the group's panel, as a click on its header does, so that
// the page's picture shows what the sub-groups hold.
void OpenSubGroups(JPFrame& frame, const std::wstring& group)
{
    JPGroupContainer* panels = frame.GetGroupContainer();
    const int index = panels != nullptr ? panels->GetGroupIndex(CStdStr<wchar_t>(group)) : -1;
    if (index < 0)
        return;
    JPGroupControlBase* controls =
        panels->GetGroupPanels().at(static_cast<std::size_t>(index))->GetControlContainer();
    if (controls == nullptr)
        return;
    for (JPUIContainer* subGroup : controls->GetSubGroups()) {
        if (subGroup->IsOpen())
            continue;
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(subGroup->GetSubHeader());
        controls->GetEventHandler()->ProcessEvent(up);
    }
    PumpEvents();
}

JPFrame& ShowPage(JPFrame& frame, const wchar_t* group)
{
    frame.SelectGroupPanel(CStdStr<wchar_t>(group));
    PumpEvents();
    OpenSubGroups(frame, group);
    return frame;
}

// The save preset dialog and its message boxes: a name it refuses and a name it asks about.
void SavePresetDialog(LanguageTour& tour, wxDialog& window)
{
    auto& dialog = dynamic_cast<DlgPresetName&>(window);
    tour.Look(dialog, "save-preset-dialog");
    dialog.GetCombo()->SetValue("");
    tour.MeetMessageBox("invalid-preset-name",
                        [&dialog] { ClickButton(dialog, DlgPresetName::IdSave); });
    dialog.GetCombo()->SetValue("Annual report A4");
    tour.MeetMessageBox("replace-preset",
                        [&dialog] { ClickButton(dialog, DlgPresetName::IdSave); });
}

// The manage presets dialog and the question before a preset is deleted.
void ManagePresetsDialog(LanguageTour& tour, wxDialog& window)
{
    auto& dialog = dynamic_cast<JPDlgPresets&>(window);
    tour.Look(dialog, "manage-presets-dialog");
    ASSERT_GT(dialog.GetList()->GetCount(), 0u);
    dialog.GetList()->SetSelection(0);
    tour.MeetMessageBox("delete-preset", [&dialog] { dialog.DeletePreset(); });
}

// The date field's calendar at 24 December 2026, a Thursday: the month's and the week days'
// names in the window's language, the title in its order.
void Calendar(LanguageTour& tour, wxDialog& dialog)
{
    const auto* calendar = FindChild<CNCalendarCtrl>(dialog);
    ASSERT_NE(calendar, nullptr);
    tour.Look(dialog, "calendar");
    const std::string catalog = tour.Language().catalog;
    EXPECT_EQ(calendar->GetMonthYearNames().utf8_string(),
              wxString::Format(CatalogText(catalog, "%s %d"), CatalogText(catalog, "December"), 2026)
                  .utf8_string());
    const char* const weekDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    ASSERT_EQ(calendar->GetWeekDayNames().size(), std::size(weekDays));
    for (std::size_t day = 0; day < std::size(weekDays); ++day) {
        EXPECT_EQ(calendar->GetWeekDayNames()[day].utf8_string(),
                  CatalogText(catalog, weekDays[day]).utf8_string());
    }
}

// Every page of the job window over a device with every feature group, the Customize Basic
// dialog of its basic panel, the dialogs of its preset chooser with their message boxes, the
// calendar of its date field and the page line of its printout.
void JobWindowPages(LanguageTour& tour)
{
    TourSession session{UIFixture("feature-panels.ppd")};
    session.session = [](JPUISession& ui) {
        ASSERT_EQ(ui.GetControlInfo()->CreateJobTemplateFromSettings(
                      L"Annual report A4", {{L"TimeStamp", L"1700000000"}, {L"*PageSize", L"A4"}},
                      {}, TemplatePreset),
                  0);
    };
    JPFrame& frame = tour.OpenWindow(session);
    CNNotebook* pages = frame.GetNotebook();
    ASSERT_NE(pages, nullptr);
    std::vector<KeyValue> groups;
    frame.GetUIGroups(groups);
    for (size_t page = 0; page < pages->GetPageCount(); ++page) {
        frame.SelectGroupPanel(static_cast<int>(page));
        const std::wstring key = page < groups.size() ? groups[page].key : L"page";
        OpenSubGroups(frame, key);
        tour.Look(frame, "job-window-" + wxString(key).ToStdString());
    }
    ShowPage(frame, L"FPBasic");
    tour.Click(frame, Tr("C&ustomize") + "...", {"customize-basic-dialog"});
    ASSERT_NE(frame.GetPresets(), nullptr);
    wxChoice& presets = *frame.GetPresets()->m_choice;
    tour.Pick(presets, 0, {"save-preset-dialog", SavePresetDialog});
    tour.Pick(presets, 1, {"manage-presets-dialog", ManagePresetsDialog});

    auto* field = const_cast<CNDateTime*>(FindChild<CNDateTime>(ShowPage(frame, L"FPJobInfo")));
    ASSERT_NE(field, nullptr);
    field->SetValue(wxDateTime(24, wxDateTime::Dec, 2026, 10, 0));
    tour.DropDown(*field, {"calendar", Calendar});

    auto printer = std::make_unique<CapturingPrinter>();
    const CapturingPrinter& printed = *printer;
    frame.SetReportPrinter(std::move(printer));
    frame.OnBtnPrintProperties();
    wxString pageLine = CatalogText(tour.Language().catalog, "Page %d of %d");
    pageLine.Replace("%d", "@PAGENUM@", /*replaceAll=*/false);
    pageLine.Replace("%d", "@PAGESCNT@", /*replaceAll=*/false);
    EXPECT_NE(printed.printedFooter.find(pageLine), wxString::npos)
        << "no page line \"" << pageLine.utf8_string() << "\" in the printout's footer "
        << printed.printedFooter.utf8_string();
}

// The driver window's own pages (the printer and what the module is) and its stamping panel
// with the watermark dialog.
void DriverWindow(LanguageTour& tour)
{
    JPFrame& frame = tour.OpenWindow({UIFixture("watermark-color.ppd"), 3, L"Driver"});
    for (const wchar_t* group : {L"FPPrinterStatus", L"FPAbout"})
        tour.Look(ShowPage(frame, group), "driver-window-" + wxString(group).ToStdString());
    // The texts of the toolkit's catalog "jp": the printer panel's yes and no, the watermark
    // switches' options.
    const std::string catalog = tour.Language().catalog;
    EXPECT_EQ(JPAboutControls::ConvertServerYesNo("yes").utf8_string(),
              CatalogText(catalog, "Yes").utf8_string());
    EXPECT_EQ(JPAboutControls::ConvertServerYesNo("no").utf8_string(),
              CatalogText(catalog, "No").utf8_string());
    for (const auto& [key, english] : {std::pair{L"True", "Yes"}, std::pair{L"False", "No"}}) {
        CStdStr<wchar_t> name;
        EXPECT_EQ(tour.Session().GetControlInfo()->GetControlOptionName(
                      L"*Qn_WATERMARK_FIRSTPAGEONLY", key, name),
                  0);
        EXPECT_EQ(wxString(name).utf8_string(), CatalogText(catalog, english).utf8_string());
    }
    tour.Look(ShowPage(frame, L"FPStamping"), "stamping-panel");
    // The watermark's preview shows its whole page in the page area above the job view.
    const JPStampingControls* stamping = FindChild<JPStampingControls>(frame);
    ASSERT_NE(stamping, nullptr);
    ASSERT_NE(stamping->GetPreview(), nullptr);
    EXPECT_TRUE(WhollyInSight(*stamping->GetPreview()))
        << "preview at " << RectText(stamping->GetPreview()->GetScreenRect());
    tour.Click(frame, Tr("&New") + "...", {"watermark-dialog"});
}

void ExpertColourDialog(LanguageTour& tour)
{
    JPFrame& frame = ShowPage(tour.OpenWindow({UIFixture("tintwell-expert.ppd")}), L"FPColor");
    tour.Look(frame, "job-window-colour-panel");
    tour.Click(frame, Tr("Expert Settings") + "...", {"expert-colour-dialog"});
}

// The booklet maker's pages, each as the wizard shows it, and its advanced page.
void BookletWizard(LanguageTour& tour, wxDialog& window)
{
    auto& dialog = dynamic_cast<BmDlgBookletMaker&>(window);
    wxNotebook* notebook = dialog.GetNotebook();
    ASSERT_NE(notebook, nullptr);
    notebook->SetSelection(0); // the dialog opens on the page it was closed on
    PumpEvents();
    const int last = static_cast<int>(dialog.GetWizardPages().size()) - 1;
    int shown = -1;
    for (int step = 0; step <= last; ++step) {
        int page = -1;
        dialog.GetCurrentBasicUI(page);
        if (page == shown)
            break;
        shown = page;
        tour.Look(dialog, "booklet-wizard-page-" + std::to_string(page));
        // Next on the last page is Finish, which ends the dialog.
        if (page >= last || dialog.GetNextButton() == nullptr)
            break;
        ClickButton(dialog, dialog.GetNextButton()->GetUIId());
        PumpEvents();
    }
    ASSERT_GT(notebook->GetPageCount(), 1u);
    notebook->SetSelection(1);
    tour.Look(dialog, "booklet-maker-advanced-page");
    notebook->SetSelection(0);
}

void LayoutDialogs(LanguageTour& tour)
{
    TourSession session{UIFixture("layout-panel.ppd")};
    session.host = [](FakeHost::Scenario& scenario) {
        scenario.withDefaultsSlot = true;
        scenario.ppdDefaults = {{L"QnBookCreep", L"True"}};
    };
    session.session = [](JPUISession& ui) {
        ui.GetControlInfo()->SetControlSetting(L"*QnRIPBooklet", L"TwoUp");
    };
    JPFrame& frame = ShowPage(tour.OpenWindow(session), L"FPLayout");
    JPLayoutControls* layout = frame.GetLayoutUI();
    ASSERT_NE(layout, nullptr);
    tour.Look(frame, "job-window-layout-panel");
    tour.ClickId(*layout, layout->GetButtonUIId(0), {"booklet-maker", BookletWizard});
    auto* gangUp = dynamic_cast<wxRadioButton*>(layout->FindWindow(layout->GetRadioUIId(2)));
    ASSERT_NE(gangUp, nullptr);
    gangUp->SetValue(true);
    wxCommandEvent chosen(wxEVT_RADIOBUTTON, gangUp->GetId());
    chosen.SetEventObject(gangUp);
    chosen.SetInt(1);
    gangUp->GetEventHandler()->ProcessEvent(chosen);
    PumpEvents();
    tour.ClickId(*layout, layout->GetButtonUIId(1), {"gang-up-dialog"});
}

// The media page's mixed-media control and paper choosers, and the dialogs they open.
void MediaDialogs(LanguageTour& tour)
{
    TourSession session{UIFixture("mixed-media-dialogs.ppd")};
    session.jobs = {{L"401", L"Brochure", {{L"PageSize", L"A4"}}}};
    session.host = [](FakeHost::Scenario& host) {
        host.serverData.insert(host.serverData.rfind(L"</SDMData>"),
                               paper_catalogs::CatalogData());
        host.features = {{L"PRODUCTION1_TABS", std::nullopt}};
        host.fonts = {{L"Times", {L"10", L"12"}}, {L"Arial", {L"8", L"10", L"12"}}};
    };
    session.session = [](JPUISession& ui) {
        ui.GetControlInfo()->SetControlSetting(L"*QnMMInUse", L"True");
    };
    JPFrame& frame = ShowPage(tour.OpenWindow(session), L"FPMedia");
    tour.Look(frame, "job-window-media-panel");
    tour.Click(frame, Tr("Define Cover") + "...", {"mixed-media-cover-dialog"});
    tour.Click(frame, Tr("New Page Range") + "...", {"mixed-media-page-range-dialog"});
    tour.Click(frame, Tr("New Insert") + "...", {"mixed-media-blank-dialog"});
    // The device offers no tabs beside the other definitions: the tab dialog is made as the
    // control makes it.
    JPUIMixedMedia* owner = frame.GetMixedMediaUI();
    ASSERT_NE(owner, nullptr);
    JPDlgMMTab tabs(tour.Id(), &frame, owner,
                    tour.Session().GetResources().GetTabPresetsFileName());
    tour.LookAtShown(tabs, "mixed-media-tab-dialog");
    tour.Click(frame, Tr("Select") + "...", {"paper-catalog-dialog"});
    tour.Click(frame, Tr("Custom") + "...", {"custom-page-size-dialog"});
}

void ConstraintDialog(LanguageTour& tour)
{
    TourSession session{UIFixture("job-dialogs.ppd")};
    session.jobs = {{L"101", L"Heavy report", {{L"MediaType", L"Heavyweight"}}}};
    JPFrame& frame = tour.OpenWindow(session);
    JPUIBase* duplex = PanelControl(frame, L"*Duplex");
    ASSERT_NE(duplex, nullptr);
    frame.SelectGroupPanel(duplex);
    PumpEvents();
    tour.Choose(*duplex, "Short Edge", {"constraint-dialog"});
}

void TabPreview(LanguageTour& tour)
{
    TourSession session{UIFixture("tab-preview.ppd")};
    session.jobs = {{L"101", L"Annual report", {}}};
    session.host = [](FakeHost::Scenario& scenario) {
        scenario.previewPages = 3;
        for (int page = 0; page < 3; ++page)
            scenario.previewImages[page] = FakeHost::Scenario::PreviewPage{};
    };
    JPFrame& frame = tour.OpenWindow(session);
    tour.ClickId(frame, JPFrame::IdPreview, {"tab-preview-dialog"});
}

const TourWindow TourWindows[] = {
    {"job window", JobWindowPages},
    {"driver window", DriverWindow},
    {"expert colour dialog", ExpertColourDialog},
    {"booklet maker and gang-up dialogs", LayoutDialogs},
    {"media dialogs", MediaDialogs},
    {"constraint dialog", ConstraintDialog},
    {"tab preview dialog", TabPreview},
};

} // namespace

void LanguageTour::RunTour(const TourLanguage& language)
{
    m_language = &language;
    m_translations = CatalogTranslations(language.catalog);
    const DialogHook hook(*this);
    const ModuleLanguage module(language);
    ASSERT_TRUE(module.IsLoaded(language));
    (void)UILanguageManager::TakeMissingTexts();
    for (const TourWindow& window : TourWindows) {
        SCOPED_TRACE(window.name);
        window.open(*this);
    }
}

TEST_F(LanguageTour, EveryWindowInEveryShippedLanguage)
{
    for (const TourLanguage& language : TourLanguages) {
        SCOPED_TRACE(language.name);
        RunTour(language);
    }
}
