/*
 * Turns the attribute pairs a host hands in into a JPJob whose flags say what can be done with the
 * job. CreateJob looks up the classifying attributes in one pass, settles PCL jobs early, then
 * derives the master, VDP, read-only, preview and split flags in an order where later flags use
 * earlier ones. The public tests apply the same helper rules to a single value or to a whole
 * attribute list, so a rule changed in a helper changes both.
 */
#include "JobInfo.h"

#include "CJobData.h"
#include "CSDMData.h"
#include "JPJob.h"
#include "QnUnknownSetting.h"
#include "propdeck.h"
#include "StrUtl.h"

#include <cstdint>
#include <string_view>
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

bool IsYesValue(const CStdStr<wchar_t>& value)
{
    return EqualsNoCase(value, L"yes");
}

// Whether the server holds raster data of the job, on disk or in memory.
bool HasRaster(const CStdStr<wchar_t>& diskRaster, const CStdStr<wchar_t>& memoryRaster)
{
    return IsYesValue(diskRaster) || IsYesValue(memoryRaster);
}

// An attribute value that selects no master. Hosts write the no-setting marker as one blank,
// whatever marker the models use.
bool IsNoMasterValue(const CStdStr<wchar_t>& value)
{
    return value.empty() || value == L" " || IsUnknownSetting(value) ||
           EqualsNoCase(value, L"None");
}

// Whether one of the master values names a Looseleaf 2 master, the create-master value first; on a
// hit `create` tells which.
bool NamesLooseleaf2Master(const CStdStr<wchar_t>& createMaster, const CStdStr<wchar_t>& useMaster,
                           bool& create)
{
    if (JobInfo::IsLooseleaf2OptionKey(createMaster, L"formC")) {
        create = true;
        return true;
    }
    if (JobInfo::IsLooseleaf2OptionKey(useMaster, L"formU")) {
        create = false;
        return true;
    }
    return false;
}

// The attributes a new job is classified by, each the value of its key's first pair.
class ClassifyingAttributes
{
public:
    enum Name
    {
        Pdl,
        Id,
        Title,
        DeviceIndex,
        Status,
        PclReadOnly,
        IsMaster,
        CreateMaster,
        UseMaster,
        VdpImpose,
        DiskRaster,
        MemoryRaster,
        ImposeLayout,
        SplitToRecord,
        Count
    };

    // Keeps pointers into `attributes` rather than copies, so the list must outlive this object
    // and must not be changed while it is read.
    explicit ClassifyingAttributes(const std::vector<KeyValue>& attributes)
    {
        StrUtl::FindFirstValues(attributes, Keys, Count, m_values);
    }

    const CStdStr<wchar_t>& operator[](Name name) const
    {
        static const CStdStr<wchar_t> none;
        return m_values[name] != nullptr ? *m_values[name] : none;
    }
    // Tells an absent key from one with an empty value, which operator[] returns alike.
    bool Has(Name name) const { return m_values[name] != nullptr; }

private:
    // In the order of Name, since each enumerator is the index of its key here.
    static constexpr std::wstring_view Keys[Count] = {L"pdl",
                                                      L"ID",
                                                      L"title",
                                                      L"device index",
                                                      L"status",
                                                      L"PCLJobReadOnly",
                                                      L"is looseleaf master?",
                                                      L"QnCreateMaster",
                                                      L"QnUseMaster",
                                                      L"QnVDPImpose",
                                                      L"has disk raster?",
                                                      L"has memory raster?",
                                                      L"QnImpLayout",
                                                      L"*QnSplitToRec"};

    const CStdStr<wchar_t>* m_values[Count] = {};
};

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
    // With the prefix "formC", the value "FORMC12" is cut to "FORMC" and matches, so the result is
    // false; "Book" differs and gives true. A value shorter than the prefix can't match it and
    // gives true as well.
    return CStdStr<wchar_t>(value.substr(0, prefix.size())).CompareNoCase(prefix.c_str()) != 0;
}

bool JobInfo::IsLooseleafJob(const std::vector<KeyValue>& attributes, const KeyValue& keyPair)
{
    // For the key "*QnUseMaster" the attribute read is "QnUseMaster". The key must not be empty,
    // as substr(1) would throw.
    return !IsNoMasterValue(Attribute(attributes, keyPair.key.substr(1).c_str()));
}

bool JobInfo::IsLooseleaf2Job(const std::vector<KeyValue>& attributes, bool& create)
{
    return NamesLooseleaf2Master(Attribute(attributes, L"QnCreateMaster"),
                                 Attribute(attributes, L"QnUseMaster"), create);
}

