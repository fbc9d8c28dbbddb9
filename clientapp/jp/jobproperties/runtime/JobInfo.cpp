#include "JobInfo.h"

#include "CJobData.h"
#include "CSDMData.h"
#include "JPJob.h"
#include "QnUnknownSetting.h"
#include "propdeck.h"
#include "StrUtl.h"

#include <utility>

namespace {

CStdStr<wchar_t> Attribute(const std::vector<KeyValue>& attributes, const wchar_t* key)
{
    return StrUtl::GetValue(attributes, key);
}

bool EqualsNoCase(const CStdStr<wchar_t>& text, const wchar_t* expected)
{
    return text.CompareNoCase(expected) == 0;
}

bool IsYes(const std::vector<KeyValue>& attributes, const wchar_t* key)
{
    return EqualsNoCase(Attribute(attributes, key), L"yes");
}

// An attribute value that selects no master. Hosts write the no-setting marker as one blank,
// whatever marker the models use.
bool IsNoMasterValue(const CStdStr<wchar_t>& value)
{
    return value.empty() || value == L" " || IsUnknownSetting(value) ||
           EqualsNoCase(value, L"None");
}

bool HasKey(const std::vector<KeyValue>& attributes, const wchar_t* key)
{
    return StrUtl::FindKey(attributes, key, /*byValue=*/false) >= 0;
}

} // namespace

bool JobInfo::IsPostcriptOrPDFJob(const CStdStr<wchar_t>& pdl)
{
    return pdl == L"postscript" || pdl == L"pdf";
}

bool JobInfo::IsPCLJob(const CStdStr<wchar_t>& pdl)
{
    return pdl == L"pjl" || pdl == L"pcl";
}

bool JobInfo::IsVDPJobType(const CStdStr<wchar_t>& pdl)
{
    for (const wchar_t* vdp : {L"ppml", L"vps", L"vipp", L"vpc", L"qdm"}) {
        if (EqualsNoCase(pdl, vdp))
            return true;
    }
    return false;
}

bool JobInfo::IsVDPJob(const CStdStr<wchar_t>& pdl, bool vdpImpose)
{
    if (IsVDPJobType(pdl))
        return true;
    return IsPostcriptOrPDFJob(pdl) && vdpImpose;
}

bool JobInfo::IsLooseleaf2OptionKey(const CStdStr<wchar_t>& value, const CStdStr<wchar_t>& prefix)
{
    if (value.empty() || value == L"None")
        return false;
    return CStdStr<wchar_t>(value.substr(0, prefix.size())).CompareNoCase(prefix.c_str()) != 0;
}

bool JobInfo::IsLooseleafJob(const std::vector<KeyValue>& attributes, const KeyValue& keyPair)
{
    return !IsNoMasterValue(Attribute(attributes, keyPair.key.substr(1).c_str()));
}

bool JobInfo::IsLooseleaf2Job(const std::vector<KeyValue>& attributes, bool& create)
{
    const KeyValue masterKeys[] = {{L"*QnCreateMaster", L"formC"}, {L"*QnUseMaster", L"formU"}};
    for (const KeyValue& master : masterKeys) {
        const CStdStr<wchar_t> value = Attribute(attributes, master.key.substr(1).c_str());
        if (IsLooseleaf2OptionKey(value, master.value)) {
            create = &master == &masterKeys[0];
            return true;
        }
    }
    return false;
}

bool JobInfo::IsRippedJob(const std::vector<KeyValue>& attributes)
{
    return IsYes(attributes, L"has disk raster?") || IsYes(attributes, L"has memory raster?");
}

std::unique_ptr<JPJob> JobInfo::CreateJob(int32_t number, std::vector<KeyValue> attributes,
                                          const CSDMData& data, const CJobData& features) const
{
    const CStdStr<wchar_t> pdl = Attribute(attributes, L"pdl");
    auto job = std::make_unique<JPJob>(number, Attribute(attributes, L"ID"),
                                       Attribute(attributes, L"title"), pdl,
                                       ATOI(Attribute(attributes, L"device index").c_str()));
    job->m_bGuest = data.m_userName == L"guest";
    job->m_bOperator = data.m_userName == L"operator";

    const CStdStr<wchar_t> status = Attribute(attributes, L"status");
    const bool archived = EqualsNoCase(status, L"archived");
    job->m_bArchived = archived;

    job->m_bPCL = IsPCLJob(pdl);
    if (job->m_bPCL) {
        job->m_bPCLOwnerEdit = features.m_bPCLOwnerInfo;
        job->m_bReadOnly = archived || IsYes(attributes, L"PCLJobReadOnly");
        job->m_settings = std::move(attributes);
        return job;
    }

    const bool isMaster = IsYes(attributes, L"is looseleaf master?");
    job->m_bPrintable = !isMaster;
    bool master = isMaster || IsLooseleafJob(attributes, KeyValue(L"*QnCreateMaster", L"formC"));

    const bool donePrinting = EqualsNoCase(status, L"done printing");
    job->m_bNoSchedule = features.m_bNoPrintSchedule || donePrinting;

    bool vdp = IsVDPJob(pdl, IsYes(attributes, L"QnVDPImpose"));
    const bool looseleaf2 = IsLooseleaf2Job(attributes, master);
    job->m_bLooseleaf2 = looseleaf2;
    job->m_bMaster = master;
    job->m_bVDPJobType = IsVDPJobType(pdl);
    if (!vdp) {
        const bool usesMaster = IsLooseleafJob(attributes, KeyValue(L"*QnUseMaster", L"formU"));
        job->m_bUsesMaster = usesMaster;
        vdp = usesMaster && (looseleaf2 || !features.m_bNoVDPImposeUIForLL1);
    }

    const bool processed = IsRippedJob(attributes);
    job->m_bProcessed = processed;
    const bool readOnly = archived || (master && processed);
    job->m_bNoMixedMedia = master;
    const bool imposed = HasKey(attributes, L"QnImpLayout");
    job->m_bImposed = imposed;
    job->m_bVDP = vdp;
    job->m_bPreview = !archived && !donePrinting && !vdp && !imposed &&
                      (processed || (EqualsNoCase(status, L"done spooling") &&
                                     IsPostcriptOrPDFJob(pdl)));

    bool split = job->m_strID.empty() || IsPostcriptOrPDFJob(pdl);
    if (imposed && Attribute(attributes, L"*QnSplitToRec") == L"False")
        split = false;
    job->m_bSplitToRecord = split;
    job->m_bReadOnly = readOnly;
    job->m_settings = std::move(attributes);
    return job;
}
