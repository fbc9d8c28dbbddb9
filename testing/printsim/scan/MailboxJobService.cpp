// One mailbox object's attributes, searches, the editing of the jobs a mailbox holds and the
// import of job files. A search gets an id that MAILBOX_cancelSearch ends; a duplicate or a
// concatenation is a new job named by the request's 512-byte text (a concatenation holds the
// pages of every job of both lists); an import started under a file name becomes an imported job
// of that name once committed with the path the file went to. The numbers and flags the
// interface leaves to the server are read and kept, and change nothing.
#include "printsim/scan/MailboxCalls.h"
#include "printsim/scan/MailboxWire.h"

namespace printsim::scan {

namespace {

// Accepts null so that a FindObject result can be passed straight in. Folders fail the test as
// well, so callers answer ItemNotFound both for an unknown id and for an object that is no job.
bool IsJob(const MailboxObjectEntry* object)
{
    return object != nullptr && (object->type == JobKind || object->type == ImportedJobKind);
}

void ServeAttributes(ServiceRegistry& registry)
{
    // The handlers keep a reference to the state, not a copy, so the state must outlive the
    // registered handlers.
    ServerState& state = registry.State();
    registry.Serve("MAILBOX_getObjectAttributes", [&state](loopback::ServerCall& call) {
        bool flag = false;
        int32_t objectId = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        // A failed read returns before the items are handed over, so lastRequest still holds those
        // of the request before it.
        if (call.Read("%O%#b%#n%0#8s%0#8s%n", nullptr, nullptr, &flag, &objectId, &password,
                      &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        // The items are added in the order Read takes them, because lastRequest promises the order
        // of travel. Tests see a change of this order.
        items.Flag(flag).Number(objectId).Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                // The object is looked up only once the mailbox check gave 0.
                const MailboxObjectEntry* object =
                    checked == 0 ? scan.contents.FindObject(mailbox, objectId) : nullptr;
                // The reply is given a pointer obtained from wire, so wire is declared outside the
                // if and stays alive until Reply has returned.
                WireMailboxObjects wire;
                if (object != nullptr)
                    wire.Add(*object);
                // The result of the mailbox check comes before ItemNotFound, and in both failures
                // the object pointer is null.
                call.Reply("%n%0*{",
                           checked != 0        ? checked
                           : object != nullptr ? 0
                                               : ItemNotFound,
                           object != nullptr ? wire.First() : nullptr, g_MailboxObject_fmt,
                           g_MailboxObject_offsets);
                return 0;
            });
    });
}

// No object is matched against the rule: it is only kept among the items. What a start leaves
// behind is an id in the set of searches, which cancelling takes out again.
void ServeSearch(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("MAILBOX_searchObject", [&state](loopback::ServerCall& call) {
        int32_t second = 0;
        MailboxSearchRule rule{};
        int32_t first = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%#n%#{%#n%0#8s%0#8s%n", nullptr, nullptr, &second, &rule,
                      g_MailboxSearchRule_fmt, g_MailboxSearchRule_offsets, &first, &password,
                      &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(second).Rule(rule).Number(first);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(state, sessionId, mailbox, password, items,
                                [&](ScanScenario& scan, int32_t checked) {
                                    if (checked != 0)
                                        return ReplyNumber(call, checked, 0);
                                    // The counter only goes up, so the id of a cancelled search is
                                    // not handed out again. Starting from 1, two searches get 1
                                    // and 2 even if the first was cancelled in between.
                                    const int32_t id = scan.contents.nextSearchId++;
                                    scan.contents.searches.insert(id);
                                    return ReplyNumber(call, 0, id);
                                });
    });
    registry.Serve("MAILBOX_cancelSearch", [&state](loopback::ServerCall& call) {
        int32_t searchId = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%#n%0#8s%0#8s%n", &searchId, &password, &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(searchId).Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                if (checked != 0)
                    return ReplyResult(call, checked);
                // erase returns how many ids it removed: 1 becomes result 0, and 0 becomes
                // ItemNotFound. Cancelling the same search twice therefore succeeds once and then
                // fails.
                return ReplyResult(call,
                                   scan.contents.searches.erase(searchId) != 0 ? 0 : ItemNotFound);
            });
    });
}

