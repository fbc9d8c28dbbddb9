#pragma once

#include "FolderInEnvironment.h"
#include "ModuleUISession.h"

#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A module UI session, with its data folder of its own, over one description file and one held
// job, for the page geometry tests. Their default file is tests/fixtures/ui/job-pages.ppd.
class JobPagesSession
{
public:
    explicit JobPagesSession(const std::wstring& device = UIFixture("job-pages.ppd"),
                             JPUIScope scope = 1)
        : m_session({device}, scope, L"KRD", 1)
    {}

    long Id() const { return m_session.Id(); }
    QnControlInfo& Model() const { return *m_session.Session().GetControlInfo(); }

    // Sets the current settings as the window would.
    void Set(const std::vector<KeyValue>& settings) const
    {
        for (const KeyValue& setting : settings)
            ASSERT_EQ(Model().SetControlCurrentSetting(setting.key, setting.value), kModelResultOk)
                << testing::PrintToString(std::wstring(setting.key + L" " + setting.value));
    }

private:
    FolderInEnvironment m_preferences{"XDG_CONFIG_HOME"};
    ModuleUISession m_session;
};
