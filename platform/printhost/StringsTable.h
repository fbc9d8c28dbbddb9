#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The translations of one ".strings" file: "key" = "value"; entries (a lone "key"; maps the key
// to itself), with C comments, in UTF-8 or in UTF-16 after its byte-order mark. Keys and values
// are UTF-8. Quoted texts know the escapes \n \t \r \" \' \\ and \Uxxxx / \uxxxx; words may stand
// unquoted. Reading stops at the first malformed entry and keeps the entries before it.
using StringsTable = std::map<std::string, std::string>;

StringsTable ParseStringsFile(const std::vector<uint8_t>& bytes);
