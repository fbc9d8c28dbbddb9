/*
 * Walks the drawn Boolean slots and points the members at each slot's model control, box and icon,
 * which processBooleanCommand then works on. That method tests only the icon for null, so the
 * other members must be set before it is called.
 */
#include "UI_CheckBoxControl.h"

#include "CustomizePaneController.h"
#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "QuarnPPD.h"
#include "pane/CalderFeaturesPDE.h"

#include <wx/checkbox.h>
#include <wx/statbmp.h>

void UI_CheckBoxControl::checkCheckBoxConstraints(int32_t count)
{
    if (m_customPane == nullptr)
        return;
    PPDXControls* controls = m_customPane->Pane().PPD().GetControls();
    if (controls == nullptr)
        return;
    m_customPane->ForEachDrawn(QuickAccessKind::Boolean, count,
                               [this, controls](int32_t, const CustomizePaneController::SlotView& view,
                                                const std::string& keyword) {
                                   m_PPDBoolean = controls->FindBoolean(keyword.c_str(), /*exact=*/true);
                                   m_currentBooleanButton = static_cast<wxCheckBox*>(view.control);
                                   m_controlImageView = view.icon;
                                   // A box whose keyword has no Boolean control in the PPD keeps
                                   // its state.
                                   if (m_PPDBoolean != nullptr)
                                       processBooleanCommand();
                               });
}

void UI_CheckBoxControl::processBooleanCommand()
{
    const bool on = m_currentBooleanButton->GetValue();
    m_PPDBoolean->SetValue(on);
    // The state tested is the one a click would lead to: a ticked box is greyed when "False"
    // conflicts, an unticked one when "True" does.
    const bool otherConflicts = m_customPane->Pane().PPD().IsKVConstrained(
        m_PPDBoolean->Keyword(), on ? "False" : "True");
    m_currentBooleanButton->Enable(!otherConflicts);
    if (m_controlImageView != nullptr)
        m_controlImageView->Enable(!otherConflicts);
}
