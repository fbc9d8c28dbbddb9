#pragma once
// The items of a request as a handler read them, written as MailboxContents::lastRequest keeps
// them, so that tests see what travelled and in which order.

#include "mailbox_stubs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace printsim::scan {

class RequestItems
{
public:
    RequestItems& Number(int32_t value);
    RequestItems& Flag(bool value);
    RequestItems& Text(const char* text);
    RequestItems& Bytes(const char* bytes, std::size_t size);
    RequestItems& Numbers(const int32_t* values, int32_t count);
    RequestItems& Texts(char* const* texts, int32_t count);
    RequestItems& Attributes(const ScanAttributes* attributes);
    // The rule's seven texts, each up to its NUL, joined by '|'.
    RequestItems& Rule(const MailboxSearchRule& rule);

    std::vector<std::string> Take() { return std::move(m_items); }

private:
    std::vector<std::string> m_items;
};

} // namespace printsim::scan
