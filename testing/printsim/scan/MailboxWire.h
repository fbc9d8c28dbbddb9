#pragma once
// Mailbox objects and saved attribute sets as the simulated server sends them: records over the
// state's strings, valid while the state they were built from is unchanged.

#include "printsim/scan/MailboxContents.h"

#include "mailbox_stubs.h"

#include <deque>
#include <vector>

namespace printsim::scan {

class WireMailboxObjects
{
public:
    WireMailboxObjects() = default;
    WireMailboxObjects(const WireMailboxObjects&) = delete;
    WireMailboxObjects& operator=(const WireMailboxObjects&) = delete;
    void Add(const MailboxObjectEntry& object);
    MailboxObjectList* List();
    // The object added first (one must have been added).
    MailboxObject* First() { return &m_objects.front(); }

private:
    std::deque<std::vector<char*>> m_texts; // keys, then values, of each object
    std::vector<MailboxObject> m_objects;
    MailboxObjectList m_list{};
};

class WireSavedSets
{
public:
    void Add(const SavedAttributesSet& set);
    ScanSavedAttributesList* List();

private:
    std::vector<char*> m_names;
    std::vector<char*> m_texts;
    ScanSavedAttributesList m_list{};
};

} // namespace printsim::scan
