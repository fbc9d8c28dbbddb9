#pragma once

#include "QnGroup.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QnControl;

// The group store of one model: it owns every control of the model in a map ordered by keyword
// and sorts the controls into groups (feature panels) and sub-groups (boxes inside a panel). With
// its conversion flag set, the groups and controls of older description files are moved onto the
// standard panels as they arrive.
//
// Lookups by group key take the first group with that key; keys compare exactly. Out lists are
// appended to, never cleared. One thread at a time uses it.
class QnGroupControl
{
public:
    explicit QnGroupControl(bool convert);
    virtual ~QnGroupControl();

    QnGroupControl(const QnGroupControl&) = delete;
    QnGroupControl& operator=(const QnGroupControl&) = delete;

    // Groups.
    int32_t GetGroup(const std::wstring& groupKey) const;
    int32_t AddGroup(const KeyValue& keyAndName, bool atFront);
    int32_t CreateGroup(const KeyValue& keyAndName, bool atFront);
    // A window-only group by its icon id (2500, 2509, 2514 or 2515); any other id fails.
    int32_t CreateUIGroup(int32_t iconId, const CStdStr<wchar_t>& displayName, bool atFront);
    void InitGroup(const std::wstring& groupKey, int32_t iconId, signed char hotKey);
    int32_t SetGroupName(const std::wstring& groupKey, const CStdStr<wchar_t>& displayName);
    // Deletes the group's controls, then the group.
    void RemoveGroup(const std::wstring& groupKey);
    int32_t GetGroupIconId(const std::wstring& groupKey, int32_t& iconId) const;
    signed char GetGroupHotKey(const std::wstring& groupKey) const;
    // (key, name) of the groups in panel order: window-only groups on request, others unless
    // hidden.
    void GetGroups(std::vector<KeyValue>& groups, bool withUIGroups) const;
    // Every group in panel order, hidden or not.
    const std::vector<QnGroup>& GetGroupList() const { return m_groups; }

    // Sub-groups.
    int32_t CreateSubGroup(const std::wstring& groupKey, const KeyValue& keyAndName,
                           const CStdStr<wchar_t>& boxFlags);
    // Moves the listed controls into the group and a new sub-group of it.
    int32_t AddSubGroup(const std::wstring& groupKey, const KeyValue& keyAndName,
                        const std::vector<CStdStr<wchar_t>>& keywords);
    int32_t SetSubGroupName(const std::wstring& groupKey, const std::wstring& subGroupKey,
                            const CStdStr<wchar_t>& displayName);
    void GetSubGroups(const std::wstring& groupKey, std::vector<KeyValue>& subGroups) const;
    CStdStr<wchar_t> GetSubGroupBoxFlags(const std::wstring& groupKey,
                                         const std::wstring& subGroupKey) const;

    // Controls. AddControl takes ownership and gives back the registered control, or null for a
    // null control and for a keyword already registered: the first control of a keyword stays
    // and the later one is deleted.
    QnControl* AddControl(std::unique_ptr<QnControl> control, bool atFront);
    // Takes the control out of its group and deletes it.
    int32_t RemoveControl(const std::wstring& keyword);
    // The replacement takes the old control's place in the map and in its group, and the old
    // control is deleted. Fails, deleting the replacement, when the old control is not one of
    // this store's.
    int32_t ReplaceControl(QnControl* oldControl, std::unique_ptr<QnControl> replacement);
    QnControl* FindControl(std::wstring_view keyword) const;
    // FindControl's control with the store's own copy of its keyword (valid while GetVersion
    // stays the same); a null control and an empty keyword when there is none.
    std::pair<std::wstring_view, QnControl*> FindEntry(const std::wstring& keyword) const;
    // Changes whenever a control is added, replaced or taken out: what FindControl gave under
    // one version it gives again under the same version.
    uint64_t GetVersion() const { return m_version; }
    int32_t GetControlGroup(const std::wstring& keyword, KeyValue& group) const;
    int32_t GetControlGroup(const QnControl* control) const;
    // Every control of every group, groups in panel order.
    void GetAllControls(std::vector<QnControl*>& controls) const;
    // Every control of the store, grouped or not, in keyword order.
    void GetMapControls(std::vector<QnControl*>& controls) const;
    int32_t GetGroupControls(const std::wstring& groupKey, std::vector<CStdStr<wchar_t>>& keywords,
                             bool withoutSubGrouped) const;
    int32_t GetSubGroupControls(const std::wstring& groupKey, const std::wstring& subGroupKey,
                                std::vector<CStdStr<wchar_t>>& keywords) const;
    // Keywords in keyword order.
    void GetSettingControls(std::vector<CStdStr<wchar_t>>& keywords) const;
    // The controls of those keywords, in the same order.
    void GetSettingControlList(std::vector<QnControl*>& controls) const;
    void GetControlsWithPPDFlag(std::vector<CStdStr<wchar_t>>& keywords,
                                const std::wstring& flag) const;
    void GetImageShiftKeys(std::vector<CStdStr<wchar_t>>& keywords) const;
    // (keyword whose option icons are meant, keyword of the control that shows them); empty
    // without the conversion flag.
    std::vector<KeyValue> GetNewControls() const;

    // Icons and hot keys of the standard panels and, unless sub-groups exist, their standard
    // sub-groups.
    int32_t InitGroups();

    // The new key of a renamed group, else the key itself.
    CStdStr<wchar_t> GetConvertGroupKey(const std::wstring& groupKey) const;
    void SetControlConvertGroup(QnControl& control) const;

private:
    void InitConvert();
    QnGroup* FindGroup(const std::wstring& groupKey);
    const QnGroup* FindGroup(const std::wstring& groupKey) const;
    void AddControlToGroup(QnControl* control, bool atFront);
    void RemoveControlFromGroup(QnControl* control);
    void RemoveGroupControls(QnGroup& group);
    std::unique_ptr<QnControl> TakeControl(const std::wstring& keyword);
    void AddJobInfoSubGroups(const std::wstring& groupKey);
    void AddMediaSubGroups(const std::wstring& groupKey);
    void AddLayoutSubGroups(const std::wstring& groupKey);
    void AddFinishingSubGroups(const std::wstring& groupKey);
    // The new key of a renamed group, or null.
    const wchar_t* GroupRename(std::wstring_view groupKey) const;

    std::vector<QnGroup> m_groups;
    // Looked up by any wide string without making a key copy (std::less<>).
    std::map<CStdStr<wchar_t>, std::unique_ptr<QnControl>, std::less<>> m_controls;
    // The controls of m_controls by keyword, for FindControl; each key views its map node's key
    // and leaves before the node does.
    std::unordered_map<std::wstring_view, QnControl*> m_byKeyword;
    uint64_t m_version = 0; // see GetVersion
    bool m_subGroupsDefined = false;
    bool m_convert;
};
