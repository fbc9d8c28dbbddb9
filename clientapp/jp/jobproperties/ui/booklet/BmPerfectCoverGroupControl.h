#pragma once

#include "BmGroupControlBase.h"

class wxStaticBoxSizer;

// The booklet maker wizard's cover media page: the spine of a perfect-bound booklet (automatic
// or a width) in the spine box, and the cover size, cover media and cover tray side by side in
// the cover media box. Which of them shows follows the booklet type and the cover input type;
// the cover tray lists only the trays the input type allows. Both boxes belong to the sizer
// tree; the spine box is null when the model has no spine controls. GUI thread only.
class BmPerfectCoverGroupControl : public BmGroupControlBase
{
public:
    BmPerfectCoverGroupControl(long session, wxWindow* parent, const CStdStr<wchar_t>& subtitle);

    // The cover tray's list without the trays the current input type rules out, then its value.
    void ResetCoverTrayItems();
    wxStaticBoxSizer* GetSpineBox() const { return m_spineBox; }

    // --- BmGroupControlBase ---

    void CreateUIs(long session) override;
    // Titles and what shows by type and input type; the controls are not read again here.
    void UpdateUIs() override;
    void SetUISettings() override;
    // Both boxes at least this wide.
    void SetMaxUIWidth(int width) override;

private:
    void PlaceControls(int first);

    // In the sizer tree; null with nothing to place (the spine's also without spine).
    wxStaticBoxSizer* m_spineBox = nullptr;
    wxStaticBoxSizer* m_coverMediaBox = nullptr;
};
