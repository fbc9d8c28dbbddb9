/*
 * Adds only the job number; all behaviour comes from JPDlgPopup.
 */
#include "JPDlgPopupSummary.h"

JPDlgPopupSummary::JPDlgPopupSummary(wxWindow* parent) : JPDlgPopup(parent) {}
