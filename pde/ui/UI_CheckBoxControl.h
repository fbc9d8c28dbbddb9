#pragma once

#include <cstdint>

class CustomizePaneController;
class PPDXBooleanControl;
class wxCheckBox;
class wxStaticBitmap;

// Greys the grid's check boxes (and their icons) whose other state would conflict with the
// current choices. Re-records each box's state in the model first, so the constraint engine
// tests against what the grid shows. A short-lived worker like UI_PopupControl; main thread.
class UI_CheckBoxControl
{
public:
    void setcustomPane(CustomizePaneController* pane) { m_customPane = pane; }

    // Refreshes every drawn check box of slots 0 to count - 1.
    void checkCheckBoxConstraints(int32_t count);
    // Refreshes the current check box.
    void processBooleanCommand();

private:
    PPDXBooleanControl* m_PPDBoolean = nullptr;       // not owned: the PPD's
    wxCheckBox* m_currentBooleanButton = nullptr;     // not owned: the grid's
    CustomizePaneController* m_customPane = nullptr;  // not owned
    wxStaticBitmap* m_controlImageView = nullptr;     // not owned: the grid's
};
