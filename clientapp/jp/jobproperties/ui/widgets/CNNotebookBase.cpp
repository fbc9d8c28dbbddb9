/*
 * Estimates a book control's size from its page by fixed allowances, without measuring the tabs.
 */
#include "CNNotebookBase.h"

#include <wx/notebook.h>

wxSize CNNotebookBase::CalcSizeFromPage(const wxSize& pageSize) const
{
    if (HasFlag(wxNB_LEFT) || HasFlag(wxNB_RIGHT))
        return pageSize + wxSize(90, 10);
    return pageSize + wxSize(10, 40);
}
