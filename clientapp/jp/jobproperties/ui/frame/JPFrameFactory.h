#pragma once

#include "JPUIWindow.h"

class JPFrame;
class wxWindow;

// Makes every UI session's window a JPFrame, titled with the host's caption and set to the
// session's language, while it is installed; with no started toolkit it makes none, so the
// runtime stays headless. The module installs one for its life; tests install their own.
class JPFrameFactory : public JPUIWindowFactory
{
public:
    JPFrameFactory();
    ~JPFrameFactory() override;

    JPFrameFactory(const JPFrameFactory&) = delete;
    JPFrameFactory& operator=(const JPFrameFactory&) = delete;

    // `hostWindow` is the parent the UI manager found (a wxWindow), or null.
    std::unique_ptr<JPUIWindow> CreateFrame(int32_t sessionID, const JPUIInfo* info,
                                            void* hostWindow, wxLanguage language) override;

protected:
    // The window of a session; a derived factory may make a derived window.
    virtual std::unique_ptr<JPFrame> NewFrame(int32_t sessionID, wxWindow* parent);
};
