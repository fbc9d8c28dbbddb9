/*
 * Builds the destination record for a file-transfer check out of the caller's wide texts and owns
 * the memory it points to. The server call takes plain pointers, so the texts are stored first and
 * their addresses taken afterwards. The object must therefore neither move nor change its texts
 * while the call can run.
 */
#include "comm/requests/directory/CDataActionSFTPValidation.h"

#include "comm/requests/directory/CDataDirectoryRequests.h"
#include "StrFmt.h"

#include "ccore/ccore.h"

namespace quarn_ap_internal_framework {

namespace {

enum TextSlot : std::size_t
{
    ServerText,
    UserText,
    PasswordText,
    FolderText,
    RemoteFileText,
    TextCount
};

std::string Utf8(const CStdStr<wchar_t>& text)
{
    return StrFmt::String2string(text, false);
}

} // namespace

std::vector<std::pair<std::string, std::string>> CDataActionSFTPValidation::ExtraParameters(
    const CStdStr<wchar_t>& port, const CStdStr<wchar_t>& proxyAddress,
    const CStdStr<wchar_t>& proxyPort, const CStdStr<wchar_t>& proxyUser,
    const CStdStr<wchar_t>& proxyPassword)
{
    std::vector<std::pair<std::string, std::string>> extra;
    if (!proxyAddress.empty()) {
        extra = {{PROXYTYPE_KEY, HTTPPROXYTYPE_VALUE},
                 {ADDRESS_KEY, Utf8(proxyAddress)},
                 {PROXYPORT_KEY, Utf8(proxyPort)},
                 {USERNAME_KEY, Utf8(proxyUser)},
                 {PASSWORD_KEY, Utf8(proxyPassword)}};
    }
    // The comparison is textual: "21" is left out, but "021" would be sent as "ftp_port".
    if (!port.empty() && Utf8(port) != DEFAULT_FTPPORT)
        extra.emplace_back(FTPPORT_KEY, Utf8(port));
    return extra;
}

CDataActionSFTPValidation::CDataActionSFTPValidation(const CDataSFTPValidation& record)
    : CDataActionConcord(false)
{
    // Sized once and filled before the addresses below are taken; a later resize or assignment
    // could leave the destination with dangling pointers.
    m_vTexts.resize(TextCount);
    m_vTexts[ServerText] = Utf8(record.m_strServer);
    m_vTexts[UserText] = record.m_strUser.empty() ? USERNAME_ANONYMOUS : Utf8(record.m_strUser);
    m_vTexts[PasswordText] = Utf8(record.m_strPassword);
    m_vTexts[FolderText] = Utf8(record.m_strRemoteFolder);
    m_vTexts[RemoteFileText] = VALIDATION_REMOTEFILE;
    m_Destination.string2 = m_vTexts[ServerText].data();
    m_Destination.userName = m_vTexts[UserText].data();
    m_Destination.string4 = m_vTexts[PasswordText].data();
    m_Destination.string5 = m_vTexts[FolderText].data();
    m_Destination.remoteFile = m_vTexts[RemoteFileText].data();
    m_Destination.integer1 = 1;

    m_vExtra = ExtraParameters(record.m_strPort, record.m_strProxyAddress, record.m_strProxyPort,
                               record.m_strProxyUser, record.m_strProxyPassword);
    // With nothing extra to send, extraParams keeps the null it was initialized with.
    if (m_vExtra.empty())
        return;
    // The names and values point into the strings of m_vExtra, which must not change from here on.
    // The arrays' own addresses are taken after this loop, since push_back may move them.
    for (auto& [name, value] : m_vExtra) {
        m_vNames.push_back(name.data());
        m_vValues.push_back(value.data());
    }
    m_vFlags.assign(m_vExtra.size(), 0);
    m_vSubLists.assign(m_vExtra.size(), nullptr);
    m_Extra.names = m_vNames.data();
    m_Extra.values = m_vValues.data();
    m_Extra.flags = m_vFlags.data();
    m_Extra.subAttributes = m_vSubLists.data();
    m_Extra.count = static_cast<int32_t>(m_vExtra.size());
    m_Destination.extraParams = &m_Extra;
}

CDataActionSFTPValidation::~CDataActionSFTPValidation()
{
    ReleaseTicket();
    // The finalizing step copies the message without freeing it, so its memory is released here.
    concord_core_free(m_pszMessage);
}

} // namespace quarn_ap_internal_framework
