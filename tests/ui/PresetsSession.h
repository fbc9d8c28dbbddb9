/*
 * Gives a test a live model and, by default, a window over it, held together in one object.
 * PresetsSession puts a folder of its own in the environment, registers the window factory, opens
 * the module session and then asks the UI manager for its windows; the factory builds a window on
 * the model behind the session's index. Tests add presets through that model and read the names
 * back from it.
 */
#pragma once

// A module UI session on tests/fixtures/ui/presets.ppd, with its data folder of its own, and a
// stand-in main window whose display texts are the model's names. The mixed-media control's
// names are "MM " and the key; it has no value names. Headless: nothing here needs a display.
#include "FolderInEnvironment.h"
#include "ModuleUISession.h"

#include "QuietWindow.h"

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

class PresetsWindow : public QuietWindow
{
public:
    // Keeps a reference, so the model must outlive the window.
    explicit PresetsWindow(QnControlInfo& model) : m_model(model) {}

    int32_t GetMixedMediaValueName(long, const CStdStr<wchar_t>&, const CStdStr<wchar_t>&,
                                   CStdStr<wchar_t>& text) override
    {
        text.clear();
        return kModelResultFailed;
    }
    int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                             const CStdStr<wchar_t>& value,
                                             CStdStr<wchar_t>& text, int32_t job) override
    {
        // A negative result means the model gave no name for this option; the raw value is shown
        // instead, so the call still reports success.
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
    // Registration lasts as long as the object. The destructor sets null and does not restore an
    // earlier factory, so the lifetimes of two factories must not overlap.
    PresetsWindowFactory() { SetJPUIWindowFactory(this); }
    ~PresetsWindowFactory() override { SetJPUIWindowFactory(nullptr); }

    std::unique_ptr<JPUIWindow> CreateFrame(int32_t session, const JPUIInfo*, void*,
                                            wxLanguage) override
    {
        // The session's control data and model must already exist when its window is made.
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
        // A failed ASSERT_EQ returns from this function alone, which is why it is void; the
        // calling test runs on.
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
    // The order of these members matters: the folder and the factory must be in place before the
    // session opens, and they outlast it because members are destroyed in reverse.
    FolderInEnvironment m_preferences{"XDG_CONFIG_HOME"};
    PresetsWindowFactory m_windows;
    ModuleUISession m_session;
};