// Both operations accept only scanned or imported jobs of the mailbox in the request. Pages are
// kept as a bare count, so deleting one lowers the number and the position given is only checked,
// not stored.
void ServeDuplicateAndDeletePage(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("MAILBOX_duplicateJob", [&state](loopback::ServerCall& call) {
        char newName[NameBlockBytes] = {};
        int32_t jobId = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%&#i%#n%0#8s%0#8s%n", nullptr, nullptr, newName, 1, NameBlockBytes, &jobId,
                      &password, &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        // The kept item holds all 512 bytes, including what follows the NUL, while the job's name
        // below stops at the first NUL.
        items.Bytes(newName, sizeof newName).Number(jobId);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                if (checked != 0)
                    return ReplyNumber(call, checked, 0);
                const MailboxObjectEntry* job = scan.contents.FindObject(mailbox, jobId);
                if (!IsJob(job))
                    return ReplyNumber(call, ItemNotFound, 0);
                // Copied by value before the push_back, which may move the vector's storage and
                // leave job dangling. The copy keeps the type, pages, sharing and other attributes
                // of the source; only the id and "NAME" are replaced.
                MailboxObjectEntry copy = *job;
                copy.id = scan.contents.NewObjectId();
                SetAttribute(copy, "NAME", BlockText(newName, sizeof newName));
                scan.contents.objects.push_back(copy);
                return ReplyNumber(call, 0, copy.id);
            });
    });
    registry.Serve("MAILBOX_deletePageInJob", [&state](loopback::ServerCall& call) {
        int32_t page = 0;
        int32_t jobId = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%#n%#n%0#8s%0#8s%n", &page, &jobId, &password, &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(page).Number(jobId).Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                if (checked != 0)
                    return ReplyResult(call, checked);
                MailboxObjectEntry* job = scan.contents.FindObject(mailbox, jobId);
                if (!IsJob(job))
                    return ReplyResult(call, ItemNotFound);
                // Pages are counted from 1. For a job of 3 pages, 1 to 3 are accepted while 0 and
                // 4 give BadParam; once the count has come down to 0, every number is refused.
                if (page < 1 || page > job->pages)
                    return ReplyResult(call, BadParam);
                --job->pages;
                return ReplyResult(call, 0);
            });
    });
}

// The pages of the listed jobs of the mailbox, or -1 when one of them is none.
int32_t PagesOf(MailboxContents& contents, const std::string& mailbox, const int32_t* jobs,
                int32_t count)
{
    // An empty list gives 0, which differs from the -1 of a failure, so a caller can pass one. A
    // job listed twice counts twice: the ids 100 and 100 of a job with 2 pages give 4.
    int32_t pages = 0;
    for (int32_t i = 0; i < count; ++i) {
        const MailboxObjectEntry* job = contents.FindObject(mailbox, jobs[i]);
        if (!IsJob(job))
            return -1;
        pages += job->pages;
    }
    return pages;
}

// The mailbox check, the list lengths and the jobs are tested in that order before anything is
// added, so a refused request leaves the objects as they were. The source jobs stay in the mailbox
// after a success.
void ServeConcatenate(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("MAILBOX_concatenateJobs", [&state](loopback::ServerCall& call) {
        char newName[NameBlockBytes] = {};
        int32_t secondCount = 0;
        int32_t* secondJobs = nullptr;
        int32_t secondRead = 0;
        int32_t firstCount = 0;
        int32_t* firstJobs = nullptr;
        int32_t firstRead = 0;
        int32_t second = 0;
        int32_t first = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        // Each list comes with two numbers: firstCount and secondCount are values the request
        // states, firstRead and secondRead are the lengths the lists are walked with.
        if (call.Read("%O%&#i%#n%0n@#8n%#n%0n@#8n%#n%#n%0#8s%0#8s%n", nullptr, nullptr, newName, 1,
                      NameBlockBytes, &secondCount, &secondJobs, 1, &secondRead, &firstCount,
                      &firstJobs, 1, &firstRead, &second, &first, &password, &mailbox,
                      &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Bytes(newName, sizeof newName).Number(secondCount).Numbers(secondJobs, secondRead);
        items.Number(firstCount).Numbers(firstJobs, firstRead).Number(second).Number(first);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                if (checked != 0)
                    return ReplyNumber(call, checked, 0);
                // A stated count must equal the length of its list, and the lists may not both be
                // empty. Counts of 2 and 0 with two ids and none pass; a count of 3 with two ids
                // is BadParam.
                if (firstRead != firstCount || secondRead != secondCount ||
                    firstRead + secondRead == 0)
                    return ReplyNumber(call, BadParam, 0);
                const int32_t firstPages = PagesOf(scan.contents, mailbox, firstJobs, firstRead);
                const int32_t secondPages = PagesOf(scan.contents, mailbox, secondJobs, secondRead);
                // The sum has to wait for this test, since the -1 of a failed list would otherwise
                // be taken off the total: 5 and -1 would make a job of 4 pages.
                if (firstPages < 0 || secondPages < 0)
                    return ReplyNumber(call, ItemNotFound, 0);
                // AddObject returns the contents and not the id, so the id is read beforehand and
                // AddObject then takes the same number. Calling NewObjectId here would use it up:
                // with the counter at 100, the reply would say 100 while the job got 101.
                const int32_t id = scan.contents.nextObjectId;
                scan.contents.AddObject(mailbox, JobKind, BlockText(newName, sizeof newName),
                                        firstPages + secondPages);
                return ReplyNumber(call, 0, id);
            });
    });
}

