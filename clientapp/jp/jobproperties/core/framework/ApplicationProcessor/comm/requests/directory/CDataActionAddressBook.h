#pragma once

#include "comm/CDataActionConcord.h"

#include "cquarn.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

class CDataAddressBook;
class CAddresseBookEntry;

// Appends one entry per two attributes of each entry of the list (positions 0, 2, 4 ...): the
// first values of the attribute and of the one after it; missing texts become empty.
void AppendAddressEntries(const ConcordAddressList& list, std::vector<CAddresseBookEntry>& entries);

// An address book read ten entries at a time: the local book "user" or the LDAP book 21.
class CDataActionAddressBook : public CDataActionConcord
{
public:
    static constexpr int32_t EntriesPerRead = 10;

    explicit CDataActionAddressBook(const CDataAddressBook& record);
    // Releases an entry list no step took back and closes a book a failed request left open.
    ~CDataActionAddressBook() override;

    ConcordSessionHandle m_Book{}; // open while its server word is set
    int32_t m_nBookType;
    sAddrBookInfo m_Selection{};
    int32_t m_nNumber;
    ConcordAddressList* m_pEntries = nullptr;
    int32_t m_nReadResult = 0;
    int32_t m_nLastRead = 0; // entries the last read delivered

private:
    std::string m_strLocalName = "user";
    slocalAddrBook m_Local{};
    sldapAddrBook m_Ldap{};
};

} // namespace quarn_ap_internal_framework
