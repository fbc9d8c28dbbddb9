// The settings summary panels a host embeds: built from a host's list or from a job of the
// session, and refreshed from a host's list.
#include "JPUIManager.h"

#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPSummaryPanel.h"
#include "JPUISession.h"
#include "JPUIState.h"

#include "QnControlInfo.h"

namespace {

bool IsEmptyPair(const KeyValue& pair)
{
    return pair.key.empty() && pair.value.empty();
}

// The groups of a summary list: each closed group's header and its pairs.
struct SummaryGroup
{
    KeyValue header;
    std::vector<KeyValue> pairs;
};

// A group opens with the first pair after a separator and closes at the next pair whose key and
// value are both empty. Only a closed group with at least one pair under its header comes out: a
// lone header is dropped, and so is a last group that no empty pair closes. H, a, b, empty, K,
// empty, M, c gives one group, H with a and b. Repeated separators do nothing.
std::vector<SummaryGroup> ClosedGroups(const std::vector<KeyValue>& pairs)
{
    std::vector<SummaryGroup> groups;
    SummaryGroup open;
    bool inGroup = false;
    for (const KeyValue& pair : pairs) {
        if (IsEmptyPair(pair)) {
            if (inGroup && !open.pairs.empty())
                groups.push_back(open);
            inGroup = false;
        } else if (inGroup) {
            open.pairs.push_back(pair);
        } else {
            // Replaces the whole group, so pairs gathered for the group before do not carry over.
            open = SummaryGroup{pair, {}};
            inGroup = true;
        }
    }
    return groups;
}

// Gives -1 when the ID has no session or its session has no UI state, so a panel built from a
// host's list does not need a session.
int32_t GroupWidth(int32_t sessionID)
{
    const JPUISession* session = GetControlData(sessionID);
    const JPUIState* state = session != nullptr ? session->GetUIState() : nullptr;
    return state != nullptr ? state->GetSummaryGroupWidth() : -1;
}

} // namespace

JPSummaryPanel* JPUIManager::CreateSummaryUI(int32_t sessionID, void* parent,
                                             const SDMKeyValueList* list)
{
    JPSummaryPanelFactory* factory = GetJPSummaryPanelFactory();
    if (factory == nullptr || list == nullptr || list->pKeyValues == nullptr || list->nCount <= 0)
        return nullptr;
    JPSummaryPanel* panel = factory->CreatePanel(sessionID, parent);
    if (panel == nullptr)
        return nullptr;
    std::vector<KeyValue> pairs;
    GetKeyValues(list, pairs, /*addStar=*/false);
    const std::vector<SummaryGroup> groups = ClosedGroups(pairs);
    for (const SummaryGroup& group : groups) {
        std::vector<KeyValue> rows;
        // The list carries no display names, so the key is the row's text as well;
        // CreateJobSummaryUI puts the model's name there.
        for (const KeyValue& pair : group.pairs)
            rows.emplace_back(pair.key, pair.key);
        panel->AddGroup(group.header, rows, /*open=*/true);
    }
    panel->AddSettingHeader(L"");
    // Settings are addressed by group position: i must follow the order of the AddGroup calls, and
    // the values the order of the rows.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::vector<CStdStr<wchar_t>> values;
        for (const KeyValue& pair : groups[i].pairs)
            values.push_back(pair.value);
        panel->AddGroupSettings(static_cast<int32_t>(i), 0, values);
    }
    panel->InitUIs();
    panel->SetGroupWidth(GroupWidth(sessionID));
    return panel;
}

JPSummaryPanel* JPUIManager::CreateJobSummaryUI(int32_t sessionID, void* parent,
                                                const std::vector<KeyValue>& groups,
                                                const std::vector<KeyValue>& settings)
{
    JPSummaryPanelFactory* factory = GetJPSummaryPanelFactory();
    JPUISession* session = GetControlData(sessionID);
    if (factory == nullptr || session == nullptr)
        return nullptr;
    JPSummaryPanel* panel = factory->CreatePanel(sessionID, parent);
    if (panel == nullptr)
        return nullptr;
    // Keeps the keys of the groups that were really added, so that its index is the panel's group
    // index. With groups A, B and C where B shows no keys, C has index 1 here but 2 in the
    // caller's list.
    std::vector<std::vector<CStdStr<wchar_t>>> shownKeys;
    for (const KeyValue& group : groups) {
        std::vector<CStdStr<wchar_t>> keys;
        session->GetUIGroupControlKeys(group.key, keys, /*addMixedMedia=*/true);
        if (keys.empty())
            continue;
        std::vector<KeyValue> rows;
        for (const CStdStr<wchar_t>& key : keys) {
            CStdStr<wchar_t> name;
            session->KeyToDisplayString(key, name);
            rows.emplace_back(key, name);
        }
        panel->AddGroup(group, rows, /*open=*/true);
        shownKeys.push_back(keys);
    }
    panel->AddSettingHeader(L"");
    const QnControlInfo& model = *session->GetControlInfo();
    for (std::size_t i = 0; i < shownKeys.size(); ++i) {
        std::vector<CStdStr<wchar_t>> names;
        for (const CStdStr<wchar_t>& key : shownKeys[i]) {
            CStdStr<wchar_t> value;
            // The first setting with the key wins. Without one the value stays empty, but a name
            // is still pushed, because a skipped entry would shift the later names to the wrong
            // rows.
            for (const KeyValue& setting : settings) {
                if (setting.key == key) {
                    value = setting.value;
                    break;
                }
            }
            CStdStr<wchar_t> name;
            model.GetControlOptionNameFromKey(key, value, name, -1);
            names.push_back(name);
        }
        panel->AddGroupSettings(static_cast<int32_t>(i), 0, names);
    }
    panel->InitUIs();
    panel->SetGroupWidth(GroupWidth(sessionID));
    return panel;
}

// The panel decides whether keys get their '*', so that they match the form it was built with.
// True means that a panel and a list were there, not that a row changed.
bool JPUIManager::UpdateSummaryUI(void* window, const SDMKeyValueList* list)
{
    JPSummaryPanelFactory* factory = GetJPSummaryPanelFactory();
    JPSummaryPanel* panel = factory != nullptr && window != nullptr ? factory->FindPanel(window)
                                                                     : nullptr;
    if (panel == nullptr || list == nullptr)
        return false;
    std::vector<KeyValue> pairs;
    GetKeyValues(list, pairs, /*addStar=*/panel->IsKeyUsed());
    for (const KeyValue& pair : pairs)
        panel->UpdateSetting(pair, 0);
    return true;
}
