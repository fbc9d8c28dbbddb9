#pragma once

#include "CStdString.h"

#include <array>
#include <cstddef>
#include <string>

namespace quarn_ap_internal_framework {

// A name the mailbox calls send as a fixed field of 512 bytes: its UTF-8 form, then zero bytes.
class MailboxName
{
public:
    static constexpr std::size_t FieldBytes = 512;

    // False, leaving the field as it was, for a name whose UTF-8 form needs more than 511 bytes.
    bool Set(const CStdStr<wchar_t>& name);
    bool SetUtf8(const std::string& utf8);
    bool Empty() const { return m_Field[0] == '\0'; }
    const char* Field() const { return m_Field.data(); }

private:
    std::array<char, FieldBytes> m_Field{};
};

} // namespace quarn_ap_internal_framework
