// The objects a mailbox holds: its quota, counts and lists of its objects (of one kind, in the
// order asked for), new objects, deletion, renaming and sharing. The int32 and bool arguments
// that the interface leaves to the server: the list's three numbers, the count's two numbers and
// every flag are read and kept, and change nothing; the first number of MAILBOX_createObject is
// the new object's kind.
#include "printsim/scan/MailboxCalls.h"
#include "printsim/scan/MailboxWire.h"

#include <algorithm>

namespace printsim::scan {

namespace {

// The two values of the list request's order argument that sort. Other numbers are not refused.
constexpr int32_t SortByNameAscending = 0;
constexpr int32_t SortByNameDescending = 1;
// The upper bound for the kinds that can be created, while AllKinds is a filter for lists. Both
// are 5, so 5 is accepted when listing and refused when creating.
constexpr int32_t KindCount = 5;
constexpr int32_t AllKinds = 5; // MAILBOX_MAX lists objects of every kind

// FolderOrJobKind (3) matches the types 1, 2 and 4, so imported jobs count as jobs there. Asking
// for JobKind (2) matches by equality and leaves imported jobs out.
bool IsOfKind(const MailboxObjectEntry& object, int32_t kind)
{
    if (kind == AllKinds)
        return true;
    if (kind == FolderOrJobKind)
        return object.type == FolderKind || object.type == JobKind ||
               object.type == ImportedJobKind;
    return object.type == kind;
}

// Returns pointers into the contents' vector, in the order the objects were made. They hold only
// until an object is added or erased, so use them within the same locked call and do not keep
// them.
std::vector<const MailboxObjectEntry*> ObjectsOf(ScanScenario& scan, const char* mailbox)
{
    std::vector<const MailboxObjectEntry*> found;
    for (const MailboxObjectEntry& object : scan.contents.objects)
        if (object.mailbox == mailbox)
            found.push_back(&object);
    return found;
}

// Sorted by name for the two name orders, else in the order the objects were made.
void Sort(std::vector<const MailboxObjectEntry*>& objects, int32_t order)
{
    if (order != SortByNameAscending && order != SortByNameDescending)
        return;
    std::stable_sort(objects.begin(), objects.end(), [order](auto* a, auto* b) {
        // An object without a "NAME" compares as "", which puts it first in ascending order and
        // last in descending order.
        const std::string left = AttributeOf(*a, "NAME");
        const std::string right = AttributeOf(*b, "NAME");
        // Descending swaps the operands instead of negating the ascending test, because equal
        // names must compare false both ways. The stable sort then keeps objects of equal name in
        // the order they were made, in either direction.
        return order == SortByNameAscending ? left < right : right < left;
    });
}

// A quota is a number kept per mailbox and handed back: any int32 is taken, and nothing here
// compares it with the objects or pages held.
void ServeQuota(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("MAILBOX_setQuota", [&state](loopback::ServerCall& call) {
        int32_t quota = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%#n%0#8s%0#8s%n", &quota, &password, &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(quota).Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(state, sessionId, mailbox, password, items,
                                [&](ScanScenario& scan, int32_t checked) {
                                    // A failed check leaves the earlier quota in place and its
                                    // result becomes the reply.
                                    if (checked == 0)
                                        scan.contents.quotas[mailbox] = quota;
                                    return ReplyResult(call, checked);
                                });
    });
    registry.Serve("MAILBOX_getQuota", [&state](loopback::ServerCall& call) {
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (ReadMailboxQuery(call, mailbox, password, sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                // The index operator yields 0 for a mailbox without a quota, and adds that entry
                // to the map. A quota never set and one set to 0 therefore read the same.
                const int32_t quota = checked == 0 ? scan.contents.quotas[mailbox] : 0;
                return ReplyNumber(call, checked, quota);
            });
    });
}

// The count covers objects of every kind in the mailbox, so it can be larger than the length of a
// list asked for with one kind.
void ServeCountAndList(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("MAILBOX_getNumObjects", [&state](loopback::ServerCall& call) {
        bool secondFlag = false;
        bool firstFlag = false;
        int32_t second = 0;
        int32_t first = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%#b%#b%#n%#n%0#8s%0#8s%n", nullptr, nullptr, &secondFlag, &firstFlag,
                      &second, &first, &password, &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Flag(secondFlag).Flag(firstFlag).Number(second).Number(first);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                // The 0 after a failed check is only a filler, since ReplyNumber leaves the value
                // out unless the result is 0.
                const auto count = checked == 0 ? ObjectsOf(scan, mailbox).size() : 0;
                return ReplyNumber(call, checked, static_cast<int32_t>(count));
            });
    });
    registry.Serve("MAILBOX_getObjectList", [&state](loopback::ServerCall& call) {
        bool secondFlag = false;
        bool firstFlag = false;
        int32_t order = 0;
        int32_t kind = 0;
        int32_t third = 0;
        int32_t second = 0;
        int32_t first = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%#b%#b%#n%#n%#n%#n%#n%0#8s%0#8s%n", nullptr, nullptr, &secondFlag,
                      &firstFlag, &order, &kind, &third, &second, &first, &password, &mailbox,
                      &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Flag(secondFlag).Flag(firstFlag).Number(order).Number(kind);
        items.Number(third).Number(second).Number(first);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                // Kinds 0 to 5 are accepted, so -1 and 6 give BadParam. Kind 0 is answered with
                // result 0 and lists only objects of type 0, which MAILBOX_createObject does not
                // make.
                const int32_t result = checked != 0                  ? checked
                                       : kind < 0 || kind > AllKinds ? BadParam
                                                                     : 0;
                // Declared outside the branch because the reply below is given a pointer obtained
                // from it.
                WireMailboxObjects list;
                if (result == 0) {
                    std::vector<const MailboxObjectEntry*> objects = ObjectsOf(scan, mailbox);
                    // Sorting comes first and the filter by kind then walks the sorted pointers,
                    // so the entries are added to the reply in the requested order. The contents'
                    // own vector is not reordered.
                    Sort(objects, order);
                    for (const MailboxObjectEntry* object : objects)
                        if (IsOfKind(*object, kind))
                            list.Add(*object);
                }
                // A mailbox with no matching object still passes a list with result 0; the null
                // pointer is for failures.
                call.Reply("%n%0*{", result, result == 0 ? list.List() : nullptr,
                           g_MailboxObjectList_fmt, g_MailboxObjectList_offsets);
                return 0;
            });
    });
}

