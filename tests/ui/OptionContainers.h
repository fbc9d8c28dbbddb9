#pragma once

// Job-option containers over a UI session of the harness, for the container's tests and its
// benchmark: a constraint dialog played from a script, a main window that records what it is
// asked and passes refreshes on to its containers as the real window passes them to its group
// panels, a fixture on the container device (tests/fixtures/ui/option-container.ppd), and a
// fixture with one shown container in the test's frame for the option controls' tests.
#include "EventPump.h"
#include "OptionItems.h"

#include "JPConstraintDialog.h"
#include "JPDlgPaperCatalog.h"
#include "JPUIContainer.h"
#include "JPUIPageRange.h"

#include <wx/frame.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

// Constraint dialogs answered from a script, one step per dialog in the order they open; a
// dialog beyond the script is cancelled and counted. An accepting step with `apply` set writes
// its resolution into the model, as the real dialog's OK does, and reports the values it
// replaced as its backup.
class ScriptedConstraintDialogs : public JPConstraintDialogFactory
{
public:
    enum Answer
    {
        OK,
        Cancel,
        ResolvedWhileBuilt, // accepted without being shown
    };
    struct Step
    {
        Answer answer = Cancel;
        std::vector<KeyValue> resolution;
        std::function<void()> whileShown; // runs inside ShowModal
    };
    struct Opened
    {
        wxString title;
        bool apply = false;
        UIContainer* attached = nullptr;
        bool shown = false;
    };

    ScriptedConstraintDialogs() { SetJPConstraintDialogFactory(this); }
    ~ScriptedConstraintDialogs() override { SetJPConstraintDialogFactory(nullptr); }

    void Then(Answer answer, std::vector<KeyValue> resolution = {},
              std::function<void()> whileShown = nullptr)
    {
        m_steps.push_back({answer, std::move(resolution), std::move(whileShown)});
    }

    std::unique_ptr<JPConstraintDialog>
    CreateConstraintDialog(long session, wxWindow*, const wxString& title, bool apply) override;

    std::deque<Step> m_steps;
    std::deque<Opened> m_opened; // stable while a dialog refers to its entry
    int m_unscripted = 0;
};

// The main window with group panels: every refresh of a key reaches each registered container.
class ContainerWindow : public RecordingWindow
{
public:
    ContainerWindow(std::vector<std::string>& calls, std::vector<JPUIContainer*>& containers,
                    long session = -1)
        : RecordingWindow(calls), m_containers(containers), m_session(session)
    {}
    // As the real window: the catalog options in the remembered order, in every container.
    void SortPaperCatalogItems() override
    {
        RecordingWindow::SortPaperCatalogItems();
        SortPaperCatalogOptions(m_session, nullptr);
        for (JPUIContainer* container : m_containers)
            container->ResetUIOptions(L"*QnPCMID");
    }
    void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source) override
    {
        RecordingWindow::UpdateUIFromControl(key, source);
        for (JPUIContainer* container : m_containers)
            container->UpdateUIFromControl(key, source);
    }
    // The runtime's refresh reaches every control of the key.
    void UpdateUIFromControl(const CStdStr<wchar_t>& key) override
    {
        RecordingWindow::UpdateUIFromControl(key);
        for (JPUIContainer* container : m_containers)
            container->UpdateUIFromControl(key, nullptr);
    }
    // The page-range control of the registered containers answers, as in the real window.
    bool GetPageRangeOffers(bool& pages, bool& sheets) override
    {
        for (JPUIContainer* container : m_containers) {
            for (int i = 0; i < container->GetUICount(); ++i) {
                if (auto* range = dynamic_cast<JPUIPageRange*>(container->GetUI(i, false))) {
                    pages = range->IsPagesEnabled();
                    sheets = range->IsSheetsEnabled();
                    return true;
                }
            }
        }
        return false;
    }
    // The first control of the key in the registered containers, as the window searches its
    // group panels.
    JPUIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>& key) override
    {
        for (JPUIContainer* container : m_containers) {
            if (JPUIBase* item = container->GetUIBaseFromKeyword(key))
                return item;
        }
        return nullptr;
    }

private:
    std::vector<JPUIContainer*>& m_containers;
    long m_session;
};

class ContainerWindowFactory : public JPUIWindowFactory
{
public:
    ContainerWindowFactory() { SetJPUIWindowFactory(this); }
    ~ContainerWindowFactory() override { SetJPUIWindowFactory(nullptr); }
    std::unique_ptr<JPUIWindow> CreateFrame(int32_t session, const JPUIInfo*, void*,
                                            wxLanguage) override
    {
        return std::make_unique<ContainerWindow>(m_calls, m_containers, session);
    }

    std::vector<std::string> m_calls;
    std::vector<JPUIContainer*> m_containers; // the window's group panels' containers
};

// A container that records the update rules it is asked to apply.
class RecordingContainer : public JPUIContainer
{
public:
    using JPUIContainer::JPUIContainer;
    void UpdateUI(UIBase* changed, bool flag) override { m_updates.emplace_back(changed, flag); }

    std::vector<std::pair<UIBase*, bool>> m_updates;
};

// A session on the container device (or another description file of tests/fixtures/ui) with UI
// state, a container window and scripted constraint dialogs; the server's control scope and
// elements of its data document (a paper catalog) may be given.
class OptionContainerTest : public GuiTest
{
protected:
    long Open(int jobs = 1, JPUIScope scope = 1,
              const std::string& fixture = "option-container.ppd",
              const std::wstring& controlScope = L"KRD", const std::wstring& serverData = {})
    {
        m_session.reset();
        m_session = std::make_unique<ModuleUISession>(
            std::vector<std::wstring>{UIFixture(fixture)}, scope, controlScope, jobs, false,
            std::map<int32_t, FakeHost::Scenario::PreviewPage>{},
            std::map<std::wstring, std::optional<std::wstring>>{}, serverData);
        Session().GetUIManager().CreateUIs(m_session->Id(), nullptr, nullptr, wxLANGUAGE_ENGLISH);
        m_window.m_calls.clear();
        m_window.m_containers.clear();
        return m_session->Id();
    }
    void TearDown() override
    {
        m_window.m_containers.clear();
        GuiTest::TearDown();
        m_session.reset();
    }

