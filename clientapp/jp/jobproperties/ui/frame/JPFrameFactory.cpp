/*
 * Registers the factory on construction and clears it on destruction. In between, CreateFrame
 * checks the toolkit and the session's control data, lets the virtual NewFrame build the window,
 * then sets its title and language.
 */
#include "JPFrameFactory.h"

#include "JPFrame.h"

#include "JPCtrlData.h"
#include "StrFmt.h"

#include <wx/app.h>

#include <cstring>

JPFrameFactory::JPFrameFactory()
{
    SetJPUIWindowFactory(this);
}

JPFrameFactory::~JPFrameFactory()
{
    // Sets null rather than an earlier factory, so the lives of two factories must not overlap.
    SetJPUIWindowFactory(nullptr);
}

std::unique_ptr<JPUIWindow> JPFrameFactory::CreateFrame(int32_t sessionID, const JPUIInfo* info,
                                                        void* hostWindow, wxLanguage language)
{
    if (wxTheApp == nullptr || !wxTheApp->IsGUI() || GetControlData(sessionID) == nullptr)
        return nullptr;
    std::unique_ptr<JPFrame> frame = NewFrame(sessionID, static_cast<wxWindow*>(hostWindow));
    if (info != nullptr) {
        // A malformed caption gives an untitled window.
        const std::size_t length = strnlen(info->szCaption, sizeof info->szCaption);
        frame->SetTitle(wxString(StrFmt::string2String({info->szCaption, length})));
    }
    frame->SetLanguage(language);
    return frame;
}

std::unique_ptr<JPFrame> JPFrameFactory::NewFrame(int32_t sessionID, wxWindow* parent)
{
    return std::make_unique<JPFrame>(sessionID, parent);
}