// New objects go to the end of the shared vector and deletion closes the gap, so positions change
// while ids stay. The id counter only rises, so the id of a deleted object is not given again.
void ServeCreateAndDelete(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("MAILBOX_createObject", [&state](loopback::ServerCall& call) {
        int32_t second = 0;
        int32_t kind = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%#n%#n%0#8s%0#8s%n", nullptr, nullptr, &second, &kind, &password, &mailbox,
                      &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(second).Number(kind).Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                // Only the kinds 1, 2 and 4 get past this test: folder, job and imported job. 0,
                // 3, negative numbers and anything from 5 up give BadParam, as 3 is a filter for
                // lists and not the type of an object.
                if (checked != 0 || kind <= MailboxKind || kind >= KindCount ||
                    kind == FolderOrJobKind)
                    return ReplyNumber(call, checked != 0 ? checked : BadParam, 0);
                // Read before AddObject takes the same number, as it is needed for both the name
                // and the reply. With the counter at 100 the object is called "New 100" and has id
                // 100; it has 1 page by default.
                const int32_t id = scan.contents.nextObjectId;
                scan.contents.AddObject(mailbox, kind, "New " + std::to_string(id));
                return ReplyNumber(call, 0, id);
            });
    });
    registry.Serve("MAILBOX_deleteObject", [&state](loopback::ServerCall& call) {
        bool secondFlag = false;
        bool firstFlag = false;
        int32_t objectId = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%#b%#b%#n%0#8s%0#8s%n", &secondFlag, &firstFlag, &objectId, &password,
                      &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Flag(secondFlag).Flag(firstFlag).Number(objectId);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                if (checked != 0)
                    return ReplyResult(call, checked);
                auto& objects = scan.contents.objects;
                const MailboxObjectEntry* object = scan.contents.FindObject(mailbox, objectId);
                if (object == nullptr)
                    return ReplyResult(call, ItemNotFound);
                // erase needs an iterator but FindObject gives a pointer, so the distance from
                // data() is used as the index: the third object is at begin() + 2. The pointer
                // must not be used afterwards, as the later objects move down. Only this one entry
                // goes, even when it is a folder.
                objects.erase(objects.begin() + (object - objects.data()));
                return ReplyResult(call, 0);
            });
    });
}

