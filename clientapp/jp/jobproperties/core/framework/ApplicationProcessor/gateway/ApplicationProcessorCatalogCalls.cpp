// The gateway's block calls for the paper catalog, device-link colour profiles and Looseleaf
// masters: a guard, then the server-communication object's call on the caller's thread.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "gateway/BlockCallGuards.h"
#include "data/CDataMgr.h"
#include "gateway/SingletonHolderMod.h"

namespace quarn_ap_internal_framework {

namespace {

// Colour calls take device names of at most this many bytes; a longer one counts as missing.
constexpr std::size_t MaxDeviceNameBytes = 255;

// These names are compared with what the server reports, so changing a letter would quietly switch
// the catalog calls off.
const CStdStr<wchar_t> ProductionCatalog = L"PRODUCTION1_PAPER_CATALOG";
const CStdStr<wchar_t> OtherCatalog = L"NONPPP_PAPER_CATALOG";

// One of the two features is enough; the second is looked up only when the first is not supported.
bool HasPaperCatalog(const CApplicationProcessor& gateway, const CStdStr<wchar_t>& dataSource)
{
    return gateway.IsServerFeatureSupported(dataSource, ProductionCatalog) ||
           gateway.IsServerFeatureSupported(dataSource, OtherCatalog);
}

} // namespace

// A server without a paper catalog is no error: the result is kApOk and checksum keeps the
// caller's value. Give it a known start value to tell this case from a real answer.
int32_t CApplicationProcessor::BlockGetPCChecksum(const CStdStr<wchar_t>& dataSource,
                                                  int32_t& checksum)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        // The feature is asked for inside the guard, so a source that is not connected gives the
        // guard's code and not the kApOk of a missing catalog.
        return HasPaperCatalog(*this, dataSource) ? comm.BlockGetPCChecksum(dataSource, checksum)
                                                  : kApOk;
    });
}

// As with the checksum, kApOk alone does not prove that version was written; it stays as passed
// when there is no catalog.
int32_t CApplicationProcessor::BlockGetPCVersion(const CStdStr<wchar_t>& dataSource,
                                                 CStdStr<wchar_t>& version)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return HasPaperCatalog(*this, dataSource) ? comm.BlockGetPCVersion(dataSource, version)
                                                  : kApOk;
    });
}

// Without a catalog neither media nor columns is touched, so content from an earlier source would
// remain in reused objects.
int32_t CApplicationProcessor::BlockGetPCData(const CStdStr<wchar_t>& dataSource,
                                              PaperCatalogMedia& media,
                                              std::vector<KeyValue>& columns)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return HasPaperCatalog(*this, dataSource) ? comm.BlockGetPCData(dataSource, media, columns)
                                                  : kApOk;
    });
}

// Follows the rules of BlockGetPCData and fills the same types, but through a separate call of the
// communication object.
int32_t CApplicationProcessor::BlockGetFullPCData(const CStdStr<wchar_t>& dataSource,
                                                  PaperCatalogMedia& media,
                                                  std::vector<KeyValue>& columns)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return HasPaperCatalog(*this, dataSource)
                   ? comm.BlockGetFullPCData(dataSource, media, columns)
                   : kApOk;
    });
}

int32_t CApplicationProcessor::BlockGetDeviceLinkProfile(const CStdStr<wchar_t>& dataSource,
                                                         uint32_t deviceIndex,
                                                         const KeyValue& source,
                                                         const KeyValue& destination,
                                                         CStdStr<wchar_t>& profile)
{
    // This guard does not look at the connection, so the test follows by hand and fixes the code
    // for a source that is not connected.
    return WhenInitialized([&](CComm_Concord& comm) {
        if (!IsDataSurceConnected(dataSource))
            return kApDataSourceNotFound;
        // A local record is filled, so the index check and the later read see the same device list
        // even if the data manager's own changes in between.
        CDataSourceUserInfo record;
        const int32_t copied =
            SingletonHolderMod<CDataMgr>::GetInstance()->GetDataSourceInfo(dataSource, record);
        if (copied != kApOk)
            return copied;
        // The index counts from 0: with two devices, 0 and 1 pass and 2 gives kApNoDevices. The
        // size test must stay first, as it keeps the name test from reading past the end. A name
        // of 255 bytes passes, one of 256 does not.
        if (deviceIndex >= record.m_vDevices.size() ||
            record.m_vDevices[deviceIndex].m_sName.size() > MaxDeviceNameBytes)
            return kApNoDevices;
        // The narrow name is widened here; going through c_str() ends it at its first NUL.
        const CStdStr<wchar_t> device(record.m_vDevices[deviceIndex].m_sName.c_str());
        return comm.BlockGetDeviceLinkProfile(dataSource, device, GetLocale(dataSource), source,
                                              destination, profile);
    });
}

// Needs no paper catalog; the connection is the only condition.
int32_t CApplicationProcessor::BlockGetLooseleafNames(const CStdStr<wchar_t>& dataSource,
                                                      LooseleafMasters& masters)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetLooseleafNames(dataSource, masters);
    });
}

// The callback may run after this returns, so what userData points to must live as long as events
// can come.
int32_t CApplicationProcessor::BlockStartLooseleafEvent(const CStdStr<wchar_t>& dataSource,
                                                        ConcordJobEventCallback callback,
                                                        void* userData)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockStartLooseleafEvent(dataSource, callback, userData);
    });
}

} // namespace quarn_ap_internal_framework
