#pragma once
// The records a caller hands to the file-transfer validation, the address book and the user list
// requests and reads back once they have ended.

#include "CStdString.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

// A file-transfer destination to check; the server's message lands in m_strResult.
class CDataSFTPValidation
{
public:
    CStdStr<wchar_t> m_strResult;
    CStdStr<wchar_t> m_strServer;
    CStdStr<wchar_t> m_strPort;
    CStdStr<wchar_t> m_strUser;
    CStdStr<wchar_t> m_strPassword;
    CStdStr<wchar_t> m_strRemoteFolder;
    CStdStr<wchar_t> m_strProxyAddress;
    CStdStr<wchar_t> m_strProxyPort;
    CStdStr<wchar_t> m_strProxyUser;
    CStdStr<wchar_t> m_strProxyPassword;
};

// One entry of an address book: the first values of two attributes of an entry.
class CAddresseBookEntry
{
public:
    CStdStr<wchar_t> m_strFirst;
    CStdStr<wchar_t> m_strSecond;
};

class CDataAddressBook
{
public:
    int32_t m_nKind = 0;                        // 0 the local book, 1 the LDAP book
    int32_t m_nNumber = 0;                      // passed to the server when the book opens
    std::vector<CAddresseBookEntry> m_vEntries; // appended to
};

class CDataUserList
{
public:
    std::vector<CStdStr<wchar_t>> m_vUsers; // appended to
};

} // namespace quarn_ap_internal_framework