    // A shown container in the test's frame, registered with the window.
    RecordingContainer* AddContainer(long session)
    {
        auto* container = new RecordingContainer(session, &Frame());
        container->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_window.m_containers.push_back(container);
        return container;
    }
    // The control in the container, showing the model's value, laid out and drawn.
    template <typename Item> static Item* AddShown(JPUIContainer* container, Item* item)
    {
        container->AddUIBase(item, /*inDialog=*/false);
        container->GetSizer()->Add(item, 0, wxALL, 4);
        item->SetUIFromControl();
        container->Layout();
        PumpEvents();
        return item;
    }
    // A text item of the key in the container, showing the model's value.
    TextOptionControl* AddItem(JPUIContainer* container, const wchar_t* key, int type = 1)
    {
        auto* item = new TextOptionControl(container->GetSession(), container, key);
        item->m_type = type;
        container->AddUIBase(item, /*inDialog=*/false);
        container->GetSizer()->Add(item, wxSizerFlags().Expand());
        item->SetUIFromControl();
        return item;
    }
    // The item's field as the user leaves it: the text, then its event.
    static void Type(TextOptionControl* item, const wxString& text)
    {
        item->Field()->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT, item->Field()->GetId());
        event.SetEventObject(item->Field());
        item->Field()->GetEventHandler()->ProcessEvent(event);
    }

    JPUISession& Session() const { return m_session->Session(); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }
    JPUIConfig& Config() const { return *GetJPUIConfig(m_session->Id()); }
    std::vector<std::string>& Calls() { return m_window.m_calls; }
    CStdStr<wchar_t> Current(const std::wstring& key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }
    CStdStr<wchar_t> JobValue(int32_t job, const std::wstring& key) const
    {
        KeyValue pair(key, L"");
        Model().GetJobControlSetting(job, pair);
        return pair.value;
    }

    ScriptedConstraintDialogs m_dialogs;

private:
    JPUIConfigFactory m_states;
    ContainerWindowFactory m_window;
    std::unique_ptr<ModuleUISession> m_session;
};

// One shown container in the test's frame over a session of a description file of
// tests/fixtures/ui (the server's features may be given), registered with a recording main
// window; controls are added to it as a feature panel adds them.
class ShownContainerTest : public GuiTest
{
protected:
    // The session's index; scope 4 allows the unknown value, scope 3 gives UI type 1, scope 2
    // UI type 7 (see OptionItems.h).
    long OpenOn(const std::string& fixture, int jobs, JPUIScope scope,
                const std::map<std::wstring, std::optional<std::wstring>>& features = {},
                const std::wstring& serverData = {})
    {
        // The controls of an earlier session must not outlive it.
        if (m_container != nullptr)
            m_container->Destroy();
        m_container = nullptr;
        m_window.m_containers.clear();
        m_session.reset();
        m_session = std::make_unique<ModuleUISession>(
            std::vector<std::wstring>{UIFixture(fixture)}, scope, L"KRD", jobs,
            /*processedJobs=*/false, std::map<int32_t, FakeHost::Scenario::PreviewPage>{},
            features, serverData);
        Session().GetUIManager().CreateUIs(m_session->Id(), nullptr, nullptr, wxLANGUAGE_ENGLISH);
        m_window.m_calls.clear();
        m_container = new RecordingContainer(m_session->Id(), &Frame());
        m_container->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_container->SetSize(Frame().GetClientSize());
        m_window.m_containers.push_back(m_container);
        return m_session->Id();
    }
    void TearDown() override
    {
        m_window.m_containers.clear();
        GuiTest::TearDown();
        m_container = nullptr; // destroyed with the frame
        m_session.reset();
    }

    // A control built in the container, added as the window's panels add theirs, showing the
    // model's value.
    template <typename Control, typename... Args> Control* Add(Args&&... args)
    {
        auto* control =
            new Control(m_container->GetSession(), m_container, std::forward<Args>(args)...);
        m_container->AddUIBase(control, /*inDialog=*/false);
        m_container->GetSizer()->Add(control, wxSizerFlags().Border(wxALL, 4));
        m_container->Layout();
        control->SetUIFromControl();
        PumpEvents();
        return control;
    }

    // The field's text replaced as a paste would replace it: the field's own events run.
    static void Type(wxTextCtrl* field, const wxString& text) { field->SetValue(text); }
    // The focus leaves the control for `next` (null: for no window).
    static void LeaveFor(wxWindow* control, wxWindow* next)
    {
        wxFocusEvent left(wxEVT_KILL_FOCUS, control->GetId());
        left.SetEventObject(control);
        left.SetWindow(next);
        control->GetEventHandler()->ProcessEvent(left);
    }

    JPUISession& Session() const { return m_session->Session(); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }
    JPUIConfig& Config() const { return *GetJPUIConfig(m_session->Id()); }
    std::vector<std::string>& Calls() { return m_window.m_calls; }
    RecordingContainer* Container() const { return m_container; }
    CStdStr<wchar_t> Current(const std::wstring& key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }

    ScriptedConstraintDialogs m_dialogs;

private:
    JPUIConfigFactory m_states;
    ContainerWindowFactory m_window;
    std::unique_ptr<ModuleUISession> m_session;
    RecordingContainer* m_container = nullptr; // a child of the frame
};
