/*
 * Puts the booklet-aware container into the layout group's panel and extends the base's button
 * handling.
 */
#include "JPLayoutPanel.h"

#include "JPLayoutControls.h"

JPLayoutPanel::JPLayoutPanel(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupPanel(session, parent, group)
{
}

JPLayoutPanel::~JPLayoutPanel() = default;

JPLayoutControls* JPLayoutPanel::GetLayoutUI()
{
    return dynamic_cast<JPLayoutControls*>(GetControlContainer());
}

void JPLayoutPanel::CreateControlUI(long session)
{
    SetControlUI(new JPLayoutControls(session, this, GetGroup()));
}

bool JPLayoutPanel::OnButtonCommand(const wxString& label)
{
    // The base acts first; a label it does not handle leaves the booklet memories alone.
    if (!JPGroupPanel::OnButtonCommand(label))
        return false;
    if (JPLayoutControls* controls = GetLayoutUI())
        controls->ForgetBookletSettings();
    return true;
}
