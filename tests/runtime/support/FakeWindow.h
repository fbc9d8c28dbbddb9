#pragma once

#include "JPUIWindow.h"

#include <functional>
#include <string>
#include <vector>

// A job-properties window for the runtime's tests: no display, and what the user does is a
// script. While installed, every UI session gets one; the factory remembers what the windows
// were asked.
class FakeWindowFactory : public JPUIWindowFactory
{
public:
    // What the user does while the window is up; its result is the window's end command.
    // `printed` marks the window as ended by Print.
    struct User
    {
        std::function<int32_t(int32_t sessionID, bool& printed)> onShow;
        bool acceptsResolutions = false; // the constraint dialog's answer
    };

    explicit FakeWindowFactory(User user);
    ~FakeWindowFactory() override;

    FakeWindowFactory(const FakeWindowFactory&) = delete;
    FakeWindowFactory& operator=(const FakeWindowFactory&) = delete;

    std::unique_ptr<JPUIWindow> CreateFrame(int32_t sessionID, const JPUIInfo* info,
                                            void* hostWindow, wxLanguage language) override;

    // "CreateUI 0", "ShowModal", "OpenConstraintDlg", "ExitUI", "Destroyed", ... in order.
    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    friend class FakeWindow;
    User m_user;
    std::vector<std::string> m_calls;
};
