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

// The plain operations carry no category in their request; this value, the default in SetPlace, is
// what their lookups use.
constexpr int32_t PlainCategory = 0;

bool IsCategory(int32_t category)
{
    return category == 0 || category == 1;
}

// What the checks of a mailbox and a category give.
int32_t Checked(int32_t checked, int32_t category)
{
    // A failed mailbox check wins over a bad category: category 7 gives BadParam only when the
    // session, mailbox and password have passed.
    return checked != 0 ? checked : IsCategory(category) ? 0 : BadParam;
}

// Works on its own copy of base, so a saved set passed in stays as it was. Base keys keep their
// places and new ones follow in the order sent: A=1,B=2 with B=3,C=4 over it gives A=1,B=3,C=4.
std::vector<ScanPair> Merged(std::vector<ScanPair> base, const std::vector<ScanPair>& over)
{
    for (const ScanPair& pair : over) {
        // The search also covers pairs added by earlier rounds, so of a new key sent twice the
        // later value wins and the key appears once. Two absent keys compare equal and are treated
        // as the same key.
        auto same = std::find_if(base.begin(), base.end(),
                                 [&pair](const ScanPair& b) { return b.key == pair.key; });
        if (same != base.end())
            same->value = pair.value;
        else
            base.push_back(pair);
    }
    return base;
}

// What every request ends with: the category (the Ex forms), the password, the mailbox and the
// session id.
struct SetPlace
{
    int32_t category = PlainCategory;
    char* mailbox = nullptr;
    char* password = nullptr;
    int32_t sessionId = 0;
};

// Runs body(scan, result) once the request's items are kept, with the result of the checks of
// the mailbox and the category.
template <typename Body>
int32_t InPlace(ServerState& state, const SetPlace& place, bool withCategory, RequestItems& items,
                Body&& body)
{
    // The caller has already added the operation's own items; these follow in the order the
    // request carries them. The plain forms leave the category out, since nothing of the kind
    // travelled.
    if (withCategory)
        items.Number(place.category);
    items.Text(place.password).Text(place.mailbox).Number(place.sessionId);
    return WithMailboxItems(state, place.sessionId, place.mailbox, place.password, items,
                            [&](ScanScenario& scan, int32_t checked) {
                                // The bodies get one combined result, so a zero tells them that
                                // the mailbox and the category have both passed.
                                return body(scan, Checked(checked, place.category));
                            });
}

void ServeGet(ServiceRegistry& registry, const char* operation, bool withCategory)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, withCategory](loopback::ServerCall& call) {
        char* name = nullptr;
        SetPlace place;
        // The two formats differ only in the %n for the category before the password. Each %O
        // takes two arguments, both null here, so the four nulls belong to the two output slots
        // and the name comes after them.
        const int32_t read =
            withCategory
                ? call.Read("%O%O%08s%n%0#8s%0#8s%n", nullptr, nullptr, nullptr, nullptr, &name,
                            &place.category, &place.password, &place.mailbox, &place.sessionId)
                : call.Read("%O%O%08s%0#8s%0#8s%n", nullptr, nullptr, nullptr, nullptr, &name,
                            &place.password, &place.mailbox, &place.sessionId);
        if (read != 0)
            return ProtocolError;
        RequestItems items;
        items.Text(name);
        return InPlace(state, place, withCategory, items, [&](ScanScenario& scan, int32_t result) {
            // No lookup is made after a failed check or without a name; set then stays null, and
            // the reply below depends on that.
            const SavedAttributesSet* set =
                result == 0 && name != nullptr
                    ? scan.contents.FindSet(place.mailbox, place.category, name)
                    : nullptr;
            // An absent name ends here too and is answered like an unknown one, while a code from
            // the checks is left as it is.
            if (result == 0 && set == nullptr)
                result = ItemNotFound;
            // Gives the choice below a named vector for its second arm. Both arms are then
            // existing vectors and no temporary is made, whose strings would be gone before Reply
            // reads the record.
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
        SetPlace place;
        const int32_t read =
            withCategory
                ? call.Read("%0#8*{%08s%08s%n%0#8s%0#8s%n", &settings, g_ScanAttributes_fmt,
                            g_ScanAttributes_offsets, &text, &name, &place.category,
                            &place.password, &place.mailbox, &place.sessionId)
                : call.Read("%0#8*{%08s%08s%0#8s%0#8s%n", &settings, g_ScanAttributes_fmt,
                            g_ScanAttributes_offsets, &text, &name, &place.password, &place.mailbox,
                            &place.sessionId);
        if (read != 0)
            return ProtocolError;
        RequestItems items;
        items.Attributes(settings).Text(text).Text(name);
        return InPlace(state, place, withCategory, items, [&](ScanScenario& scan, int32_t result) {
            // The code of the checks comes first; an absent name gives BadParam only when they
            // passed, as a set cannot be stored without one.
            if (result != 0 || name == nullptr)
                return ReplyResult(call, result != 0 ? result : BadParam);
            // A set is identified by mailbox, category and name together, so the same name may
            // exist once in each category of a mailbox.
            SavedAttributesSet* set = scan.contents.FindSet(place.mailbox, place.category, name);
            // The pointer to the new element is good only until savedSets grows again, so it is
            // filled at once. The assignment replaces the whole set: keys of the old settings that
            // were not sent are gone, unlike in a merge.
            if (set == nullptr)
                set = &scan.contents.savedSets.emplace_back();
            *set = {place.mailbox, place.category, name, text != nullptr ? text : "",
                    PairsOf(settings)};
            return ReplyResult(call, 0);
        });
    });
}

