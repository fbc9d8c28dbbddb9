#pragma once

#include "JPPresets.h"

// The preset chooser of the tab dialog: tab presets, without the default entry. The tab dialog
// applies a chosen preset itself, so ApplyPreset does nothing here. GUI thread only.
class JPTabPresets : public JPPresets
{
public:
    JPTabPresets(long session, const wxString& presetsFile);

    void ApplyPreset(const wxString& name, TMPLT_TYPE type) override;
    // The number of tabs in a set (the first entry), then the tabs as mixed-media items.
    void GetPresetSettings(const wxString& name, wxArrayString& lines,
                           std::map<int, wxFont>& fonts, TMPLT_TYPE type) override;
};
