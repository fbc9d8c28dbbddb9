#pragma once

#include <wx/bookctrl.h>

// The page-changed and page-changing notices of a CNNotebook: the new page as selection, the
// previous page as old selection, allowed unless a handler vetoes. They go to the notebook's
// own handlers first and up to its parents like command events.
class CNNotebookEvent : public wxBookCtrlEvent
{
public:
    CNNotebookEvent(wxEventType type = wxEVT_NULL, int id = 0, int selection = wxNOT_FOUND,
                    int oldSelection = wxNOT_FOUND)
        : wxBookCtrlEvent(type, id, selection, oldSelection)
    {}

    wxEvent* Clone() const override { return new CNNotebookEvent(*this); }
};

// Sent before the page switches, so the window can switch its own panels first.
wxDECLARE_EVENT(CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGED, CNNotebookEvent);
// Sent next; a veto keeps the old page shown.
wxDECLARE_EVENT(CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGING, CNNotebookEvent);
