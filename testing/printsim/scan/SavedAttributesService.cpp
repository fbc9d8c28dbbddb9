// Named sets of scan settings a mailbox keeps, each with a text, in two categories (0 and 1; the
// plain operations' sets are of category 0, other categories are refused with -1). A merge lays
// the settings sent over those of the named set (a key sent replaces the set's value, a new key
// is added); without a name it returns the settings sent, without either an empty list. The
// merge's number is read and kept, and changes nothing.
#include "printsim/scan/MailboxCalls.h"
#include "printsim/scan/MailboxWire.h"

#include <algorithm>

namespace printsim::scan {

namespace {

constexpr int32_t PlainCategory = 0;

bool IsCategory(int32_t category)
{
    return category == 0 || category == 1;
}

// What the checks of a mailbox and a category give.
int32_t Checked(int32_t checked, int32_t category)
{
    return checked != 0 ? checked : IsCategory(category) ? 0 : BadParam;
}

std::vector<ScanPair> Merged(std::vector<ScanPair> base, const std::vector<ScanPair>& over)
{
    for (const ScanPair& pair : over) {
        auto same = std::find_if(base.begin(), base.end(),
                                 [&pair](const ScanPair& b) { return b.key == pair.key; });
        if (same != base.end())
            same->value = pair.value;
        else
            base.push_back(pair);
    }
    return base;
}

void ServeGet(ServiceRegistry& registry, const char* operation, bool withCategory)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, withCategory](loopback::ServerCall& call) {
        char* name = nullptr;
        int32_t category = PlainCategory;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        const int32_t read =
            withCategory ? call.Read("%O%O%08s%n%0#8s%0#8s%n", nullptr, nullptr, nullptr, nullptr,
                                     &name, &category, &password, &mailbox, &sessionId)
                         : call.Read("%O%O%08s%0#8s%0#8s%n", nullptr, nullptr, nullptr, nullptr,
                                     &name, &password, &mailbox, &sessionId);
        if (read != 0)
            return ProtocolError;
        RequestItems items;
        items.Text(name);
        if (withCategory)
            items.Number(category);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                int32_t result = Checked(checked, category);
                const SavedAttributesSet* set =
                    result == 0 && name != nullptr
                        ? scan.contents.FindSet(mailbox, category, name)
                        : nullptr;
                if (result == 0 && set == nullptr)
                    result = ItemNotFound;
                const std::vector<ScanPair> none;
                WireScanAttributes settings(set != nullptr ? set->settings : none);
                call.Reply("%n%0*{%0s", result, set != nullptr ? settings.Record() : nullptr,
                           g_ScanAttributes_fmt, g_ScanAttributes_offsets,
                           set != nullptr ? set->text.c_str() : nullptr);
                return 0;
            });
    });
}

void ServeSet(ServiceRegistry& registry, const char* operation, bool withCategory)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, withCategory](loopback::ServerCall& call) {
        ScanAttributes* settings = nullptr;
        char* text = nullptr;
        char* name = nullptr;
        int32_t category = PlainCategory;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        const int32_t read =
            withCategory
                ? call.Read("%0#8*{%08s%08s%n%0#8s%0#8s%n", &settings, g_ScanAttributes_fmt,
                            g_ScanAttributes_offsets, &text, &name, &category, &password,
                            &mailbox, &sessionId)
                : call.Read("%0#8*{%08s%08s%0#8s%0#8s%n", &settings, g_ScanAttributes_fmt,
                            g_ScanAttributes_offsets, &text, &name, &password, &mailbox,
                            &sessionId);
        if (read != 0)
            return ProtocolError;
        RequestItems items;
        items.Attributes(settings).Text(text).Text(name);
        if (withCategory)
            items.Number(category);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                const int32_t result = Checked(checked, category);
                if (result != 0 || name == nullptr)
                    return ReplyResult(call, result != 0 ? result : BadParam);
                SavedAttributesSet* set = scan.contents.FindSet(mailbox, category, name);
                if (set == nullptr)
                    set = &scan.contents.savedSets.emplace_back();
                *set = {mailbox, category, name, text != nullptr ? text : "", PairsOf(settings)};
                return ReplyResult(call, 0);
            });
    });
}

