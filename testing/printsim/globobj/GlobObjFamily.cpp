// The GLOBOBJ family: cglobobj's (and cquarn's) global-objects interface over
// state.globalObjects. The root (the path of no elements) holds "Forms" and "Stamps"; "Forms"
// has the sub-path titles "Invoice" and "Letter". Zipping an element makes "<last element>.zip"
// in the transfer directory "/concord_user" of the file store (or answers the state's zip name
// and makes nothing); unzipping needs that file, removing a zip file deletes it. A request that
// does not read with the operation's format is refused with -10 as the call's status, an
// unknown session with -12; missing arguments (-1) and unknown paths or names (-15) are the
// reply's result.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"

#include "cglobobj_fingerprints.h"
#include "globobj_stubs.h"

#include <optional>
#include <string>
#include <vector>

namespace printsim {

namespace {

// Answers calls on a small tree of named objects for a simulated print server, keeping its data in
// the server state that handlers reach through With. A handler reads its arguments, checks the
// session id and only then does its work. A nonzero return refuses the call without a reply, while
// a 0 follows a Reply whose first number is the result. Paths from clients become joined keys for
// lookups, and answers go out through wire records that own their strings and must live until
// Reply is done.
constexpr int32_t BadParam = -1;
constexpr int32_t FileNotFound = -5;
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;
constexpr int32_t ItemNotFound = -15;

// Ends in a slash because file names are appended directly: "Letter.zip" becomes
// "/concord_user/Letter.zip".
const std::string TransferDirectory = "/concord_user/";

// The elements joined with "/"; nullopt for a missing path or a null element.
std::optional<std::string> KeyOf(const GlobObjPath* path)
{
    if (path == nullptr)
        return std::nullopt;
    std::string key;
    // A null array skips the loop whatever the count says, so such a path gives the empty key,
    // which is the root, and not nullopt.
    for (int32_t i = 0; path->elements != nullptr && i < path->count; ++i) {
        if (path->elements[i] == nullptr)
            return std::nullopt;
        key += (i > 0 ? "/" : "") + std::string(path->elements[i]);
    }
    return key;
}

// Copies a request's path into strings that the state can keep after the call. Unlike KeyOf it
// does not give up on a null element, which becomes nullopt in its place, and it keeps the count
// as sent even when the array is null.
SentPath SentPathOf(const GlobObjPath* path)
{
    SentPath sent;
    if (path == nullptr)
        return sent;
    sent.hasArray = path->elements != nullptr;
    sent.count = path->count;
    for (int32_t i = 0; sent.hasArray && i < path->count; ++i)
        sent.elements.push_back(path->elements[i] != nullptr
                                    ? std::optional<std::string>(path->elements[i])
                                    : std::nullopt);
    return sent;
}

// A path record over strings this object holds.
class WirePath
{
public:
    explicit WirePath(std::vector<std::string> elements) : m_texts(std::move(elements))
    {
        // The pointers are taken once m_texts holds its final strings. Adding or changing a text
        // after this would leave m_elements pointing at old storage.
        for (std::string& text : m_texts)
            m_elements.push_back(text.data());
        m_path = GlobObjPath{m_elements.empty() ? nullptr : m_elements.data(),
                             static_cast<int32_t>(m_elements.size())};
    }
    // A copy would carry over pointers that still lead into the source object's strings and array.
    WirePath(const WirePath&) = delete;
    WirePath& operator=(const WirePath&) = delete;

    const GlobObjPath& Get() const { return m_path; }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_elements;
    GlobObjPath m_path{};
};

// The list record of the objects under a path.
class WireList
{
public:
    // Takes both arguments by value and owns them, because the records built here hold only
    // pointers to the object names. The loop needs a non-const reference so that name.data() gives
    // a char*.
    WireList(std::vector<std::string> path, std::vector<GlobalObject> objects)
        : m_path(std::move(path)), m_objects(std::move(objects))
    {
        for (GlobalObject& object : m_objects)
            m_records.push_back(GlobObj{object.name.data(), object.values[0], object.values[1],
                                        object.values[2], object.flags[0], object.flags[1],
                                        object.flags[2], object.flags[3]});
        m_list = GlobObjList{m_path.Get(), m_records.empty() ? nullptr : m_records.data(),
                             static_cast<int32_t>(m_records.size())};
    }

