#pragma once

#include "JPUIBMPaperSize.h"

// The booklet maker's tray list (the cover tray): the paper-size combo box without leading
// entries, listing only the trays the installed options allow. GUI thread only.
class JPUIBMPaperSource : public JPUIBMPaperSize
{
public:
    JPUIBMPaperSource(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    int GetUIType() const override;
    // The option's names without the trays whose input slot of the same key the installed
    // options rule out.
    void GetControlOptionNames(const CStdStr<wchar_t>& key, std::vector<CStdStr<wchar_t>>& names,
                               bool withUnknown) override;
    int GetDefaultSelection() override;             // [-1]
    CStdStr<wchar_t> GetPaperCatalogKey() override; // [none]
    int GetPaperCatalogSel() override;              // [-1]
    void UpdateCustomPageSize() override;           // [nothing]
};
