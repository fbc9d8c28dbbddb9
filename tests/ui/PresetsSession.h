#pragma once

// A module UI session on tests/fixtures/ui/presets.ppd, with its data folder of its own, and a
// stand-in main window whose display texts are the model's names. The mixed-media control's
// names are "MM " and the key; it has no value names. Headless: nothing here needs a display.
#include "FolderInEnvironment.h"
#include "ModuleUISession.h"

#include "JPFrameServices.h"

#include "JPCtrlData.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JPUIWindow.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class PresetsWindow : public JPUIWindow, public JPFrameServices
{
public:
    explicit PresetsWindow(QnControlInfo& model) : m_model(model) {}

    // JPUIWindow
    int32_t CreateUI(JP_UI_TYPE) override { return CommandOK; }
    int32_t ShowModal() override { return CommandCancel; }
    bool IsPrinted() const override { return false; }
    void ExitUI() override {}
    bool OpenConstraintDlg() override { return false; }
    void GetUIGroupControlKeys(const CStdStr<wchar_t>&, std::vector<CStdStr<wchar_t>>&) override {}
    void UpdateUIFromControl(const CStdStr<wchar_t>&) override {}
    void EnableControlUI(const CStdStr<wchar_t>&) override {}
    void UpdateJobOverviewSetting(const KeyValue&) override {}
    bool GetPageRangeOffers(bool&, bool&) override { return false; }
    void AddSummaryUpdateKey(const CStdStr<wchar_t>&) override {}
    void PreviewJob(const CStdStr<wchar_t>&) override {}

    // JPFrameServices
    void UpdateUIFromControl(const CStdStr<wchar_t>&, wxWindow*) override {}
    void SettingChanged() override {}
    int32_t GetMixedMediaValueName(long, const CStdStr<wchar_t>&, const CStdStr<wchar_t>&,
                                   CStdStr<wchar_t>& text) override
    {
        text.clear();
        return kModelResultFailed;
    }
    JPUIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>&) override { return nullptr; }
    void SelectGroupPanel(wxWindow*) override {}
    int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                             const CStdStr<wchar_t>& value,
                                             CStdStr<wchar_t>& text, int32_t job) override
    {
        if (m_model.GetControlOptionNameFromKey(key, value, text, job) < 0)
            text = value;
        return kModelResultOk;
    }
    int32_t GetControlUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) override
    {
        return m_model.KeyToDisplayString(key, name);
    }
    bool GetMixedMediaUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) override
    {
        name = L"MM " + key;
        return true;
    }

private:
    QnControlInfo& m_model;
};

class PresetsWindowFactory : public JPUIWindowFactory
{
public:
    PresetsWindowFactory() { SetJPUIWindowFactory(this); }
    ~PresetsWindowFactory() override { SetJPUIWindowFactory(nullptr); }

    std::unique_ptr<JPUIWindow> CreateFrame(int32_t session, const JPUIInfo*, void*,
                                            wxLanguage) override
    {
        return std::make_unique<PresetsWindow>(*GetControlData(session)->GetControlInfo());
    }
};

class PresetsSession
{
public:
    explicit PresetsSession(JPUIScope scope = 1, bool withWindow = true)
        : m_session({UIFixture("presets.ppd")}, scope, L"KRD", 1)
    {
        if (withWindow)
            m_session.Session().GetUIManager().CreateUIs(Id(), nullptr, nullptr,
                                                          wxLANGUAGE_ENGLISH);
    }

    long Id() const { return m_session.Id(); }
    JPUISession& Session() const { return m_session.Session(); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }

    // A preset of exactly these settings and mixed media, time stamp first.
    void AddPreset(const std::wstring& name, std::vector<KeyValue> settings,
                   const std::vector<KeyValue>& mixedMedia = {},
                   const std::wstring& timeStamp = L"1700000000") const
    {
        settings.insert(settings.begin(), KeyValue(L"TimeStamp", timeStamp));
        ASSERT_EQ(Model().CreateJobTemplateFromSettings(name, settings, mixedMedia,
                                                        TemplatePreset),
                  kModelResultOk);
    }
    std::vector<std::wstring> Names() const
    {
        std::vector<CStdStr<wchar_t>> names;
        Model().GetJobTemplates(names, TemplatePreset);
        return {names.begin(), names.end()};
    }

private:
    FolderInEnvironment m_preferences{"XDG_CONFIG_HOME"};
    PresetsWindowFactory m_windows;
    ModuleUISession m_session;
};
