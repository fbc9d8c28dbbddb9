// JPServer: the server's features, asked through the host's callback table, and what they
// change in the session and its models.
#include "JPServer.h"

#include "QnControlInfo.h"
#include "SDMHeap.h"

bool JPServer::IsServerFeatureSupported(const wchar_t* feature) const
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrIsServerFeatureSupported == nullptr)
        return false;
    return m_pFuncList->sdmFuncPtrIsServerFeatureSupported(m_pFuncList->pDataHandle, feature) != 0;
}

bool JPServer::GetServerFeatureValue(const wchar_t* feature, CStdStr<wchar_t>& value) const
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrGetServerFeatureValue == nullptr)
        return false;
    wchar_t* text = nullptr;
    const bool reported =
        m_pFuncList->sdmFuncPtrGetServerFeatureValue(m_pFuncList->pDataHandle, feature, &text) != 0;
    if (text != nullptr) {
        value = text;
        ReleaseHostBlock(text);
    }
    return reported;
}

void JPServer::SetSDMUIData()
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrIsServerFeatureSupported == nullptr)
        return;
    m_jobData.m_bTrapping = IsServerFeatureSupported(L"KT1_TRAPPING");
    m_jobData.m_bHueguard = IsServerFeatureSupported(L"KT1_HUEGUARD");
    m_jobData.m_bNoTabs = !IsServerFeatureSupported(L"PRODUCTION1_TABS");
    m_jobData.m_bMMPreviews = IsServerFeatureSupported(L"PRODUCTION1_MM_PREVIEWS");
    m_jobData.m_bNoPrintSchedule = !IsServerFeatureSupported(L"PrintSchedule");
    m_jobData.m_bNoVDPImposeUIForLL1 = IsServerFeatureSupported(L"NoVDPImposeUI_ForLL1");
    m_jobData.m_bPCLOwnerInfo = IsServerFeatureSupported(L"PCLOwnerInfoEnable");
    SetImposeEnabled();
    SetVDPRangeEnabled();
}

void JPServer::SetImposeEnabled()
{
    CStdStr<wchar_t> value;
    if (GetServerFeatureValue(L"VARNOVERSION", value))
        m_jobData.m_bImpose = ATOI(value.c_str()) > 25;
}

void JPServer::SetVDPRangeEnabled()
{
    CStdStr<wchar_t> value;
    if (GetServerFeatureValue(L"VDPImpose", value))
        m_jobData.m_bVDPRange = ATOI(value.c_str()) > 20;
}

int32_t JPServer::GetServerBookletMakerVersion() const
{
    CStdStr<wchar_t> value;
    return GetServerFeatureValue(L"BOOKLETVERSION", value) ? ATOI(value.c_str()) : 0;
}

bool JPServer::InitController(QnControlInfo& model, int32_t)
{
    if (!model.HasServer() || model.GetPdl() == PdlPcl)
        return true;
    return !IsAborted();
}
