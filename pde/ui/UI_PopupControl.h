#pragma once

#include <cstdint>

class CustomizePaneController;
class PPDXPopupControl;
class QuickAccessPopup;

// Greys the items of the grid's popups whose choice would conflict with the current choices
// (QuarnPPD::IsKVConstrained); every other item is enabled. A short-lived worker: the grid
// makes one, hands it itself and runs the refresh. Main thread only.
class UI_PopupControl
{
public:
    void setcustomPane(CustomizePaneController* pane) { m_customPane = pane; }
    void setPopupButton(QuickAccessPopup* button) { m_currentPopupButton = button; }
    void setPopupControl(PPDXPopupControl* popup) { m_PPDPopup = popup; }

    // Refreshes every drawn popup of slots 0 to count - 1.
    void checkPopupConstraints(int32_t count);
    // Refreshes the items of the current popup.
    void ValidateMenuItems();
    void SetPopupItemEnabledAtIndex(bool enabled, int32_t index);

private:
    PPDXPopupControl* m_PPDPopup = nullptr;            // not owned: the PPD's
    QuickAccessPopup* m_currentPopupButton = nullptr;  // not owned: the grid's
    CustomizePaneController* m_customPane = nullptr;   // not owned
};
