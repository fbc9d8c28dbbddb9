// The gateway's synchronous server calls: each guards (initialised, or connected), forwards to
// the server-communication object on the caller's thread and returns its result unchanged.
#include "gateway/CApplicationProcessor.h"

#include "gateway/BlockCallGuards.h"
#include "comm/requests/devicekeys/CDataDeviceKeys.h"

#include <string>

namespace quarn_ap_internal_framework {

// The guard is given no data source, so it cannot test the connection: a source that is not
// connected still reaches the communication object, which has to deal with it.
int32_t CApplicationProcessor::BlockGetDeviceMMSupportLevel(const CStdStr<wchar_t>& dataSource,
                                                            unsigned device, long& level)
{
    // The lambda captures by reference, here and in the calls below. That holds only while the
    // guard runs it before returning; a guard that stored or queued it would leave references to
    // parameters that are gone.
    return WhenInitialized([&](CComm_Concord& comm) {
        return comm.BlockGetDeviceMMSupportLevel(dataSource, device, level);
    });
}

// The caller's own map is passed on, not a copy, so entries already in it are visible to the
// communication object. As above, only initialisation is required, not a connection.
int32_t CApplicationProcessor::BlockUpdateDefaultOptions(
    const CStdStr<wchar_t>& dataSource, int device, std::map<std::string, std::string>& options)
{
    return WhenInitialized([&](CComm_Concord& comm) {
        return comm.BlockUpdateDefaultOptions(dataSource, device, options);
    });
}

// The count travels through the reference and the result code stays separate, so a count of 0 can
// be told from a failed call.
int32_t CApplicationProcessor::BlockGetDeviceCount(const CStdStr<wchar_t>& dataSource, int& count)
{
    return WhenInitialized(
        [&](CComm_Concord& comm) { return comm.BlockGetDeviceCount(dataSource, count); });
}

// The communication object takes the flags by pointer. Here they are a reference, so the pointer
// passed on is never null and callers of this method have to supply a vector.
int32_t CApplicationProcessor::BlockGetAttributeValuesEx(const CStdStr<wchar_t>& dataSource,
                                                         unsigned device,
                                                         const CStdStr<wchar_t>& key,
                                                         std::vector<CStdStr<wchar_t>>& values,
                                                         std::vector<int>& flags)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetAttributeValuesEx(dataSource, device, key, values, &flags);
    });
}

// Goes to a call of its own in the communication object and not to the Ex variant without flags,
// so a change made to one path does not reach the other.
int32_t CApplicationProcessor::BlockGetAttributeValues(const CStdStr<wchar_t>& dataSource,
                                                       unsigned device, const CStdStr<wchar_t>& key,
                                                       std::vector<CStdStr<wchar_t>>& values)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetAttributeValues(dataSource, device, key, values);
    });
}

// Both texts are outputs of a single call and share one result code; there is no separate sign for
// just one of them being filled.
int32_t CApplicationProcessor::BlockGetServerMessages(const CStdStr<wchar_t>& dataSource,
                                                      unsigned device, CStdStr<wchar_t>& first,
                                                      CStdStr<wchar_t>& second)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetServerMessages(dataSource, device, first, second);
    });
}

// The two pointers are passed on as given, with no null check and no copy on the way, so the
// objects must stay alive until the call returns.
int32_t CApplicationProcessor::BlockGetDynamicKeysOptions(const CStdStr<wchar_t>& dataSource,
                                                          CDataDeviceKeys* keys,
                                                          CDataDeviceKeysDefaultValues* defaults)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetDynamicKeysOptions(dataSource, keys, defaults);
    });
}

// Takes the same arguments as BlockGetDynamicKeysOptions and differs only in the call it forwards
// to, so the two are easily mixed up when editing.
int32_t CApplicationProcessor::BlockGetTintwellKeys(const CStdStr<wchar_t>& dataSource,
                                                    CDataDeviceKeys* keys,
                                                    CDataDeviceKeysDefaultValues* defaults)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetTintwellKeys(dataSource, keys, defaults);
    });
}

// Has no output for default values, unlike the two calls above; starredKeys is input only and
// comes back unchanged.
int32_t CApplicationProcessor::BlockGetKeysOptionsDynamic(
    const CStdStr<wchar_t>& dataSource, CDataDeviceKeys* keys,
    const std::vector<CStdStr<wchar_t>>& starredKeys)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetKeysOptionsDynamic(dataSource, keys, starredKeys);
    });
}

// With no output parameter, the result code is all the caller learns.
int32_t CApplicationProcessor::BlockRemoveMixedMediaAttributes(const CStdStr<wchar_t>& dataSource,
                                                               const CStdStr<wchar_t>& jobId)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockRemoveMixedMediaAttributes(dataSource, jobId);
    });
}

// The pairs are passed on in the caller's order, and duplicate keys are not merged here.
int32_t CApplicationProcessor::BlockSetJobAttributes(const CStdStr<wchar_t>& dataSource,
                                                     const CStdStr<wchar_t>& jobId,
                                                     const std::vector<KeyValue>& attributes)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockSetJobAttributes(dataSource, jobId, attributes);
    });
}

// Nothing here empties the vector before the call, so a caller that reuses one should clear it
// first if old pairs must not be mistaken for new ones.
int32_t CApplicationProcessor::BlockGetJobAttributes(const CStdStr<wchar_t>& dataSource,
                                                     const CStdStr<wchar_t>& jobId,
                                                     std::vector<KeyValue>& attributes)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetJobAttributes(dataSource, jobId, attributes);
    });
}

