#pragma once

#include "JPDlgPopup.h"

// The popup dialog of the details panel: it also names the job the edit applies to.
class JPDlgPopupSummary : public JPDlgPopup
{
public:
    explicit JPDlgPopupSummary(wxWindow* parent);

    int m_nJob = -1; // the job of the edit; -1 while nobody set one
};
