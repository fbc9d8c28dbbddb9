#pragma once
// The scan service's attribute keys and values the scan and mailbox requests read.

namespace quarn_ap_internal_framework {

inline constexpr const char SUPPORT_MB_NAMES_KEY[] = "S_STR_MBOX_NAMES";
inline constexpr const char SUPPORT_MB_PASSWORD_KEY[] = "S_MBOX_PASSWORD";
inline constexpr const char ENABLED_MB_NAMES_KEY[] = "E_STR_MBOX_NAMES";
inline constexpr const char ENABLED_MB_PASSWORD_KEY[] = "E_MBOX_PASSWORD";
inline constexpr const char MB_VALUE_YES[] = "YES";
inline constexpr const char MAILBOX_NAME_KEY[] = "MAILBOX";
// The mailbox name and password a retrieval from a mailbox sends.
inline constexpr const char MAILBOX_NAME[] = "";
inline constexpr const char MAILBOX_PASSWORD[] = "";

} // namespace quarn_ap_internal_framework
