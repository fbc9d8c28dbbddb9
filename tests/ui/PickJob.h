#pragma once

#include "CNChoice.h"

// The user picks the item of the job chooser: the selection, then its choice event.
inline void PickJob(CNChoice& chooser, int item)
{
    chooser.SetSelection(item);
    wxCommandEvent chosen(wxEVT_CHOICE, chooser.GetId());
    chosen.SetInt(item);
    chosen.SetEventObject(&chooser);
    chooser.GetEventHandler()->ProcessEvent(chosen);
}
