#pragma once

#include "comm/CDataActionConcord.h"
#include "CStdString.h"

#include "cquarn.h"

#include <string>
#include <utility>
#include <vector>

namespace quarn_ap_internal_framework {

class CDataSFTPValidation;

inline constexpr const char USERNAME_ANONYMOUS[] = "anonymous";
inline constexpr const char VALIDATION_REMOTEFILE[] = "sftp_validate";
inline constexpr const char DEFAULT_FTPPORT[] = "21";
inline constexpr const char FTPPORT_KEY[] = "ftp_port";
inline constexpr const char PROXYTYPE_KEY[] = "proxy_type";
inline constexpr const char HTTPPROXYTYPE_VALUE[] = "HTTP_PROXY";
inline constexpr const char ADDRESS_KEY[] = "address";
inline constexpr const char PROXYPORT_KEY[] = "proxy_port";
inline constexpr const char USERNAME_KEY[] = "username";
inline constexpr const char PASSWORD_KEY[] = "password";

// The destination record a validation sends, with the extra attributes of its port and proxy.
// Its texts are never traced: the proxy password travels only as an attribute value.
class CDataActionSFTPValidation : public CDataActionConcord
{
public:
    explicit CDataActionSFTPValidation(const CDataSFTPValidation& record);
    ~CDataActionSFTPValidation() override;

    // The extra attributes, or null: none without proxy for an empty port or "21"; "ftp_port"
    // alone without proxy; the five proxy entries, then "ftp_port" for another port.
    static std::vector<std::pair<std::string, std::string>>
    ExtraParameters(const CStdStr<wchar_t>& port, const CStdStr<wchar_t>& proxyAddress,
                    const CStdStr<wchar_t>& proxyPort, const CStdStr<wchar_t>& proxyUser,
                    const CStdStr<wchar_t>& proxyPassword);

    sftp_struct m_Destination{};
    char* m_pszMessage = nullptr; // the server's answer

private:
    std::vector<std::string> m_vTexts; // server address, user, password, folder
    std::vector<std::pair<std::string, std::string>> m_vExtra;
    std::vector<char*> m_vNames;
    std::vector<char*> m_vValues;
    std::vector<uint8_t> m_vFlags;               // all 0: the wire carries one per entry
    std::vector<ConcordAttributes*> m_vSubLists; // all null
    ConcordAttributes m_Extra{};
};

} // namespace quarn_ap_internal_framework
