/*
 * Builds and searches the lists of mailbox objects and saved sets. AddObject appends an entry and
 * WithAttribute then works on the last one, so calls are chained as an object followed by its
 * attributes. The two find methods scan from the front and hand back pointers into the vectors,
 * which a later append or erase can leave dangling. AttributeOf and SetAttribute both act on the
 * first pair with the key, so a value that was set is the one read back.
 */
#include "printsim/scan/MailboxContents.h"

#include <algorithm>
#include <cassert>

namespace printsim {

MailboxContents& MailboxContents::AddObject(std::string mailbox, int32_t type, std::string name,
                                            int32_t pages)
{
    MailboxObjectEntry object;
    object.id = NewObjectId();
    object.type = type;
    object.mailbox = std::move(mailbox);
    object.attributes.push_back({std::string("NAME"), std::move(name)});
    object.pages = pages;
    objects.push_back(std::move(object));
    return *this;
}

MailboxContents& MailboxContents::WithAttribute(std::string key, std::string value)
{
    assert(!objects.empty() && "WithAttribute follows AddObject");
    // Appends without looking for the key, so a second "NAME" given here stays hidden behind the
    // one AddObject stored first.
    objects.back().attributes.push_back({std::move(key), std::move(value)});
    return *this;
}

MailboxContents& MailboxContents::AddSavedSet(SavedAttributesSet set)
{
    savedSets.push_back(std::move(set));
    return *this;
}

MailboxObjectEntry* MailboxContents::FindObject(const std::string& mailbox, int32_t id)
{
    auto found = std::find_if(objects.begin(), objects.end(), [&](const MailboxObjectEntry& o) {
        // Ids are shared by all mailboxes, so the mailbox is compared too: an object is not found
        // through another mailbox's name.
        return o.id == id && o.mailbox == mailbox;
    });
    return found != objects.end() ? &*found : nullptr;
}

SavedAttributesSet* MailboxContents::FindSet(const std::string& mailbox, int32_t category,
                                             const std::string& name)
{
    auto found = std::find_if(savedSets.begin(), savedSets.end(), [&](const SavedAttributesSet& s) {
        return s.mailbox == mailbox && s.category == category && s.name == name;
    });
    return found != savedSets.end() ? &*found : nullptr;
}

std::string AttributeOf(const MailboxObjectEntry& object, const std::string& key)
{
    // A pair that has no value reads as "", the same as a key that is not there.
    for (const ScanPair& pair : object.attributes)
        if (pair.key == key)
            return pair.value.value_or("");
    return "";
}

void SetAttribute(MailboxObjectEntry& object, const std::string& key, std::string value)
{
    for (ScanPair& pair : object.attributes) {
        if (pair.key == key) {
            pair.value = std::move(value);
            return;
        }
    }
    object.attributes.push_back({key, std::move(value)});
}

} // namespace printsim
