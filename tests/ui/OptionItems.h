#pragma once

// Option items over a UI session of the harness, for the tests of the option item, the
// option-bound control and their builders: a control whose widget is a text field, a window that
// records what items ask of it, and a fixture that opens a session on the option-items device.
#include "GuiTest.h"
#include "ModuleUISession.h"

#include "JPFrameServices.h"
#include "JPUIBaseControl.h"
#include "JPUIConfig.h"
#include "JPUIConfigFactory.h"

#include "JPUIManager.h"
#include "JPUISession.h"
#include "JPUIWindow.h"
#include "QnControlInfo.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

// An option control that shows the value's display name in a text field (window id m_nUIId).
class TextOptionControl : public JPUIBaseControl
{
public:
    TextOptionControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style = 0)
        : JPUIBaseControl(session, parent, key, style)
    {
        Build();
    }
    TextOptionControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                      const CStdStr<wchar_t>& name, int style)
        : JPUIBaseControl(session, parent, key, name, style)
    {
        Build();
    }

    using UIBase::GetUISelection;
    using UIBase::SetUISelection;
    void SetUISelection(const wxString& text) override { m_field->ChangeValue(text); }
    void GetUISelection(wxString& text) const override { text = m_field->GetValue(); }
    void UpdateButton() override { ++m_buttonUpdates; }
    int GetUIType() const override { return m_type; }

    wxTextCtrl* Field() const { return m_field; }
    // As the item's own write does around its widgets.
    void SetUpdating(bool updating) { m_bUpdating = updating; }

    int m_buttonUpdates = 0; // refreshes after a change (UpdateControlSetting)
    int m_type = 0;          // the control type it answers

private:
    void Build()
    {
        m_field = new wxTextCtrl(this, m_nUIId, wxEmptyString);
        AddControl(m_field, 2);
        GetSizer()->SetSizeHints(this);
    }

    wxTextCtrl* m_field = nullptr;
};

// The main window as items see it: records every call, in order, as text; the display text of
// a value is the value itself.
class RecordingWindow : public JPUIWindow, public JPFrameServices
{
public:
    explicit RecordingWindow(std::vector<std::string>& calls) : m_calls(calls) {}

    // JPUIWindow
    int32_t CreateUI(JP_UI_TYPE) override { return CommandOK; }
    int32_t ShowModal() override { return CommandCancel; }
    bool IsPrinted() const override { return false; }
    void ExitUI() override {}
    bool OpenConstraintDlg() override { return false; }
    void GetUIGroupControlKeys(const CStdStr<wchar_t>&, std::vector<CStdStr<wchar_t>>&) override {}
    void UpdateUIFromControl(const CStdStr<wchar_t>& key) override
    {
        Record("Refresh " + Narrow(key));
    }
    void EnableControlUI(const CStdStr<wchar_t>& key) override { Record("Enable " + Narrow(key)); }
    void UpdateJobOverviewSetting(const KeyValue& setting) override
    {
        Record("Overview " + Narrow(setting.key) + "=" + Narrow(setting.value));
    }
    bool GetPageRangeOffers(bool&, bool&) override { return false; }
    void AddSummaryUpdateKey(const CStdStr<wchar_t>& key) override
    {
        Record("Summary " + Narrow(key));
    }
    void PreviewJob(const CStdStr<wchar_t>& job) override { Record("Preview " + Narrow(job)); }

    // JPFrameServices
    void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source) override
    {
        Record("Update " + Narrow(key) + (source != nullptr ? " but the source" : " everywhere"));
    }
    void SettingChanged() override { Record("SettingChanged"); }
    int32_t GetMixedMediaValueName(long, const CStdStr<wchar_t>&, const CStdStr<wchar_t>& value,
                                   CStdStr<wchar_t>& text) override
    {
        text = value;
        return 0;
    }
    JPUIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>&) override { return nullptr; }
    void SelectGroupPanel(wxWindow*) override {}
    void SortPaperCatalogItems() override { Record("SortPaperCatalogItems"); }
    void UpdateUIOptions(const CStdStr<wchar_t>& key,
                         const std::vector<CStdStr<wchar_t>>& options) override
    {
        Record("Options " + Narrow(key) + " " + std::to_string(options.size()));
    }

private:
    static std::string Narrow(const std::wstring& text)
    {
        return std::string(text.begin(), text.end());
    }
    void Record(std::string call) { m_calls.push_back(std::move(call)); }

    std::vector<std::string>& m_calls;
};

class RecordingWindowFactory : public JPUIWindowFactory
{
public:
    RecordingWindowFactory() { SetJPUIWindowFactory(this); }
    ~RecordingWindowFactory() override { SetJPUIWindowFactory(nullptr); }

    std::unique_ptr<JPUIWindow> CreateFrame(int32_t, const JPUIInfo*, void*, wxLanguage) override
    {
        return std::make_unique<RecordingWindow>(m_calls);
    }

    std::vector<std::string> m_calls;
};

// A session on tests/fixtures/ui/option-items.ppd with the UI layer's UI state and, unless asked
// otherwise, a recording window.
class OptionItemTest : public GuiTest
{
protected:
    // The session's index. UI type by scope: 1 gives 0, 3 gives 1, 5 gives 2, 4 gives 3, 6 gives
    // 5, 2 gives 7.
    long Open(JPUIScope scope, int jobs = 0, const std::wstring& controlScope = L"KRD",
              bool withWindow = true)
    {
        m_session.reset();
        m_session = std::make_unique<ModuleUISession>(
            std::vector<std::wstring>{UIFixture("option-items.ppd")}, scope, controlScope, jobs);
        if (withWindow)
            Session().GetUIManager().CreateUIs(m_session->Id(), nullptr, nullptr,
                                               wxLANGUAGE_ENGLISH);
        m_windows.m_calls.clear();
        return m_session->Id();
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        m_session.reset();
    }

    JPUISession& Session() const { return m_session->Session(); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }
    JPUIConfig& Config() const { return *GetJPUIConfig(m_session->Id()); }
    std::vector<std::string>& Calls() { return m_windows.m_calls; }
    CStdStr<wchar_t> Current(const std::wstring& key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }

private:
    JPUIConfigFactory m_states;
    RecordingWindowFactory m_windows;
    std::unique_ptr<ModuleUISession> m_session;
};
