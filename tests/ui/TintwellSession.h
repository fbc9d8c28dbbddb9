#pragma once

// The colour panel and the expert colour dialog over tests/fixtures/ui/tintwell-expert.ppd: a
// UI session with UI state, a recording main window, scripted constraint dialogs, and the host's
// device links and slot 24 document as a test gives them.
#include "OptionContainers.h"

#include "JPUIBase.h"
#include "TintwellExpertDlg.h"

#include "QnTintwellExpertInfo.h"

#include <wx/checkbox.h>

#include <map>
#include <optional>
#include <utility>

using DeviceLinks = std::map<std::pair<std::wstring, std::wstring>, std::wstring>;

struct TintwellSetup
{
    JPUIScope scope = 1;  // 1: UI type 0; 3: the driver window (UI type 1); 5: UI type 2
    bool server = true;   // false: the models are built for no named server
    std::optional<DeviceLinks> links = DeviceLinks{}; // none: every pair has a link
    std::wstring tintwellDocument;                    // slot 24
};

inline TintwellSetup SetupOf(JPUIScope scope, bool server = true)
{
    TintwellSetup setup;
    setup.scope = scope;
    setup.server = server;
    return setup;
}

// Keys of the colour options of the fixture.
inline const wchar_t* const Simulation = L"*QnSimulation";
inline const wchar_t* const SimSpeed = L"*QnSimSpeed";
inline const wchar_t* const PaperSim = L"*QnPaperSim";
inline const wchar_t* const OutProfile = L"*QnOutProfile";
inline const wchar_t* const RGBSource = L"*QnRGBOverride";
inline const wchar_t* const SpotColors = L"*QnSpotColors";
inline const wchar_t* const PureBlack = L"*QnPureBlack";
inline const wchar_t* const Overprint = L"*QnBlkOverprint";

class TintwellTest : public GuiTest
{
protected:
    long Open(const TintwellSetup& setup = {})
    {
        m_session.reset();
        m_session = std::make_unique<ModuleUISession>(
            std::vector<std::wstring>{UIFixture("tintwell-expert.ppd")}, setup.scope,
            setup.scope == 3 ? L"Driver" : L"KRD", 1, false,
            std::map<int32_t, FakeHost::Scenario::PreviewPage>{},
            std::map<std::wstring, std::optional<std::wstring>>{}, std::wstring{},
            [&](FakeHost::Scenario& scenario) {
                if (!setup.server)
                    Replace(scenario.serverData, L"server=\"srv\"", L"server=\"\"");
                scenario.deviceLinks = setup.links;
                scenario.tintwellDocument = setup.tintwellDocument;
            });
        Session().GetUIManager().CreateUIs(m_session->Id(), nullptr, nullptr, wxLANGUAGE_ENGLISH);
        m_window.m_calls.clear();
        return m_session->Id();
    }
    void TearDown() override
    {
        m_window.m_containers.clear();
        GuiTest::TearDown();
        m_session.reset();
    }

    JPUISession& Session() const { return m_session->Session(); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }
    QnTintwellExpertInfo* Expert() const { return Model().GetTintwellExpertInfo(); }
    FakeHost& Host() { return m_session->Host(); }
    std::vector<std::string>& Calls() { return m_window.m_calls; }
    long Id() const { return m_session->Id(); }
    CStdStr<wchar_t> Current(const std::wstring& key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }
    void Set(const std::wstring& key, const std::wstring& value)
    {
        ASSERT_GE(Model().SetControlSetting(key, value), 0) << "setting up " << value;
    }

    static JPUIBase* ItemOf(TintwellExpertDlg& dialog, const wchar_t* key)
    {
        return dynamic_cast<JPUIBase*>(dialog.GetUIBaseFromKeyword(key, 0));
    }
    // The user picks the option's display name (a drop-down list) or ticks the box (a check
    // box): the widget changes, then its event reaches the dialog.
    static void Choose(TintwellExpertDlg& dialog, const wchar_t* key, const wxString& name)
    {
        JPUIBase* item = ItemOf(dialog, key);
        ASSERT_NE(item, nullptr) << "no item of " << key;
        wxEventType type = wxEVT_CHOICE;
        if (auto* box = dynamic_cast<wxCheckBox*>(item->GetUIHandle())) {
            box->SetValue(name == "On");
            type = wxEVT_CHECKBOX;
        } else {
            item->SetUISelection(name);
        }
        wxCommandEvent event(type, item->GetUIId());
        event.SetEventObject(item->GetUIHandle());
        dialog.GetEventHandler()->ProcessEvent(event);
    }
    static wxString Shown(TintwellExpertDlg& dialog, const wchar_t* key)
    {
        wxString text;
        if (JPUIBase* item = ItemOf(dialog, key))
            item->GetUISelection(text);
        return text;
    }
    static bool IsShownItem(TintwellExpertDlg& dialog, const wchar_t* key)
    {
        JPUIBase* item = ItemOf(dialog, key);
        return item != nullptr && item->IsShown();
    }

    ScriptedConstraintDialogs m_dialogs;

private:
    static void Replace(std::wstring& text, const std::wstring& from, const std::wstring& to)
    {
        const std::size_t at = text.find(from);
        if (at != std::wstring::npos)
            text.replace(at, from.size(), to);
    }

    JPUIConfigFactory m_states;
    ContainerWindowFactory m_window;
    std::unique_ptr<ModuleUISession> m_session;
};
