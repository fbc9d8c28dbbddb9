/*
 * Disables the popup items that conflict with the current choices. For each drawn popup slot it
 * finds the PPD's control by keyword, then walks that control's items and sets the matching popup
 * items by index.
 */
#include "UI_PopupControl.h"

#include "CustomizePaneController.h"
#include "PPDXControls.h"
#include "PPDXPopupControl.h"
#include "QuarnPPD.h"
#include "QuickAccessPopup.h"
#include "pane/CalderFeaturesPDE.h"

void UI_PopupControl::checkPopupConstraints(int32_t count)
{
    if (m_customPane == nullptr)
        return;
    PPDXControls* controls = m_customPane->Pane().PPD().GetControls();
    if (controls == nullptr)
        return;
    m_customPane->ForEachDrawn(QuickAccessKind::Popup, count,
                               [this, controls](int32_t, const CustomizePaneController::SlotView& view,
                                                const std::string& keyword) {
                                   m_PPDPopup = controls->FindPopup(keyword.c_str(), /*exact=*/true);
                                   m_currentPopupButton = static_cast<QuickAccessPopup*>(view.control);
                                   ValidateMenuItems();
                               });
}

void UI_PopupControl::ValidateMenuItems()
{
    if (m_PPDPopup == nullptr || m_currentPopupButton == nullptr)
        return;
    QuarnPPD& ppd = m_customPane->Pane().PPD();
    // Items are matched by position alone, so the popup must list them in the PPD's order: if only
    // the second of three conflicts, index 1 is disabled.
    int32_t index = 0;
    for (_PopupItem* item = m_PPDPopup->FirstItem(); item != nullptr;
         item = m_PPDPopup->NextItem(), ++index)
        SetPopupItemEnabledAtIndex(!ppd.IsKVConstrained(m_PPDPopup->Keyword(), item->keyword),
                                   index);
}

void UI_PopupControl::SetPopupItemEnabledAtIndex(bool enabled, int32_t index)
{
    // The selection is untouched: a selected item stays selected when disabled.
    if (m_currentPopupButton != nullptr)
        m_currentPopupButton->SetItemEnabled(index, enabled);
}
