/*
 * Turns a wide name into UTF-8 and stores it in the fixed field.
 */
#include "comm/requests/mailbox/MailboxName.h"

#include "StrFmt.h"

#include <cstring>

namespace quarn_ap_internal_framework {

bool MailboxName::Set(const CStdStr<wchar_t>& name)
{
    return SetUtf8(StrFmt::String2string(name, false));
}

bool MailboxName::SetUtf8(const std::string& utf8)
{
    if (utf8.size() >= FieldBytes)
        return false;
    // Clears the tail that a longer earlier name would leave behind the new one.
    m_Field.fill('\0');
    std::memcpy(m_Field.data(), utf8.data(), utf8.size());
    return true;
}

} // namespace quarn_ap_internal_framework