    GlobObjList* Get() { return &m_list; }

private:
    // Owns the strings and the array behind the path in m_list, so it has to live as long as the
    // list.
    WirePath m_path;
    std::vector<GlobalObject> m_objects;
    std::vector<GlobObj> m_records;
    GlobObjList m_list{};
};

void ServeDefaults(ServerState& state)
{
    state.With([](ServerData& data) {
        GlobalObjectData& store = data.globalObjects;
        // Assigning replaces whatever was listed under the key, so running this again does not add
        // the objects twice.
        store.objects[""] = {GlobalObject{"Forms", {1, 2, 3}, {1, 0, 1, 0}},
                             GlobalObject{"Stamps", {4, 5, 6}, {0, 1, 0, 1}}};
        // Only the root and "Forms" get entries. With these defaults, listing "Forms" finds two
        // objects and listing "Stamps" answers ItemNotFound, although "Stamps" is itself an object
        // of the root.
        store.objects["Forms"] = {GlobalObject{"Invoice", {7, 8, 9}, {0, 0, 0, 0}},
                                  GlobalObject{"Letter", {10, 11, 12}, {1, 1, 1, 1}}};
        store.subPathTitles["Forms"] = {"Invoice", "Letter"};
    });
}

// The lookup has a With of its own, so the answer holds for that moment and the handler enters the
// state again for its work.
bool IsOpen(ServerState& state, int32_t sessionId)
{
    return state.With(
        [&](ServerData& data) { return data.globalObjects.sessions.count(sessionId) == 1; });
}

// Reads a request of an output slot and a path ("%O%0*{%n"): 0, or the call's refusal.
int32_t ReadPathRequest(ServerState& state, loopback::ServerCall& call, GlobObjPath*& path)
{
    int32_t id = 0;
    // The output slot takes the two null arguments, and the path is followed by the two tables
    // that describe its record. A null path is not refused here; each handler decides how to
    // answer it.
    if (call.Read("%O%08*{%n", nullptr, nullptr, &path, g_GlobObjPath_fmt, g_GlobObjPath_offsets,
                  &id) != 0)
        return ProtocolError;
    return IsOpen(state, id) ? 0 : InvalidHandle;
}

// Reads a request of an output slot and a name ("%O%0s%n"): 0, or the call's refusal.
int32_t ReadNameRequest(ServerState& state, loopback::ServerCall& call, char*& name)
{
    int32_t id = 0;
    if (call.Read("%O%08s%n", nullptr, nullptr, &name, &id) != 0)
        return ProtocolError;
    return IsOpen(state, id) ? 0 : InvalidHandle;
}

void ServeSessions(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("GLOBOBJ_openSession", [&state](loopback::ServerCall& call) {
        // Taking the number and storing it happen in one With, so two clients opening at once
        // cannot get the same id.
        const int32_t id = state.With([](ServerData& data) {
            GlobalObjectData& store = data.globalObjects;
            const int32_t sessionId = store.nextSessionId++;
            store.sessions.insert(sessionId);
            return sessionId;
        });
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
    registry.Serve("GLOBOBJ_closeSession", [&state](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%n", &id) != 0)
            return ProtocolError;
        // The erase is both the check and the close: a first close of an id answers 0, a second
        // one finds nothing and is refused.
        const bool closed = state.With(
            [&](ServerData& data) { return data.globalObjects.sessions.erase(id) == 1; });
        if (!closed)
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeObjects(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("GLOBOBJ_GetGlobObjSubPathTitles", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        if (const int32_t refused = ReadNameRequest(state, call, name))
            return refused;
        std::optional<std::vector<std::string>> titles;
        state.With([&](ServerData& data) {
            // A name is recorded even when it turns out to be unknown, but a null name leaves no
            // trace.
            if (name != nullptr)
                data.globalObjects.titledPaths.push_back(name);
            const auto& kept = data.globalObjects.subPathTitles;
            const auto found = name != nullptr ? kept.find(name) : kept.end();
            if (found != kept.end())
                titles = found->second;
        });
        // With the default titles, "Forms" gives 0, "Stamps" gives ItemNotFound and a null name
        // gives BadParam.
        const int32_t result = name == nullptr ? BadParam : titles ? 0 : ItemNotFound;
        // Built even when there are no titles, because the record must outlive the Reply below;
        // the reply then sends null in its place.
        const WirePath wire(titles.value_or(std::vector<std::string>{}));
        call.Reply("%n%08*{", result, titles ? &wire.Get() : nullptr, g_GlobObjPath_fmt,
                   g_GlobObjPath_offsets);
        return 0;
    });
    registry.Serve("GLOBOBJ_GetObjList", [&state](loopback::ServerCall& call) {
        GlobObjPath* path = nullptr;
        if (const int32_t refused = ReadPathRequest(state, call, path))
            return refused;
        const std::optional<std::string> key = KeyOf(path);
        const SentPath sent = SentPathOf(path);
        std::optional<std::vector<GlobalObject>> objects;
        state.With([&](ServerData& data) {
            GlobalObjectData& store = data.globalObjects;
            // Recorded before the lookup, so paths that find nothing are kept too.
            store.listedPaths.push_back(sent);
            // A missing path or a null element has no key and is answered like an unknown path,
            // with ItemNotFound and not BadParam.
            const auto found = key ? store.objects.find(*key) : store.objects.end();
            if (found != store.objects.end())
                objects = found->second;
        });
        std::vector<std::string> elements;
        // The list carries the requested path back. A null element becomes "" here, but that text
        // is not sent: such a path has no key, so its reply holds a null list.
        for (const auto& element : sent.elements)
            elements.push_back(element.value_or(""));
        WireList wire(elements, objects.value_or(std::vector<GlobalObject>{}));
        call.Reply("%n%08*{", objects ? 0 : ItemNotFound, objects ? wire.Get() : nullptr,
                   g_GlobObjList_fmt, g_GlobObjList_offsets);
        return 0;
    });
    registry.Serve("GLOBOBJ_DelSelectedElements", [&state](loopback::ServerCall& call) {
        GlobObjList* selected = nullptr;
        int32_t id = 0;
        if (call.Read("%08*{%n", &selected, g_GlobObjList_fmt, g_GlobObjList_offsets, &id) != 0)
            return ProtocolError;
        if (!IsOpen(state, id))
            return InvalidHandle;
        if (selected == nullptr) {
            call.Reply("%n", BadParam);
            return 0;
        }
        std::vector<std::string> names;
        // Null names are skipped, and a null array counts as an empty selection, which is still
        // recorded and answered with 0.
        for (int32_t i = 0; selected->objects != nullptr && i < selected->count; ++i)
            if (selected->objects[i].name != nullptr)
                names.push_back(selected->objects[i].name);
        // The names are only noted; store.objects stays as it is, so a later listing still shows
        // the objects.
        state.With([&](ServerData& data) { data.globalObjects.deletions.push_back(names); });
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("GLOBOBJ_GetArchiveObjPath", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        if (const int32_t refused = ReadNameRequest(state, call, name))
            return refused;
        // The name is tested before the vector is built, since a std::string must not be made from
        // a null pointer. "Letter" gives the path "archive", "Letter".
        const WirePath wire(name != nullptr ? std::vector<std::string>{"archive", name}
                                            : std::vector<std::string>{});
        call.Reply("%n%08*{", name != nullptr ? 0 : BadParam,
                   name != nullptr ? &wire.Get() : nullptr, g_GlobObjPath_fmt,
                   g_GlobObjPath_offsets);
        return 0;
    });
}

// Reads a request of one zip file name ("%0s%n"): 0, or the call's refusal.
int32_t ReadZipName(ServerState& state, loopback::ServerCall& call, std::string& name)
{
    char* text = nullptr;
    int32_t id = 0;
    if (call.Read("%08s%n", &text, &id) != 0)
        return ProtocolError;
    if (!IsOpen(state, id))
        return InvalidHandle;
    // A missing name becomes the empty one, so the handlers need not test for null.
    name = text != nullptr ? text : "";
    return 0;
}

void ServeZipFiles(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    // The handlers capture the state and the file store by reference, so both must outlive them.
    const FileStore& files = registry.Files();
    registry.Serve("GLOBOBJ_ZipElement", [&state, &files](loopback::ServerCall& call) {
        GlobObjPath* path = nullptr;
        if (const int32_t refused = ReadPathRequest(state, call, path))
            return refused;
        const std::optional<std::string> key = KeyOf(path);
        // A key that is not empty also proves that the array exists and has at least one element,
        // which the index count - 1 below relies on.
        if (!key || key->empty()) {
            call.Reply("%n%08s", BadParam, nullptr);
            return 0;
        }
        const std::optional<std::string> scripted =
            state.With([](ServerData& data) { return data.globalObjects.zipName; });
        // The argument of value_or is evaluated even when a scripted name is set. For the path
        // "Forms", "Letter" it gives "Letter.zip", with the file's contents "zip of Forms/Letter".
        const std::string name =
            scripted.value_or(path->elements[path->count - 1] + std::string(".zip"));
        if (!scripted) {
            const std::string contents = "zip of " + *key;
            (void)files.Write(TransferDirectory + name, 0,
                              reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
        }
        call.Reply("%n%08s", 0, name.c_str());
        return 0;
    });
    registry.Serve("GLOBOBJ_UnzipElement", [&state, &files](loopback::ServerCall& call) {
        std::string name;
        if (const int32_t refused = ReadZipName(state, call, name))
            return refused;
        // The request is noted before the file is looked up, so failed attempts are kept as well.
        state.With([&](ServerData& data) { data.globalObjects.unzipped.push_back(name); });
        bool exists = false;
        // Both parts count: the query itself must succeed and the flag it fills must be true.
        const bool found =
            files.Exists(TransferDirectory + name, exists) == FileStore::Ok && exists;
        call.Reply("%n", found ? 0 : FileNotFound);
        return 0;
    });
    registry.Serve("GLOBOBJ_RemoveZip", [&state, &files](loopback::ServerCall& call) {
        std::string name;
        if (const int32_t refused = ReadZipName(state, call, name))
            return refused;
        state.With([&](ServerData& data) { data.globalObjects.removed.push_back(name); });
        // Without the test for an empty name, Remove would be handed the transfer directory's own
        // path.
        const bool removed = !name.empty() && files.Remove(TransferDirectory + name);
        call.Reply("%n", removed ? 0 : FileNotFound);
        return 0;
    });
}

} // namespace

void RegisterGlobObjFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cglobobj_fingerprints);
    // The default objects are in place before the first handler is registered.
    ServeDefaults(registry.State());
    ServeSessions(registry);
    ServeObjects(registry);
    ServeZipFiles(registry);
    ServeVersionQuery(registry, "GLOBOBJ_query_api_version", 1, 5);
}

} // namespace printsim
