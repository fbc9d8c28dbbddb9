/*
 * Puts a JPTintwellControls into an ordinary group panel and leaves everything else to the base
 * class.
 */
#include "JPTintwellPanel.h"

#include "JPTintwellControls.h"

JPTintwellPanel::JPTintwellPanel(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupPanel(session, parent, group)
{
}

JPTintwellPanel::~JPTintwellPanel() = default;

void JPTintwellPanel::CreateControlUI(long session)
{
    SetControlUI(new JPTintwellControls(session, this, GetGroup()));
}