// A started import lives in two maps under one id, its file name in imports and its mailbox in
// importMailboxes. Start fills both and commit empties both, so they must be changed together. No
// mailbox object exists until the commit.
void ServeImport(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("MAILBOX_importJobStart", [&state](loopback::ServerCall& call) {
        int32_t second = 0;
        char fileName[NameBlockBytes] = {};
        int32_t first = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%#n%&#i%#n%0#8s%0#8s%n", nullptr, nullptr, &second, fileName, 1,
                      NameBlockBytes, &first, &password, &mailbox, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(second).Bytes(fileName, sizeof fileName).Number(first);
        items.Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                const std::string name = BlockText(fileName, sizeof fileName);
                // A text that starts with a NUL gives an empty name and is refused with BadParam,
                // unless the mailbox check already failed, whose result goes first.
                if (checked != 0 || name.empty())
                    return ReplyNumber(call, checked != 0 ? checked : BadParam, 0);
                // Import ids have a counter of their own. The job made at commit gets an object id
                // instead, which the commit's reply does not carry.
                const int32_t id = scan.contents.nextImportId++;
                scan.contents.imports[id] = name;
                scan.contents.importMailboxes[id] = mailbox;
                return ReplyNumber(call, 0, id);
            });
    });
    registry.Serve("MAILBOX_importJobCommit", [&state](loopback::ServerCall& call) {
        char* path = nullptr;
        int32_t importId = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%0#8s%#n%0#8s%0#8s%n", &path, &importId, &password, &mailbox, &sessionId) !=
            0)
            return ProtocolError;
        RequestItems items;
        items.Text(path).Number(importId).Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                if (checked != 0)
                    return ReplyResult(call, checked);
                MailboxContents& contents = scan.contents;
                auto started = contents.importMailboxes.find(importId);
                // An import started in another mailbox is answered like an unknown id. The test
                // against end() must stay first, because the second one reads through the
                // iterator.
                if (started == contents.importMailboxes.end() || started->second != mailbox)
                    return ReplyResult(call, ItemNotFound);
                // Refused before anything is removed, so the import remains started and can still
                // be committed with a path.
                if (path == nullptr)
                    return ReplyResult(call, BadParam);
                // The file name has to be read while the imports entry exists; after the erase,
                // the index operator would create an empty entry and the job would have an empty
                // name. WithAttribute must follow directly, since it writes to the last object of
                // the list.
                contents.AddObject(mailbox, ImportedJobKind, contents.imports[importId]);
                contents.WithAttribute("PATH", path);
                contents.imports.erase(importId);
                // With both entries gone, a second commit of the same id finds nothing and gets
                // ItemNotFound.
                contents.importMailboxes.erase(started);
                return ReplyResult(call, 0);
            });
    });
}

} // namespace

// The Serve functions sit in the unnamed namespace, so this is the way to them from other sources:
// a new one takes effect only once it is called here.
void RegisterMailboxJobs(ServiceRegistry& registry)
{
    ServeAttributes(registry);
    ServeSearch(registry);
    ServeDuplicateAndDeletePage(registry);
    ServeConcatenate(registry);
    ServeImport(registry);
}

} // namespace printsim::scan
