/*
 * Holds the memory, credentials and file behind the scan calls. Settings from the caller's record
 * are converted to UTF-8 and offered as parallel key and value arrays that point into strings
 * owned here. Retrieval lends those arrays out through a second struct and later frees only what
 * was put in their place. The destructors release the ticket before the data.
 */
#include "comm/requests/scan/CDataActionScan.h"

#include "data/CDataMgr.h"
#include "data/CDataSourceUserInfo.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include "ccore/ccore.h"

namespace quarn_ap_internal_framework {

void FreeScanAttributes(ScanAttributes*& list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->count; ++i) {
        // The texts go before the arrays that hold their addresses. Either array may be missing.
        if (list->keys != nullptr)
            concord_core_free(list->keys[i]);
        if (list->values != nullptr)
            concord_core_free(list->values[i]);
    }
    concord_core_free(list->keys);
    concord_core_free(list->values);
    concord_core_free(list);
    list = nullptr;
}

CDataActionScan::CDataActionScan(const CStdStr<wchar_t>& dataSource, bool blocking)
    : CDataActionConcord(blocking)
{
    // Without a data source there is nothing to look up, and m_bCredentials is not set.
    if (dataSource.empty())
        return;
    CDataSourceUserInfo record;
    SingletonHolderMod<CDataMgr>::GetInstance()->GetDataSourceInfo(dataSource, record);
    m_strUser = StrFmt::String2string(record.GetUser(), false);
    m_strPassword = StrFmt::String2string(record.GetPassword(), false);
    m_bCredentials = true;
}

CDataActionScan::~CDataActionScan()
{
    ReleaseTicket();
    FreeScanAttributes(m_pServerAttributes);
}

void CDataActionScan::CopyAttributes(const CDataScan* record)
{
    m_vTexts.clear();
    m_vKeys.clear();
    m_vValues.clear();
    if (record != nullptr) {
        for (const KeyValue& setting : record->m_vSettings) {
            m_vTexts.push_back(StrFmt::String2string(setting.key, false));
            m_vTexts.push_back(StrFmt::String2string(setting.value, false));
        }
    }
    // A second pass, because the strings may move while m_vTexts still grows, which would leave
    // earlier pointers dangling. Keys sit at even positions and values right after them.
    for (std::size_t i = 0; i < m_vTexts.size(); i += 2) {
        m_vKeys.push_back(m_vTexts[i].data());
        m_vValues.push_back(m_vTexts[i + 1].data());
    }
    m_Attributes.keys = m_vKeys.empty() ? nullptr : m_vKeys.data();
    m_Attributes.values = m_vValues.empty() ? nullptr : m_vValues.data();
    m_Attributes.count = static_cast<int32_t>(m_vKeys.size());
}

CDataActionScanRetrieval::~CDataActionScanRetrieval()
{
    ReleaseTicket();
    ReleaseMailboxSettings();
    CloseFile();
}

bool CDataActionScanRetrieval::CloseFile()
{
    if (m_pFile == nullptr)
        return true;
    const bool closed = std::fclose(m_pFile) == 0;
    // Cleared even when closing fails, since the stream can't be used or closed again after
    // fclose.
    m_pFile = nullptr;
    return closed;
}

ScanAttributes* CDataActionScanRetrieval::MailboxSettings()
{
    ReleaseMailboxSettings();
    // Starts out pointing at the arrays owned here; ReleaseMailboxSettings later tells replaced
    // arrays by their changed addresses.
    m_MailboxSettings = *Attributes();
    return &m_MailboxSettings;
}

void CDataActionScanRetrieval::ReleaseMailboxSettings()
{
    const ScanAttributes& own = *Attributes();
    if (m_MailboxSettings.keys != own.keys || m_MailboxSettings.values != own.values) {
        for (int32_t i = 0; i < m_MailboxSettings.count; ++i) {
            // Keys and values are compared separately, as one may be replaced while the other is
            // still our own.
            if (m_MailboxSettings.keys != nullptr && m_MailboxSettings.keys != own.keys)
                concord_core_free(m_MailboxSettings.keys[i]);
            if (m_MailboxSettings.values != nullptr && m_MailboxSettings.values != own.values)
                concord_core_free(m_MailboxSettings.values[i]);
        }
        if (m_MailboxSettings.keys != own.keys)
            concord_core_free(m_MailboxSettings.keys);
        if (m_MailboxSettings.values != own.values)
            concord_core_free(m_MailboxSettings.values);
    }
    // Back to our own arrays, so a second release frees nothing.
    m_MailboxSettings = own;
}

CDataActionScanJobList::~CDataActionScanJobList()
{
    ReleaseTicket();
    if (m_pJobList != nullptr)
        SCAN_freeScanJobList(m_pJobList, nullptr);
}

} // namespace quarn_ap_internal_framework