void ServeDelete(ServiceRegistry& registry, const char* operation, bool withCategory)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, withCategory](loopback::ServerCall& call) {
        char* name = nullptr;
        int32_t category = PlainCategory;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        const int32_t read =
            withCategory
                ? call.Read("%08s%n%0#8s%0#8s%n", &name, &category, &password, &mailbox,
                            &sessionId)
                : call.Read("%08s%0#8s%0#8s%n", &name, &password, &mailbox, &sessionId);
        if (read != 0)
            return ProtocolError;
        RequestItems items;
        items.Text(name);
        if (withCategory)
            items.Number(category);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                const int32_t result = Checked(checked, category);
                if (result != 0)
                    return ReplyResult(call, result);
                std::vector<SavedAttributesSet>& sets = scan.contents.savedSets;
                const SavedAttributesSet* set =
                    name != nullptr ? scan.contents.FindSet(mailbox, category, name) : nullptr;
                if (set == nullptr)
                    return ReplyResult(call, ItemNotFound);
                sets.erase(sets.begin() + (set - sets.data()));
                return ReplyResult(call, 0);
            });
    });
}

void ServeList(ServiceRegistry& registry, const char* operation, bool withCategory)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, withCategory](loopback::ServerCall& call) {
        int32_t category = PlainCategory;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        const int32_t read = withCategory ? call.Read("%O%n%0#8s%0#8s%n", nullptr, nullptr,
                                                      &category, &password, &mailbox, &sessionId)
                                          : ReadMailboxQuery(call, mailbox, password, sessionId);
        if (read != 0)
            return ProtocolError;
        RequestItems items;
        if (withCategory)
            items.Number(category);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                const int32_t result = Checked(checked, category);
                WireSavedSets list;
                for (const SavedAttributesSet& set : scan.contents.savedSets)
                    if (result == 0 && set.mailbox == mailbox && set.category == category)
                        list.Add(set);
                call.Reply("%n%0*{", result, result == 0 ? list.List() : nullptr,
                           g_ScanSavedAttributesList_fmt, g_ScanSavedAttributesList_offsets);
                return 0;
            });
    });
}

void ServeMerge(ServiceRegistry& registry, const char* operation, bool withCategory)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, withCategory](loopback::ServerCall& call) {
        int32_t number = 0;
        char* name = nullptr;
        ScanAttributes* settings = nullptr;
        int32_t category = PlainCategory;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        const int32_t read =
            withCategory
                ? call.Read("%O%n%08*s%08*{%n%0#8s%0#8s%n", nullptr, nullptr, &number, &name,
                            &settings, g_ScanAttributes_fmt, g_ScanAttributes_offsets, &category,
                            &password, &mailbox, &sessionId)
                : call.Read("%O%n%08*s%08*{%0#8s%0#8s%n", nullptr, nullptr, &number, &name,
                            &settings, g_ScanAttributes_fmt, g_ScanAttributes_offsets, &password,
                            &mailbox, &sessionId);
        if (read != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(number).Text(name).Attributes(settings);
        if (withCategory)
            items.Number(category);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                int32_t result = Checked(checked, category);
                const SavedAttributesSet* set =
                    result == 0 && name != nullptr
                        ? scan.contents.FindSet(mailbox, category, name)
                        : nullptr;
                if (result == 0 && name != nullptr && set == nullptr)
                    result = ItemNotFound;
                const std::vector<ScanPair> merged =
                    Merged(set != nullptr ? set->settings : std::vector<ScanPair>{},
                           PairsOf(settings));
                WireScanAttributes wire(merged);
                call.Reply("%n%0*{", result, result == 0 ? wire.Record() : nullptr,
                           g_ScanAttributes_fmt, g_ScanAttributes_offsets);
                return 0;
            });
    });
}

} // namespace

void RegisterSavedAttributes(ServiceRegistry& registry)
{
    for (bool withCategory : {false, true}) {
        const std::string ex = withCategory ? "Ex" : "";
        ServeGet(registry, ("SCAN_getSavedAttributes" + ex).c_str(), withCategory);
        ServeSet(registry, ("SCAN_setSavedAttributes" + ex).c_str(), withCategory);
        ServeDelete(registry, ("SCAN_deleteSavedAttributes" + ex).c_str(), withCategory);
        ServeList(registry, ("SCAN_getSavedAttributesList" + ex).c_str(), withCategory);
        ServeMerge(registry, ("SCAN_mergeSavedAttributes" + ex).c_str(), withCategory);
    }
}

} // namespace printsim::scan
