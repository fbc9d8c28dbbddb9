#pragma once
// What the simulated server keeps inside its scan mailboxes (ScanScenario::mailboxes names them
// and holds their passwords): mailbox objects (folders, scanned and imported jobs) with their
// attributes and sharing, each mailbox's quota and named sets of saved scan settings, running
// searches and started imports, and the items of the last request that the mailbox, saved
// attribute and page information handlers read, kept for tests.

#include "printsim/scan/ScanPair.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace printsim {

// The kinds of MailboxObject_t.
enum MailboxObjectKind : int32_t
{
    MailboxKind = 0,
    FolderKind = 1,
    JobKind = 2,
    FolderOrJobKind = 3,
    ImportedJobKind = 4,
};

struct MailboxObjectEntry
{
    int32_t id = 0;
    int32_t type = JobKind;
    std::string mailbox;
    std::vector<ScanPair> attributes; // "NAME" is the object's name
    std::vector<std::string> sharedWith;
    int32_t pages = 1;
};

struct SavedAttributesSet
{
    std::string mailbox;
    int32_t category = 0; // the plain operations' sets are of category 0
    std::string name;
    std::string text;
    std::vector<ScanPair> settings;
};

struct MailboxContents
{
    // A new object of the mailbox named `name`; its id follows the last one given.
    MailboxContents& AddObject(std::string mailbox, int32_t type, std::string name,
                               int32_t pages = 1);
    MailboxContents& WithAttribute(std::string key, std::string value);
    MailboxContents& AddSavedSet(SavedAttributesSet set);

    // The object of the mailbox with the id, or null.
    MailboxObjectEntry* FindObject(const std::string& mailbox, int32_t id);
    SavedAttributesSet* FindSet(const std::string& mailbox, int32_t category,
                                const std::string& name);
    int32_t NewObjectId() { return nextObjectId++; }

    std::vector<MailboxObjectEntry> objects;
    std::map<std::string, int32_t> quotas; // by mailbox; 0 when never set
    std::vector<SavedAttributesSet> savedSets;
    std::set<int32_t> searches;                     // ids of searches not cancelled
    std::map<int32_t, std::string> imports;         // started imports: id, file name
    std::map<int32_t, std::string> importMailboxes; // started imports: id, mailbox
    int32_t nextObjectId = 100;
    int32_t nextSearchId = 1;
    int32_t nextImportId = 500;

    // The items of the last request read, in the order they travel ("%O" slots left out):
    // numbers in decimal, bools "true"/"false", texts as they came, absent ones "<absent>",
    // fixed arrays as all their bytes, counted arrays "[a,b]", attribute lists "{k=v,k2=v2}".
    std::vector<std::string> lastRequest;
};

// The value of the object's attribute, or "" when it has none.
std::string AttributeOf(const MailboxObjectEntry& object, const std::string& key);
void SetAttribute(MailboxObjectEntry& object, const std::string& key, std::string value);

} // namespace printsim
