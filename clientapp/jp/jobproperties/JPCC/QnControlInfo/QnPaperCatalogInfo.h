#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "PaperCatalogRow.h"

#include <cstdint>
#include <vector>

class QnControl;
class QnControlInfo;
class QnOption;
class QnOptionControl;

// The paper catalog of a model: the server's media entries as the options of "*QnPCMID" (option
// key = media id; "-1" stands for no entry), the constraints that make an entry unavailable while
// the option values it would apply are forbidden, or when the printer cannot take its custom
// size, and the answers the window needs about entries (option values, page size, tray, display
// rows).
//
// The server session hands in the catalog through the model's SetPCData, which stores headers
// and rows and, to rebuild, calls SetOptions and then SetConstraints. Owned by its model; filled
// on the loader thread before the model is handed to the GUI thread, used there afterwards.
class QnPaperCatalogInfo
{
public:
    explicit QnPaperCatalogInfo(QnControlInfo* model);
    virtual ~QnPaperCatalogInfo();

    QnPaperCatalogInfo(const QnPaperCatalogInfo&) = delete;
    QnPaperCatalogInfo& operator=(const QnPaperCatalogInfo&) = delete;

    // (column id, title) in display order.
    void SetHeaders(const std::vector<KeyValue>& headers) { m_headers = headers; }
    const std::vector<KeyValue>& GetHeaders() const { return m_headers; }
    void SetData(const std::vector<PaperCatalogRow>& items) { m_items = items; }
    int32_t GetNumberItems() const { return static_cast<int32_t>(m_items.size()); }
    // Whether the user re-ordered the entries since the options were last built.
    bool IsSorted() const { return m_bSorted; }

    // Index of the first entry with the media id; -1 when none.
    int32_t GetItemIndex(const std::wstring& mediaId) const;
    // The entry's media id; empty for an index outside the catalog.
    CStdStr<wchar_t> GetItemKey(int32_t index) const;
    bool IsItemInTray(const std::wstring& mediaId) const;
    // ("*QnPCName", the entry's name); the name is "-1" for "-1" and for unknown ids. 0.
    int32_t SetName(const std::wstring& mediaId, KeyValue& name) const;
    // The entry's option values with its custom size (see ConvertCustomPageSize);
    // kModelResultFailed for an unknown id.
    int32_t GetItemPPDvalues(const std::wstring& mediaId, std::vector<KeyValue>& values) const;
    // "width height": the entry's custom size, else its page size in whole points; empty when it
    // sets neither. kModelResultFailed for an unknown id.
    int32_t GetItemPageSize(const std::wstring& mediaId, CStdStr<wchar_t>& pageSize) const;
    // The first entry's option values (the media options that entries set); kModelResultFailed
    // for an empty catalog.
    int32_t GetMediaKeysRelatedToPC(std::vector<KeyValue>& values) const;
    // One row of cells per entry, one cell per header; the "Dimension" cell shows the size in
    // the user's unit.
    int32_t GetPaperCatalogDataRows(std::vector<std::vector<CStdStr<wchar_t>>>& rows) const;

    // ("-1", its name), then (media id, the "DescriptiveName" column) per entry.
    int32_t GetItems(std::vector<KeyValue>& items) const;
    // Rebuilds the options of "*QnPCMID" from the entries; the constraints that named the old
    // options go with them.
    void SetOptions();
    // Shows the entries in that order (a permutation of the entry indexes) after "-1".
    void UpdateSortItems(const std::vector<int32_t>& order);
    // Whether option `optionIndex` of "*QnPCMID" in catalog order (0 is "-1") is forbidden now.
    bool IsItemConstrained(int32_t optionIndex) const;
    // The (keyword, option key) pairs that forbid one of the entry's option values.
    void GetItemConstraintInfo(int32_t index, std::vector<KeyValue>& pairs) const;
    // The pairs that forbid one of the values, except those of controls flagged "MediaKey".
    void GetItemConstrainedControls(const std::vector<KeyValue>& values,
                                    std::vector<KeyValue>& pairs) const;
    // Each entry and the options that forbid its values forbid each other; an entry whose custom
    // size the printer cannot take forbids itself. 0.
    int32_t SetConstraints();

    // Whether the entry's "FeedDirection" column is the translated "Long Edge Feed".
    bool IsLongEdgeFeed(int32_t index) const;
    // The first column whose id is "Dimension" in any letter case.
    static bool GetPaperDimension(const std::vector<KeyValue>& columns, CStdStr<wchar_t>& text);
    // Puts the entry's "*CustomPageSize" (its dimension, long edge first when fed so) into option
    // values that select a custom size; other values are left as they are.
    void ConvertCustomPageSize(int32_t index, std::vector<KeyValue>& values) const;
    QnControl* FindQnControlFromKeyword(const std::wstring& keyword) const;

private:
    bool IsItem(int32_t index) const;
    // The option of "*QnPCMID" built for entry `index`, when the control still holds it.
    QnOption* GetItemOption(const QnOptionControl& catalog, int32_t index) const;
    // The entry's option and the (keyword, option key) pair forbid each other.
    void AddEntryConstraint(QnOptionControl& catalog, QnOption& entry, const KeyValue& pair);

    QnControlInfo* m_pModel; // not owned: the model owns this object and outlives it
    std::vector<KeyValue> m_headers;
    std::vector<PaperCatalogRow> m_items;
    // The options of "*QnPCMID" in catalog order as SetOptions made them, "-1" first. Owned by
    // the control; checked against it before use.
    std::vector<QnOption*> m_itemOptions;
    bool m_bSorted = false;
};
