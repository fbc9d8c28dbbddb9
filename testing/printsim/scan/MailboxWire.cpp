/*
 * Turns entries of the scan state into the C records that the encoder reads, without copying a
 * string. Add gathers pointers entry by entry, and List then fills in the array addresses and
 * counts, so it belongs after the last Add: a later Add can move the arrays and leave the list
 * pointing at old memory.
 */
#include "printsim/scan/MailboxWire.h"

namespace printsim::scan {

namespace {

// The encoder only reads what it is given; the records name the state's own strings.
char* Text(const std::optional<std::string>& text)
{
    return text ? const_cast<char*>(text->c_str()) : nullptr;
}

} // namespace

void WireMailboxObjects::Add(const MailboxObjectEntry& object)
{
    // The deque keeps this reference valid when the next line appends the second vector; a
    // std::vector of vectors could move its elements.
    std::vector<char*>& keys = m_texts.emplace_back();
    std::vector<char*>& values = m_texts.emplace_back();
    for (const ScanPair& pair : object.attributes) {
        keys.push_back(Text(pair.key));
        values.push_back(Text(pair.value));
    }
    MailboxObject record{};
    record.objectId = object.id;
    record.objectType = object.type;
    // Taken once both vectors are full, because push_back may move their storage.
    record.attributes[0].keys = keys.data();
    record.attributes[0].values = values.data();
    record.attributes[0].count = static_cast<int32_t>(keys.size());
    m_objects.push_back(record);
}

MailboxObjectList* WireMailboxObjects::List()
{
    m_list.objects = m_objects.data();
    m_list.count = static_cast<int32_t>(m_objects.size());
    return &m_list;
}

void WireSavedSets::Add(const SavedAttributesSet& set)
{
    m_names.push_back(const_cast<char*>(set.name.c_str()));
    m_texts.push_back(const_cast<char*>(set.text.c_str()));
}

ScanSavedAttributesList* WireSavedSets::List()
{
    m_list.names = m_names.data();
    m_list.texts = m_texts.data();
    m_list.count = static_cast<int32_t>(m_names.size());
    return &m_list;
}

} // namespace printsim::scan
