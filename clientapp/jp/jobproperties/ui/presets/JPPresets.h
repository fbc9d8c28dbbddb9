#pragma once

#include "JPPresetBase.h"

// The preset chooser of the job-properties window: job presets, whose summary adds their mixed
// media after the group that carries the mixed-media control. GUI thread only.
class JPPresets : public JPPresetBase
{
public:
    JPPresets(long session, const wxString& presetsFile, bool withDefault);

    void GetMixedMediaSettings(const wxString& name, wxArrayString& lines,
                               std::map<int, wxFont>& fonts) override;
    // Appends the lines of the mixed-media item that starts at `index`; the number of entries
    // it used (at least 1).
    int GetMixedMediaSetting(const std::vector<KeyValue>& mixedMedia, std::size_t index,
                             wxArrayString& lines) const;

private:
    // A chapter's (or its subset finishing's) line: the mixed-media control's name, the value.
    wxString ChapterLine(const KeyValue& entry) const;
    // The header's name and value line of an item.
    wxString HeaderLine(const KeyValue& header) const;
    // One property's line into `lines`; the entries it used: 2 for a custom size's pair, else 1
    // (also for a key without a name, which gets no line).
    std::size_t AddPropertyLine(const std::vector<KeyValue>& mixedMedia, std::size_t index,
                                wxArrayString& lines) const;
};