void ServeDelete(ServiceRegistry& registry, const char* operation, bool withCategory)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, withCategory](loopback::ServerCall& call) {
        char* name = nullptr;
        SetPlace place;
        const int32_t read = withCategory
                                 ? call.Read("%08s%n%0#8s%0#8s%n", &name, &place.category,
                                             &place.password, &place.mailbox, &place.sessionId)
                                 : call.Read("%08s%0#8s%0#8s%n", &name, &place.password,
                                             &place.mailbox, &place.sessionId);
        if (read != 0)
            return ProtocolError;
        RequestItems items;
        items.Text(name);
        return InPlace(state, place, withCategory, items, [&](ScanScenario& scan, int32_t result) {
            if (result != 0)
                return ReplyResult(call, result);
            std::vector<SavedAttributesSet>& sets = scan.contents.savedSets;
            // An absent name leaves set null and is answered with ItemNotFound, where storing a
            // set without a name gives BadParam.
            const SavedAttributesSet* set =
                name != nullptr ? scan.contents.FindSet(place.mailbox, place.category, name)
                                : nullptr;
            if (set == nullptr)
                return ReplyResult(call, ItemNotFound);
            // Erasing needs an iterator, so the index is worked out from the pointer; set must not
            // be used afterwards, as the later elements move down.
            sets.erase(sets.begin() + (set - sets.data()));
            return ReplyResult(call, 0);
        });
    });
}

void ServeList(ServiceRegistry& registry, const char* operation, bool withCategory)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, withCategory](loopback::ServerCall& call) {
        SetPlace place;
        // The plain form carries just what ReadMailboxQuery reads; the Ex form has the same layout
        // with the category after the output slot.
        const int32_t read =
            withCategory ? call.Read("%O%n%0#8s%0#8s%n", nullptr, nullptr, &place.category,
                                     &place.password, &place.mailbox, &place.sessionId)
                         : ReadMailboxQuery(call, place.mailbox, place.password, place.sessionId);
        if (read != 0)
            return ProtocolError;
        // The operation has no items of its own, so the kept request consists of what InPlace
        // adds.
        RequestItems items;
        return InPlace(state, place, withCategory, items, [&](ScanScenario& scan, int32_t result) {
            // The list points at the strings of the saved sets, so it is built and sent inside the
            // body, while the lock keeps them unchanged.
            WireSavedSets list;
            // Testing result first keeps the mailbox from being compared after a failed check. The
            // reply then carries null, whereas a mailbox without sets gets a list with count 0.
            for (const SavedAttributesSet& set : scan.contents.savedSets)
                if (result == 0 && set.mailbox == place.mailbox && set.category == place.category)
                    list.Add(set);
            call.Reply("%n%0*{", result, result == 0 ? list.List() : nullptr,
                       g_ScanSavedAttributesList_fmt, g_ScanSavedAttributesList_offsets);
            return 0;
        });
    });
}

// Computes a merge and sends it back; the saved set is only read, so keeping the outcome takes a
// separate set request.
void ServeMerge(ServiceRegistry& registry, const char* operation, bool withCategory)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, withCategory](loopback::ServerCall& call) {
        int32_t number = 0;
        char* name = nullptr;
        ScanAttributes* settings = nullptr;
        SetPlace place;
        const int32_t read =
            withCategory
                ? call.Read("%O%n%08*s%08*{%n%0#8s%0#8s%n", nullptr, nullptr, &number, &name,
                            &settings, g_ScanAttributes_fmt, g_ScanAttributes_offsets,
                            &place.category, &place.password, &place.mailbox, &place.sessionId)
                : call.Read("%O%n%08*s%08*{%0#8s%0#8s%n", nullptr, nullptr, &number, &name,
                            &settings, g_ScanAttributes_fmt, g_ScanAttributes_offsets,
                            &place.password, &place.mailbox, &place.sessionId);
        if (read != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(number).Text(name).Attributes(settings);
        return InPlace(state, place, withCategory, items, [&](ScanScenario& scan, int32_t result) {
            const SavedAttributesSet* set =
                result == 0 && name != nullptr
                    ? scan.contents.FindSet(place.mailbox, place.category, name)
                    : nullptr;
            // Only a name that was sent and not found is an error. Without a name the merge goes
            // on from an empty base, unlike in ServeGet, where a missing name is refused.
            if (result == 0 && name != nullptr && set == nullptr)
                result = ItemNotFound;
            // Also runs after a failed check, but its outcome is then not sent. It needs a name of
            // its own because the wire record refers to its strings until Reply is done.
            const std::vector<ScanPair> merged =
                Merged(set != nullptr ? set->settings : std::vector<ScanPair>{}, PairsOf(settings));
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
    // Each operation is registered twice, for example as SCAN_getSavedAttributes without a
    // category and SCAN_getSavedAttributesEx with one. The flag must match the name, as it selects
    // the format the request is read with.
    for (bool withCategory : {false, true}) {
        const std::string ex = withCategory ? "Ex" : "";
        // The joined name is a temporary that lives until the call returns, so the pointer is good
        // only during registration.
        ServeGet(registry, ("SCAN_getSavedAttributes" + ex).c_str(), withCategory);
        ServeSet(registry, ("SCAN_setSavedAttributes" + ex).c_str(), withCategory);
        ServeDelete(registry, ("SCAN_deleteSavedAttributes" + ex).c_str(), withCategory);
        ServeList(registry, ("SCAN_getSavedAttributesList" + ex).c_str(), withCategory);
        ServeMerge(registry, ("SCAN_mergeSavedAttributes" + ex).c_str(), withCategory);
    }
}

} // namespace printsim::scan
