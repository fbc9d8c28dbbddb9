#pragma once

#include "JPUIBMPaperSize.h"

// The booklet maker's cover media ("*QnCoverSizePCMID", a paper catalog id; "-1" the same media
// as the body): the catalog entry, a separator, "Same as body", and once a catalog id has been
// shown, that entry's name. While the cover has media of its own, the constraints between the
// page size and the cover tray are off. GUI thread only.
class JPUIBMCoverMedia : public JPUIBMPaperSize
{
public:
    static constexpr int SameAsBodyEntry = 2;

    JPUIBMCoverMedia(long session, wxWindow* parent, const CStdStr<wchar_t>& label, int style);

    // --- JPUIBMPaperSize ---

    CStdStr<wchar_t> GetDefaultSetting() override; // ["-1"]
    int GetDefaultSelection() override;            // ["Same as body"]
    CStdStr<wchar_t> GetPaperCatalogKey() override;
    void PopulatePaperCatalog(long session, const CStdStr<wchar_t>& catalogId) override;

    // --- JPUIBase ---

    int GetUIType() const override;
    bool SetUIFromControl() override;
    // Between catalog ids and their names among the "*QnPCMID" options.
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& catalogId) const override;
    bool OptionKeyToDisplayString(const CStdStr<wchar_t>& catalogId,
                                  CStdStr<wchar_t>& text) const override;
};