// The new ID comes back in a parameter of its own while jobId stays as passed, so the caller holds
// both IDs afterwards.
int32_t CApplicationProcessor::BlockUnarchiveJob(const CStdStr<wchar_t>& dataSource,
                                                 const CStdStr<wchar_t>& jobId,
                                                 CStdStr<wchar_t>& newJobId)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockUnarchiveJob(dataSource, jobId, newJobId);
    });
}

// Fetches default values without any keys; a caller that wants both in one call has
// BlockGetDynamicKeysOptions or BlockGetTintwellKeys.
int32_t CApplicationProcessor::BlockGetKeysDefaultValues(const CStdStr<wchar_t>& dataSource,
                                                         CDataDeviceKeysDefaultValues* defaults)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetKeysDefaultValues(dataSource, defaults);
    });
}

// The localized flag is passed on unchanged; no locale of the gateway is looked up or added here.
int32_t CApplicationProcessor::BlockGetKeysOptionsOutsidePPD(const CStdStr<wchar_t>& dataSource,
                                                             CDataDeviceKeys* keys,
                                                             bool localized)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetKeysOptionsOutsidePPD(dataSource, keys, localized);
    });
}

// The answer lies in the result code itself, as there is no output parameter. Do not test it as a
// bool: an error such as -3070 is non-zero and would convert to true.
int32_t CApplicationProcessor::BlockDoesPreviewPageThumbnailPNGExist(
    const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId, long page)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockDoesPreviewPageThumbnailPNGExist(dataSource, jobId, page);
    });
}

// Reads one key per call; for several keys of the same job, BlockGetJobAttributes needs only one
// pass through the guard.
int32_t CApplicationProcessor::BlockGetJobAttribute(const CStdStr<wchar_t>& dataSource,
                                                    const CStdStr<wchar_t>& jobId,
                                                    const CStdStr<wchar_t>& key,
                                                    CStdStr<wchar_t>& value)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetJobAttribute(dataSource, jobId, key, value);
    });
}

// The Ex call and the plain one below have the same signature but separate targets, so swapping
// them compiles without a warning.
int32_t CApplicationProcessor::BlockGetPreviewPagesCountEx(const CStdStr<wchar_t>& dataSource,
                                                           const CStdStr<wchar_t>& jobId,
                                                           long& count)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetPreviewPagesCountEx(dataSource, jobId, count);
    });
}

int32_t CApplicationProcessor::BlockGetPreviewPagesCount(const CStdStr<wchar_t>& dataSource,
                                                         const CStdStr<wchar_t>& jobId, long& count)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockGetPreviewPagesCount(dataSource, jobId, count);
    });
}

// The IDs go straight into the caller's vector, which is not cleared here beforehand.
int32_t CApplicationProcessor::BlockGetJobList(const CStdStr<wchar_t>& dataSource,
                                               std::vector<CStdStr<wchar_t>>& jobIds)
{
    return WhenConnected(dataSource,
                         [&](CComm_Concord& comm) { return comm.BlockGetJobList(dataSource, jobIds); });
}

// Events can arrive after this call has returned, so whatever userData points to must outlive the
// registration and not just the call. The pointer is passed on as it is; the gateway keeps no
// copy.
int32_t CApplicationProcessor::BlockRegisterForServerEvents(const CStdStr<wchar_t>& dataSource,
                                                            ConcordServerEventCallback callback,
                                                            void* userData)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.BlockRegisterForServerEvents(dataSource, callback, userData);
    });
}

// BlockConnectJP adds its own count on the communication object directly, so a caller that
// connected that way must not add another for the same connect.
int32_t CApplicationProcessor::AddConnectionCount(const CStdStr<wchar_t>& dataSource)
{
    return WhenConnected(dataSource,
                         [&](CComm_Concord& comm) { return comm.AddConnectionCount(dataSource); });
}

// The handle comes back through a pointer to the caller's pointer. Setting that pointer to null
// beforehand lets the caller see whether one was handed out.
int32_t CApplicationProcessor::GetConcordServerHandle(const CStdStr<wchar_t>& dataSource,
                                                      ConcordServerHandle** handle)
{
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.GetConcordServerHandle(dataSource, handle);
    });
}

// Two tests have to agree: the guard's and the communication object's own. Every code other than
// kApOk turns into false, so a caller cannot tell an uninitialised gateway from a source that is
// not connected.
bool CApplicationProcessor::IsConnected(const CStdStr<wchar_t>& dataSource)
{
    const int32_t ready = WhenConnected(dataSource, [&](CComm_Concord& comm) {
        return comm.IsConnected(dataSource) ? kApOk : kApDataSourceNotFound;
    });
    return ready == kApOk;
}

// An empty path becomes a fresh file "<job>_<page>.jpg" in the temporary folder first.
int32_t CApplicationProcessor::BlockGetPreviewPageThumbnailPNG(const CStdStr<wchar_t>& dataSource,
                                                               const CStdStr<wchar_t>& jobId,
                                                               long page, CStdStr<wchar_t>& path,
                                                               int& rotation)
{
    // The file name is made inside the guard, so a refused call leaves neither a temporary file
    // nor a changed path.
    return WhenConnected(dataSource, [&](CComm_Concord& comm) {
        if (path.empty()) {
            // Job 12 and page 3 give the name 12_3.jpg. A path the caller has already filled skips
            // this step and is used as it stands.
            const CStdStr<wchar_t> name = jobId + L"_" + std::to_wstring(page) + L".jpg";
            // A failure ends the call before the server is asked, and the code returned is that of
            // the file creation.
            if (const int32_t failed = CreateTmpFileName(name, path))
                return failed;
        }
        // The caller's own path variable is used, so a name made above also comes back to the
        // caller.
        return comm.BlockGetPreviewPageThumbnailPNG(dataSource, jobId, page, path, rotation);
    });
}

} // namespace quarn_ap_internal_framework