// Any object of the mailbox can be renamed, folders included. The id and the other attributes
// stay, and the new name is neither compared with those of other objects nor refused when empty.
void ServeRename(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("MAILBOX_renameObject", [&state](loopback::ServerCall& call) {
        char newName[NameBlockBytes] = {};
        int32_t objectId = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%&#i%#n%0#8s%0#8s%n", newName, 1, NameBlockBytes, &objectId, &password,
                      &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Bytes(newName, sizeof newName).Number(objectId);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                if (checked != 0)
                    return ReplyResult(call, checked);
                MailboxObjectEntry* object = scan.contents.FindObject(mailbox, objectId);
                if (object == nullptr)
                    return ReplyResult(call, ItemNotFound);
                // The name ends at the first NUL, or takes all 512 bytes when there is none, and
                // replaces the value of the existing "NAME" pair.
                SetAttribute(*object, "NAME", BlockText(newName, sizeof newName));
                return ReplyResult(call, 0);
            });
    });
}

// Sharing adds the names given (absent ones left out) to those the object is shared with;
// withdrawing removes them.
void ServeSharing(ServiceRegistry& registry, const char* operation, bool shares)
{
    ServerState& state = registry.State();
    // One handler serves both operations. The flag is captured by value because the parameter is
    // gone by the time a request arrives.
    registry.Serve(operation, [&state, shares](loopback::ServerCall& call) {
        int32_t count = 0;
        char** names = nullptr;
        int32_t namesCount = 0;
        int32_t objectId = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%#n%0n@0#8s%#n%0#8s%0#8s%n", &count, &names, 1, &namesCount, &objectId,
                      &password, &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(count).Texts(names, namesCount).Number(objectId);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                if (checked != 0)
                    return ReplyResult(call, checked);
                // The stated count must match the length of the list read. This is tested before
                // the object is looked up, so a wrong count with an unknown id gives BadParam.
                if (count != namesCount)
                    return ReplyResult(call, BadParam);
                MailboxObjectEntry* object = scan.contents.FindObject(mailbox, objectId);
                if (object == nullptr)
                    return ReplyResult(call, ItemNotFound);
                std::vector<std::string>& shared = object->sharedWith;
                for (int32_t i = 0; i < namesCount; ++i) {
                    // An absent name is skipped, though it still counts towards namesCount in the
                    // test above.
                    if (names[i] == nullptr)
                        continue;
                    // Removing the name first serves both directions: withdrawing ends here, and
                    // sharing adds it back once, so no name is held twice. Sharing "a" again turns
                    // a, b into b, a. Withdrawing a name that is not there changes nothing and
                    // still gives result 0.
                    shared.erase(std::remove(shared.begin(), shared.end(), names[i]), shared.end());
                    if (shares)
                        shared.emplace_back(names[i]);
                }
                return ReplyResult(call, 0);
            });
    });
}

} // namespace

// Sharing is registered twice, once for each direction, and the flag must fit the operation's
// name: swapped, a share request would remove names.
void RegisterMailboxObjects(ServiceRegistry& registry)
{
    ServeQuota(registry);
    ServeCountAndList(registry);
    ServeCreateAndDelete(registry);
    ServeRename(registry);
    ServeSharing(registry, "MAILBOX_shareObject", /*shares=*/true);
    ServeSharing(registry, "MAILBOX_unShareObject", /*shares=*/false);
}

} // namespace printsim::scan
