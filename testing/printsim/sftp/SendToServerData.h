#pragma once
// What the send-to-server service (sftp/SftpFamily.cpp) keeps: what clients sent it, its proxy
// settings and address books, and the answers a test sets. Part of the server's state, reached
// under its lock.

#include "printsim/Scenario.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace printsim {

// An sftp_struct as the server read it; fields in declaration order.
struct SftpDestination
{
    std::optional<std::string> string1, string2, userName, string4, string5, remoteFile;
    int32_t integer1 = 0, integer2 = 0, integer3 = 0;
    std::optional<std::vector<Attribute>> extraParams; // nullopt: none sent
};

// The five values of an SFTP_PutFile and the session it named.
struct SftpPut
{
    int32_t sessionId = 0;
    std::optional<std::string> first, second, third;
    int32_t number = 0;
    std::optional<std::vector<Attribute>> options;
};

struct SftpAddressBook
{
    std::optional<std::string> name;
    std::map<int32_t, std::vector<Attribute>> entries; // by entry id
    int32_t nextEntryId = 1;
};

struct SendToServerData
{
    std::set<int32_t> sessions;
    int32_t nextSessionId = 1;
    // The result an SFTP_OpenSession reply carries; a nonzero one opens nothing and sends id 0.
    int32_t openResult = 0;
    std::vector<SftpPut> puts;
    std::vector<SftpDestination> sent;      // SFTP_SendFile, null records left out
    std::vector<SftpDestination> validated; // SFTP_Validate, null records left out
    // The validation's answer; nullopt replies no string.
    std::optional<std::string> validationAnswer = std::string("destination reachable");
    std::vector<std::optional<std::string>> logs; // SFTP_GetLog
    std::vector<Attribute> proxySettings;
    std::map<int32_t, SftpAddressBook> addressBooks; // by book id
    int32_t nextBookId = 1;
};

} // namespace printsim
