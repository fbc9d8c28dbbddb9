/*
 * Prepares and cleans up the state of one address book request, and turns the server's entry lists
 * into the caller's records. The constructor maps the record's kind to the server's book type and
 * wires a selection that points into the object itself, so the object must stay at its address
 * while a call can use it. The destructor takes back whatever the request's steps left behind:
 * ticket, entry list, open book.
 */
#include "comm/requests/directory/CDataActionAddressBook.h"

#include "comm/requests/directory/CDataDirectoryRequests.h"

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t LocalBookKind = 0;
constexpr int32_t LdapBookKind = 1;
constexpr int32_t LocalBookType = 1; // ADDRESSBOOK_LOCAL
constexpr int32_t LdapBookType = 16; // ADDRESSBOOK_LDAP
constexpr int32_t NoBookType = 0;
constexpr int32_t DirectoryNumber = 21;

int32_t BookTypeOf(int32_t kind)
{
    if (kind == LocalBookKind)
        return LocalBookType;
    return kind == LdapBookKind ? LdapBookType : NoBookType;
}

CStdStr<wchar_t> FirstValue(const ConcordAddressAttr* attributes, int32_t count, int32_t index)
{
    // Gives an empty text for an index past the end, which happens for the last pair of an odd
    // attribute count.
    if (attributes == nullptr || index >= count)
        return {};
    const ConcordAddressAttr& attribute = attributes[index];
    if (attribute.vals == nullptr || attribute.valCount <= 0 || attribute.vals[0].value == nullptr)
        return {};
    return CStdStr<wchar_t>(attribute.vals[0].value);
}

} // namespace

void AppendAddressEntries(const ConcordAddressList& list, std::vector<CAddresseBookEntry>& entries)
{
    for (int32_t i = 0; list.entries != nullptr && i < list.count; ++i) {
        const ConcordAddressEntry* entry = list.entries[i];
        if (entry == nullptr)
            continue;
        // An entry with 3 attributes gives two records: positions 0 and 1, then position 2 with an
        // empty second text.
        for (int32_t a = 0; a < entry->attrCount; a += 2) {
            CAddresseBookEntry added;
            added.m_strFirst = FirstValue(entry->attrs, entry->attrCount, a);
            added.m_strSecond = FirstValue(entry->attrs, entry->attrCount, a + 1);
            entries.push_back(added);
        }
    }
}

CDataActionAddressBook::CDataActionAddressBook(const CDataAddressBook& record)
    : CDataActionConcord(false), m_nBookType(BookTypeOf(record.m_nKind)),
      m_nNumber(record.m_nNumber)
{
    m_Local.name = m_strLocalName.data();
    m_Ldap.number = DirectoryNumber;
    m_Selection.local = &m_Local;
    m_Selection.ldap = &m_Ldap;
}

CDataActionAddressBook::~CDataActionAddressBook()
{
    // The list and the book are tested because the regular steps clear them once handed back;
    // without that they would be released twice.
    ReleaseTicket();
    if (m_pEntries != nullptr)
        freeAddressList(m_pEntries);
    if (m_Book.server != nullptr)
        ADDRESS_CloseBookEx(&m_Book, nullptr);
}

} // namespace quarn_ap_internal_framework
