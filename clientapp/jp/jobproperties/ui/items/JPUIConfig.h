#pragma once

#include "UIConfig.h"

#include "JPUIState.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/dynarray.h>

#include <cstdint>
#include <vector>

// The per-user UI state of one UI session: where the main window and the dialogs stood, list
// columns, the mixed-media list's filters, the paper-catalog columns, which headers were open,
// the basic panel's keys, and the run-time flags panels and items read while they are built.
// The persisted part travels as an ordered key/value list that the model reads from and writes
// to uiconfig.xml; keys the state does not know are kept in place. Its users read and write the
// fields directly. Owned by the UI session; GUI thread only.
class JPUIConfig : public UIConfig, public JPUIState
{
public:
    JPUIConfig();

    // JPUIState
    void InitSettings() override;
    void SetUIConfig(const std::vector<KeyValue>& pairs) override;
    void GetUIConfig(std::vector<KeyValue>& pairs) const override;
    void SetConstraintColour(const wxColour& colour) override;
    int32_t GetSummaryGroupWidth() const override { return m_nSummaryHeaderWidth; }
    void SetWindowInfo(const wxPoint& position, const wxSize& size, bool jobOverview,
                       int32_t panel) override;

    // Takes one stored pair: into its field, appended to its list, or kept as it is.
    void SetValueFromKey(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value);
    // The text of a single-valued field; false, value untouched, for any other key.
    bool GetValueFromKey(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value) const;

    // Through the session's model; a file that cannot be read or written changes nothing.
    void LoadUIConfig(long session, const CStdStr<wchar_t>& file);
    void SaveUIConfig(long session, const CStdStr<wchar_t>& file) const;

    // Open states of headers. Asking for an unknown header registers it: closed, but open for
    // a key beginning "Summary". Updating an unregistered header changes nothing.
    bool GetSubHeaderStatus(const CStdStr<wchar_t>& key);
    void UpdateSubHeaderStatus(const CStdStr<wchar_t>& key, bool open);
    // The same for the summary view's header "Summary" + key.
    bool GetSummaryHeaderStatus(const CStdStr<wchar_t>& key);
    void UpdateSummaryHeaderStatus(const CStdStr<wchar_t>& key, bool open);

    // Paper-catalog columns, each entry the shown flag, the width, ",", the key, ",", the sort
    // flag: "1120,MediaType,0".
    void AddPCHeaderInfo(const CStdStr<wchar_t>& key, int32_t width, bool shown, bool sort);
    // The first entry of the key; nothing changes when there is none, or when it is empty.
    void GetPCHeaderInfo(const CStdStr<wchar_t>& key, int32_t& width, bool& shown,
                         bool& sort) const;
    void GetPCHeaderKeys(std::vector<CStdStr<wchar_t>>& keys) const;
    // The key of the first sort column; empty when none is.
    CStdStr<wchar_t> GetPCSortHeaderKey() const;

    // The booklet maker's start-page key, through the toolkit's translation catalog.
    static CStdStr<wchar_t> BookletStartPageKey();

    bool m_bSimpleUI = false;
    int32_t m_nFrameX = 60;
    int32_t m_nFrameY = 60;
    int32_t m_nFrameWidth = 622;
    int32_t m_nFrameHeight = 668;
    bool m_bMMShowAll = true;
    bool m_bMMShowCovers = false;
    bool m_bMMShowPageRanges = false;
    bool m_bMMShowBlankPages = false;
    bool m_bMMShowTabs = false;
    int32_t m_nMMListWidth = -1; // kept in the file only when the file holds it
    int32_t m_nMMCoverDlgX = -1;
    int32_t m_nMMCoverDlgY = -1;
    int32_t m_nMMPageRangeDlgX = -1;
    int32_t m_nMMPageRangeDlgY = -1;
    int32_t m_nMMBlankDlgX = -1;
    int32_t m_nMMBlankDlgY = -1;
    int32_t m_nMMTabDlgX = -1;
    int32_t m_nMMTabDlgY = -1;
    int32_t m_nPCDlgX = -1;
    int32_t m_nPCDlgY = -1;
    int32_t m_nPCDlgWidth = 700;
    int32_t m_nPCDlgHeight = 460;
    int32_t m_nBMDlgX = -1;
    int32_t m_nBMDlgY = -1;
    int32_t m_nActivePanel = 0;
    bool m_bPanelTitles = true;
    bool m_bOptionIcons = true;  // panels switch it off while they build items without icons
    bool m_bNamesBeside = false; // on while boxed groups are built
    bool m_bJobOverview = true;
    int32_t m_nMMTabPageWidth = 70;
    int32_t m_nMMTabTextWidth = 160;
    int32_t m_nMMTabTextAttrWidth = -1;
    bool m_bDisabledTips = false;
    bool m_bUnknownFrame = false;
    int32_t m_nBMStartPage = 0;
    int32_t m_nSummaryHeaderWidth = -1;
    bool m_bMMProperties = false;
    bool m_bMultiJobSelected = false; // the window works on several jobs; not stored
    bool m_bSummaryPopupEdit = false; // the details list's in-place editor is open; not stored
    std::vector<KeyValue> m_keyList; // fixed keys, unknown stored keys, header states, in order
    wxArrayInt m_arrMMHeaderWidths;
    std::vector<CStdStr<wchar_t>> m_vecPCHeaders;
    int32_t m_nPCSortOrder = 0;
    std::vector<CStdStr<wchar_t>> m_vecBasicKeys;
    std::vector<CStdStr<wchar_t>> m_vecBookletCoverSizes;
    CStdStr<wchar_t> m_strCustomPageSize;

private:
    // The key's integer field, or null.
    int32_t* IntegerField(const CStdStr<wchar_t>& key);
    bool* FlagField(const CStdStr<wchar_t>& key);
    const int32_t* IntegerField(const CStdStr<wchar_t>& key) const;
    const bool* FlagField(const CStdStr<wchar_t>& key) const;
    // The key's group of integers and its format, or false.
    bool IntegerGroup(const CStdStr<wchar_t>& key, std::vector<int32_t*>& fields);
    bool IntegerGroup(const CStdStr<wchar_t>& key, std::vector<const int32_t*>& fields) const;
    // Appends to the key's list; false for a key that names no list.
    bool AppendToList(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value);
    KeyValue* FindHeader(const CStdStr<wchar_t>& key);
};

// The UI state of a UI session; null when the session has none (headless).
JPUIConfig* GetJPUIConfig(long session);
