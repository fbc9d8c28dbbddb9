#pragma once

#include <wx/app.h>
#include <wx/dialog.h>

#include <chrono>

// Shows the dialog modally and ends it at its first idle; the time from `start` to that idle.
inline double RunToFirstIdle(wxDialog& dialog, std::chrono::steady_clock::time_point start)
{
    std::chrono::steady_clock::time_point idle;
    wxTheApp->CallAfter([&] {
        idle = std::chrono::steady_clock::now();
        dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    return std::chrono::duration<double>(idle - start).count();
}
