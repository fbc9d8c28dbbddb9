#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <vector>

class CNComboBox;
struct QUARNRANGE;

// The paper catalog as the catalog dialog lists it: the model's column headers and one row of
// display texts per entry (row i is the model's entry i), with two flags per entry: filtered
// (not listed) and constrained (listed in the conflict colour, not selectable outside mixed
// media). Made on the opener's stack, filled by GetUIPaperCatalogInfo, adjusted by at most one
// of the filters. Keeps no reference to the model. GUI thread only.
class JPPaperCatalog
{
public:
    JPPaperCatalog() = default;
    virtual ~JPPaperCatalog() = default;

    // One filtered flag (false) and one constrained flag (the model's answer) per row.
    void Init(long session);
    // Lists only the entries the mixed-media combo box offers; a greyed item counts as
    // constrained, an enabled one as free.
    void SetMixedMedia(long session, CNComboBox* combo);
    // Lists the entries whose page size lies in both ranges (bounds included); a range whose
    // lower bound is not below its upper bound clears every filtered flag instead.
    void SetFilters(long session, const QUARNRANGE& width, const QUARNRANGE& height);

    // A page size text ("612 792", "612.5 792") as two sizes in hundredths of a point; a text
    // without a blank has no height (`hasHeight` false).
    static void ReadPageSize(const std::wstring& text, int64_t& width, int64_t& height,
                             bool& hasHeight);

    std::vector<KeyValue> m_headers; // (column key, display name) in the model's order
    std::vector<std::vector<CStdStr<wchar_t>>> m_rows; // cells of each entry; may be short
    std::vector<bool> m_filtered;
    std::vector<bool> m_constrained;
    bool m_mixedMedia = false;
};

// Fills the view from the session's model: the headers, and the rows only when the headers
// were read; then Init in any case. The model's result (kModelResultFailed without a catalog).
int32_t GetUIPaperCatalogInfo(long session, JPPaperCatalog* catalog);
