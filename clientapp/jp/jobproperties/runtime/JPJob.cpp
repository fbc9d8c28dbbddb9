/*
 * Holds a job's state and answers which of its controls are locked. The constructor copies the
 * host's attributes and lets Init set the flags. Settings then come in through SetSetting, and
 * since SetDocumentSize may fall back on one of them, they must be in place before it is called.
 */
#include "JPJob.h"

#include "StrUtl.h"

JPJob::JPJob(int32_t number, const CStdStr<wchar_t>& id, const CStdStr<wchar_t>& title,
             const CStdStr<wchar_t>& pdl, int32_t deviceIndex)
    : m_nUISessionID(number), m_strTitle(title), m_strID(id), m_strPDL(pdl),
      m_nDeviceIndex(deviceIndex)
{
    Init();
}

void JPJob::Init()
{
    m_bReadOnly = m_bProcessed = m_bOperator = m_bGuest = m_bPCL = m_bMaster = false;
    m_bImposed = m_bVDP = m_bSplitToRecord = m_bArchived = m_bPreview = false;
    m_bPCLOwnerEdit = m_bLooseleaf2 = m_bNoMixedMedia = m_bNoSchedule = false;
    m_bUsesMaster = m_bVDPJobType = false;
    m_bPrintable = true;
}

bool JPJob::IsControlDisabled(const CStdStr<wchar_t>& key, bool hasImposeFlag,
                              bool hasAdminFlag) const
{
    if (m_bGuest)
        return true;
    // This branch decides alone: a read-only job does not reach the imposed and operator tests
    // below. An unarchived PCL job without m_bPCLOwnerEdit disables everything but the copies
    // keys.
    if (m_bReadOnly) {
        if (m_bArchived || !m_bPCL)
            return true;
        if (IsCopiesKey(key))
            return false;
        return !m_bPCLOwnerEdit;
    }
    if (m_bImposed && !hasImposeFlag)
        return true;
    return m_bOperator && hasAdminFlag;
}

bool JPJob::IsCopiesKey(const CStdStr<wchar_t>& key)
{
    return key == L"*num copies" || key == L"*Qn_COPIES";
}

void JPJob::SetSetting(const KeyValue& setting)
{
    const int index = StrUtl::FindKey(m_settings, setting.key.c_str(), /*byValue=*/false);
    // Overwriting in place keeps the order of the settings; a later duplicate of the key stays as
    // it was.
    if (index < 0)
        m_settings.push_back(setting);
    else
        m_settings[static_cast<std::size_t>(index)].value = setting.value;
}

void JPJob::SetDocumentSize(const CStdStr<wchar_t>& size, const CStdStr<wchar_t>& key)
{
    m_strDocumentSize = !size.empty() ? size : StrUtl::GetValue(m_settings, key.c_str());
}