bool JobInfo::IsRippedJob(const std::vector<KeyValue>& attributes)
{
    return HasRaster(Attribute(attributes, L"has disk raster?"),
                     Attribute(attributes, L"has memory raster?"));
}

std::unique_ptr<JPJob> JobInfo::CreateJob(int32_t number, std::vector<KeyValue> attributes,
                                          const CSDMData& data, const CJobData& features) const
{
    using Attr = ClassifyingAttributes;
    // `read`, `pdl` and `status` refer into `attributes`, so the list is moved into the job only
    // as the last step of each path.
    const ClassifyingAttributes read(attributes);
    const CStdStr<wchar_t>& pdl = read[Attr::Pdl];
    auto job = std::make_unique<JPJob>(number, read[Attr::Id], read[Attr::Title], pdl,
                                       ATOI(read[Attr::DeviceIndex].c_str()));
    job->m_bGuest = data.m_userName == L"guest";
    job->m_bOperator = data.m_userName == L"operator";

    const CStdStr<wchar_t>& status = read[Attr::Status];
    const bool archived = EqualsNoCase(status, L"archived");
    job->m_bArchived = archived;

    job->m_bPCL = IsPCLJob(pdl);
    // PCL jobs are done here: of the flags below only m_bReadOnly is set for them, and the master,
    // VDP, preview and split flags keep the values JPJob starts with.
    if (job->m_bPCL) {
        job->m_bPCLOwnerEdit = features.m_bPCLOwnerInfo;
        job->m_bReadOnly = archived || IsYesValue(read[Attr::PclReadOnly]);
        job->m_settings = std::move(attributes);
        return job;
    }

    const bool isMaster = IsYesValue(read[Attr::IsMaster]);
    job->m_bPrintable = !isMaster;
    bool master = isMaster || !IsNoMasterValue(read[Attr::CreateMaster]);

    const bool donePrinting = EqualsNoCase(status, L"done printing");
    job->m_bNoSchedule = features.m_bNoPrintSchedule || donePrinting;

    bool vdp = IsVDPJob(pdl, IsYesValue(read[Attr::VdpImpose]));
    // A Looseleaf 2 hit overwrites `master`: true when QnCreateMaster names the master, false when
    // only QnUseMaster does. Without a hit the value worked out above stands.
    const bool looseleaf2 =
        NamesLooseleaf2Master(read[Attr::CreateMaster], read[Attr::UseMaster], master);
    job->m_bLooseleaf2 = looseleaf2;
    job->m_bMaster = master;
    job->m_bVDPJobType = IsVDPJobType(pdl);
    // A job that is VDP by its own language or imposition skips this, so m_bUsesMaster is not set
    // for it. Another job that uses a master becomes VDP too, for Looseleaf 1 only while
    // m_bNoVDPImposeUIForLL1 is off.
    if (!vdp) {
        const bool usesMaster = !IsNoMasterValue(read[Attr::UseMaster]);
        job->m_bUsesMaster = usesMaster;
        vdp = usesMaster && (looseleaf2 || !features.m_bNoVDPImposeUIForLL1);
    }

    const bool processed = HasRaster(read[Attr::DiskRaster], read[Attr::MemoryRaster]);
    job->m_bProcessed = processed;
    const bool readOnly = archived || (master && processed);
    job->m_bNoMixedMedia = master;
    const bool imposed = read.Has(Attr::ImposeLayout);
    job->m_bImposed = imposed;
    job->m_bVDP = vdp;
    // A preview needs raster data, or a PostScript or PDF job that has finished spooling. A "done
    // spooling" PDF without raster can be previewed; the same job with a QnImpLayout pair can't,
    // even if that pair's value is empty.
    job->m_bPreview =
        !archived && !donePrinting && !vdp && !imposed &&
        (processed || (EqualsNoCase(status, L"done spooling") && IsPostcriptOrPDFJob(pdl)));

    // A job without an ID starts as splittable whatever its language; an imposed job loses this
    // only when its *QnSplitToRec is exactly "False".
    bool split = job->m_strID.empty() || IsPostcriptOrPDFJob(pdl);
    if (imposed && read[Attr::SplitToRecord] == L"False")
        split = false;
    job->m_bSplitToRecord = split;
    job->m_bReadOnly = readOnly;
    job->m_settings = std::move(attributes);
    return job;
}
