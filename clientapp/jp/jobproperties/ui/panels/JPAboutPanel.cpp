/*
 * Puts a JPAboutControls page for the panel's own group into the base group panel, with no
 * overview and no header buttons.
 */
#include "JPAboutPanel.h"

#include "JPAboutControls.h"

JPAboutPanel::JPAboutPanel(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupPanel(session, parent, group)
{}

JPAboutPanel::~JPAboutPanel() = default;

bool JPAboutPanel::GetShowOverview() const
{
    return false;
}

void JPAboutPanel::AddButtons(JP_UI_TYPE) {}

void JPAboutPanel::CreateControlUI(long session)
{
    SetControlUI(new JPAboutControls(session, this, GetGroup()));
}
