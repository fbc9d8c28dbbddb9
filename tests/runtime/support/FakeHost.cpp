/*
 * Plays the host side of a table of C callbacks, answering from a prepared scenario and keeping a
 * log of the calls that arrive. The constructor puts the object's own address in the table, and
 * the static callbacks turn that handle back into the host, log the call and build their reply.
 * Text and lists go out as heap blocks that the receiver gives back through Free, which finds the
 * owning host in a registry shared by all hosts. The log, the callback registration, the hold
 * state and the block count are guarded by m_mutex; the scenario is read without it, so it must
 * not change while calls are running.
 */
#include "FakeHost.h"

#include "SDMHeap.h"
#include "StrFmt.h"

#include <wx/image.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

// Slot 17 has no host handle: the blocks a host handed out are found by address.
struct HandedOut
{
    std::mutex mutex;
    std::map<void*, FakeHost*> blocks; // guarded by mutex
};

// The registry is built on first use, which C++ makes thread-safe, and then serves all hosts in
// the process.
HandedOut& Blocks()
{
    static HandedOut handedOut;
    return handedOut;
}

} // namespace

// The table carries this object's address, so the host must stay in place and outlive any use of
// the table. Slots whose scenario flag is off are not filled in here, which lets a test present a
// host that lacks those functions.
FakeHost::FakeHost(Scenario scenario) : m_scenario(std::move(scenario))
{
    m_table.pDataHandle = this;
    m_table.sdmFuncPtrGetServerData = GetServerData;
    if (m_scenario.withFeatureSlots) {
        m_table.sdmFuncPtrIsServerFeatureSupported = IsServerFeatureSupported;
        m_table.sdmFuncPtrGetServerFeatureValue = GetServerFeatureValue;
    }
    m_table.sdmFuncPtrRegisterServerDataCallback = RegisterServerDataCallback;
    m_table.sdmFuncPtrFree = Free;
    if (m_scenario.withDefaultsSlot)
        m_table.sdmFuncPtrGetPPDDefaults = GetPPDDefaults;
    m_table.sdmFuncPtrGetFonts = GetFonts;
    m_table.sdmFuncPtrGetDeviceLinkProfile = GetDeviceLinkProfile;
    m_table.sdmFuncPtrGetPreviewPageThumbnailPNG = GetThumbnail;
    m_table.sdmFuncPtrGetPreviewPagesCount = GetPreviewPagesCount;
    m_table.sdmFuncPtrPrintJob = PrintJob;
    m_table.sdmFuncPtrPrintSave = PrintSave;
    m_table.sdmFuncPtrUpdateOpenUIData = UpdateOpenUIData;
    m_table.sdmFuncPtrGetTrayInfo = GetTrayInfo;
    m_table.sdmFuncPtrGetTonerInfo = GetTonerInfo;
    m_table.sdmFuncPtrIsLocalHost = IsLocalHost;
    m_table.smdFuncPtrUpdateLooseleafMasters = UpdateLooseleafMasters;
    m_table.smdFuncPtrUpdateTintwellOptions = UpdateTintwellOptions;
    m_table.sdmFuncPtrGetServerInfo = GetServerInfo;
}

// Releases the blocks that were never given back to Free. The registry also holds blocks of other
// hosts, so only entries owned by this one are freed and erased.
FakeHost::~FakeHost()
{
    HandedOut& handedOut = Blocks();
    std::lock_guard<std::mutex> lock(handedOut.mutex);
    for (auto block = handedOut.blocks.begin(); block != handedOut.blocks.end();) {
        if (block->second == this) {
            SDMFree(block->first);
            // Erasing invalidates the current iterator, so the loop goes on from the one erase
            // returns.
            block = handedOut.blocks.erase(block);
        } else {
            ++block;
        }
    }
}

std::vector<std::string> FakeHost::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

// Compares whole log entries, arguments included: after a call logged as "PrintJob 7", asking for
// "PrintJob" gives false. The search runs on the copy from Calls, so the lock is not held during
// it.
bool FakeHost::WasCalled(const std::string& call) const
{
    const std::vector<std::string> calls = Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Makes later GetServerData calls block until ReleaseServerData is called or atMost has passed.
// The limit keeps a forgotten release from hanging the caller forever.
void FakeHost::HoldServerData(std::chrono::milliseconds atMost)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdServerData = true;
    m_holdAtMost = atMost;
}

// Blocks until GetServerData has been entered. That call sets the flag and leaves it set, so a
// wait after an earlier call returns at once.
void FakeHost::WaitForServerDataCall()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_inServerData; });
}

void FakeHost::ReleaseServerData()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdServerData = false;
    }
    // Notifying after the lock is gone lets the woken thread take the mutex straight away. All
    // waiters are woken because the same condition variable also serves WaitForServerDataCall.
    m_changed.notify_all();
}

SDMServerDataCallback FakeHost::Callback() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callback;
}

void* FakeHost::CallbackUserData() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callbackUserData;
}

int FakeHost::OutstandingBlocks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outstanding;
}

std::vector<std::string> FakeHost::SavedJobs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_savedJobs;
}

// Takes m_mutex itself, and std::mutex is not recursive, so callers must not hold it.
void FakeHost::Record(std::string call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

// Returns a tracked copy of the text that the receiver must pass to Free. The extra character is
// the terminator: "A4" takes three wchar_t, and an empty text still yields a valid block of one.
wchar_t* FakeHost::HandOut(const std::wstring& text)
{
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    auto* block = static_cast<wchar_t*>(HandOutBlock(bytes, sdmMemPlain));
    std::memcpy(block, text.c_str(), bytes);
    return block;
}

// Copies text for use inside a larger block. It bypasses the registry and the outstanding count,
// so a list with its strings counts as one block handed out.
wchar_t* FakeHost::NestedText(const std::wstring& text)
{
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    auto* block = static_cast<wchar_t*>(SDMAlloc(bytes, sdmMemPlain));
    std::memcpy(block, text.c_str(), bytes);
    return block;
}

// Allocates a zeroed block, enters it in the registry under this host and counts it as
// outstanding. List builders rely on the zeroing, since they use nCount as a running index from 0.
// The registry lock is released before m_mutex is taken, so the two are never nested and cannot
// deadlock.
void* FakeHost::HandOutBlock(std::size_t bytes, sdmMemType type)
{
    void* block = SDMAlloc(bytes, type);
    std::memset(block, 0, bytes);
    {
        HandedOut& handedOut = Blocks();
        std::lock_guard<std::mutex> lock(handedOut.mutex);
        handedOut.blocks.emplace(block, this);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_outstanding;
    return block;
}

int32_t FakeHost::GetServerData(void* handle, wchar_t** text)
{
    FakeHost& host = Of(handle);
    host.Record("GetServerData");
    bool heldOut = false;
    {
        std::unique_lock<std::mutex> lock(host.m_mutex);
        host.m_inServerData = true;
        host.m_changed.notify_all();
        // The wait gives up the mutex while it sleeps, so another thread can get in to release the
        // hold. With no hold set the condition is already true and the call goes straight on;
        // wait_for returns false only if the time ran out with the hold still in place.
        heldOut = !host.m_changed.wait_for(lock, host.m_holdAtMost,
                                           [&host] { return !host.m_holdServerData; });
    }
    // Logged after the lock's scope has ended, because Record locks the same mutex. The extra
    // entry shows a test that the hold ended by timeout and not by a release.
    if (heldOut)
        host.Record("GetServerData held out");
    if (host.m_scenario.noServerData)
        return 6107;
    *text = host.HandOut(host.m_scenario.serverData);
    return 0;
}

int32_t FakeHost::IsServerFeatureSupported(void* handle, const wchar_t* feature)
{
    FakeHost& host = Of(handle);
    host.Record("IsServerFeatureSupported " + StrFmt::String2string(feature, false));
    return host.m_scenario.features.count(feature) != 0 ? 1 : 0;
}

// Returns 1 when a value was handed out and 0 otherwise, unlike the calls here that return 0 on
// success. A feature listed without a value counts as supported in IsServerFeatureSupported but
// gives 0 here and leaves *value untouched.
int32_t FakeHost::GetServerFeatureValue(void* handle, const wchar_t* feature, wchar_t** value)
{
    FakeHost& host = Of(handle);
    host.Record("GetServerFeatureValue " + StrFmt::String2string(feature, false));
    auto found = host.m_scenario.features.find(feature);
    if (found == host.m_scenario.features.end() || !found->second)
        return 0;
    *value = host.HandOut(*found->second);
    return 1;
}

int32_t FakeHost::RegisterServerDataCallback(void* handle, SDMServerDataCallback callback,
                                             void* userData)
{
    FakeHost& host = Of(handle);
    // A null callback is how a client unregisters; it gets its own log entry and clears the stored
    // pointer below.
    host.Record(callback != nullptr ? "RegisterServerDataCallback" : "UnregisterServerDataCallback");
    std::lock_guard<std::mutex> lock(host.m_mutex);
    host.m_callback = callback;
    host.m_callbackUserData = userData;
    return 0;
}

// Gets no handle, so the owner is looked up by address. A block that is not in the registry is
// still freed, but no host's count changes. The caller's pointer is set to null, so a second call
// through the same pointer returns 7100 and frees nothing twice.
int32_t FakeHost::Free(void** block)
{
    if (block == nullptr || *block == nullptr)
        return 7100;
    FakeHost* host = nullptr;
    {
        HandedOut& handedOut = Blocks();
        std::lock_guard<std::mutex> lock(handedOut.mutex);
        auto found = handedOut.blocks.find(*block);
        if (found != handedOut.blocks.end()) {
            host = found->second;
            // The entry goes before the memory does. Once freed, the address may be handed out
            // again by another thread, and emplace would not replace a stale entry for it.
            handedOut.blocks.erase(found);
        }
    }
    SDMFree(*block);
    *block = nullptr;
    if (host != nullptr) {
        std::lock_guard<std::mutex> lock(host->m_mutex);
        --host->m_outstanding;
    }
    return 0;
}

namespace {

std::string Narrow(const wchar_t* text)
{
    return text != nullptr ? StrFmt::String2string(text, false) : std::string("(null)");
}

// Returns a zeroed array that is not in the registry. The extra byte keeps the request above zero
// when count is 0, as for a font family with no names.
template <typename Record> Record* Records(std::size_t count)
{
    auto* records = static_cast<Record*>(SDMAlloc(count * sizeof(Record) + 1, sdmMemPlain));
    std::memset(records, 0, count * sizeof(Record) + 1);
    return records;
}

} // namespace

// Fills in values in the caller's own list. Keys the scenario does not know keep the szValue they
// came with, and the call still returns 0. Each value found is a separate tracked block. The entry
// is logged last because it lists the keys: device 3 with keys A and B gives "GetPPDDefaults 3 A
// B".
int32_t FakeHost::GetPPDDefaults(void* handle, uint32_t device, SDMKeyValueList* list)
{
    FakeHost& host = Of(handle);
    std::string keys;
    for (int32_t i = 0; i < list->nCount; ++i) {
        SDMKeyValue& entry = list->pKeyValues[i];
        keys += " " + Narrow(entry.szKey);
        auto found = host.m_scenario.ppdDefaults.find(entry.szKey);
        if (found != host.m_scenario.ppdDefaults.end())
            entry.szValue = host.HandOut(found->second);
    }
    host.Record("GetPPDDefaults " + std::to_string(device) + keys);
    return 0;
}

int32_t FakeHost::GetFonts(void* handle, SDMFontInfoArray** fonts)
{
    FakeHost& host = Of(handle);
    host.Record("GetFonts");
    if (host.m_scenario.fonts.empty())
        return 6107;
    auto* list = static_cast<SDMFontInfoArray*>(
        host.HandOutBlock(sizeof(SDMFontInfoArray), sdmMemFontList));
    list->pFonts = Records<SDMFontInfo>(host.m_scenario.fonts.size());
    for (const auto& [family, names] : host.m_scenario.fonts) {
        SDMFontInfo& entry = list->pFonts[list->nCount++];
        entry.szFontName = NestedText(family);
        auto* sizes = static_cast<SDMKeyValueList*>(
            SDMAlloc(sizeof(SDMKeyValueList), sdmMemKeyValueList));
        sizes->pKeyValues = Records<SDMKeyValue>(names.size());
        // This struct comes straight from SDMAlloc and not from HandOutBlock, so its count has to
        // be set before it can serve as an index.
        sizes->nCount = 0;
        for (const std::wstring& name : names)
            sizes->pKeyValues[sizes->nCount++].szKey = NestedText(name);
        entry.pSizeList = sizes;
    }
    *fonts = list;
    return 0;
}

int32_t FakeHost::GetDeviceLinkProfile(void* handle, uint32_t device, SDMKeyValue* source,
                                       SDMKeyValue* destination, wchar_t** profile)
{
    FakeHost& host = Of(handle);
    host.Record("GetDeviceLinkProfile " + std::to_string(device) + " " +
                Narrow(source->szKey) + "=" + Narrow(source->szValue) + " " +
                Narrow(destination->szKey) + "=" + Narrow(destination->szValue));
    const std::pair<std::wstring, std::wstring> pair(source->szValue, destination->szValue);
    // Without a link table, a profile name is made up for any pair: source A and destination B
    // give "A-B". With a table, even an empty one, only listed pairs succeed.
    if (!host.m_scenario.deviceLinks) {
        *profile = host.HandOut(pair.first + L"-" + pair.second);
        return 0;
    }
    const auto link = host.m_scenario.deviceLinks->find(pair);
    if (link == host.m_scenario.deviceLinks->end())
        return 6107;
    *profile = host.HandOut(link->second);
    return 0;
}

int32_t FakeHost::GetThumbnail(void* handle, const wchar_t* jobID, int32_t page, wchar_t** path,
                               int32_t* value)
{
    FakeHost& host = Of(handle);
    host.Record("GetPreviewPageThumbnailPNG " + Narrow(jobID) + " " + std::to_string(page) + " " +
                Narrow(*path));
    // With no preview images set up, the call succeeds, reports the page number as the value and
    // writes no file.
    if (host.m_scenario.previewImages.empty()) {
        *value = page;
        return 0;
    }
    const auto found = host.m_scenario.previewImages.find(page);
    if (found == host.m_scenario.previewImages.end())
        return 1;
    const Scenario::PreviewPage& preview = found->second;
    std::this_thread::sleep_for(preview.delay);
    // The hook runs in the middle of the call with no lock held, so it may use the host's own
    // methods. It comes before the failure check, so it also runs for pages that are set to fail.
    if (preview.during)
        preview.during();
    if (preview.fails)
        return 1;
    *value = preview.rotation;
    return WritePreviewPage(*path, preview.rotation) ? 0 : 1;
}

// Draws a white page with a red mark in the top left corner, then turns it counterclockwise in
// quarter steps, so turning the image clockwise by the same angle sets it upright again. A
// rotation of 90 makes one turn, which moves the mark to the bottom left and swaps width and
// height; 270 makes three. Saving returns false unless wxWidgets has its JPEG handler registered.
bool FakeHost::WritePreviewPage(const std::wstring& path, int32_t rotation)
{
    wxImage page(PreviewPageWidth, PreviewPageHeight);
    page.SetRGB(wxRect(0, 0, PreviewPageWidth, PreviewPageHeight), 255, 255, 255);
    page.SetRGB(wxRect(0, 0, PreviewMarkSize, PreviewMarkSize), 255, 0, 0);
    for (int32_t turned = 0; turned < rotation; turned += 90)
        page = page.Rotate90(/*clockwise=*/false);
    return page.SaveFile(wxString(path), wxBITMAP_TYPE_JPEG);
}

int32_t FakeHost::GetPreviewPagesCount(void* handle, const wchar_t* jobID, int32_t* count)
{
    FakeHost& host = Of(handle);
    host.Record("GetPreviewPagesCount " + Narrow(jobID));
    *count = host.m_scenario.previewPages;
    return 0;
}

int32_t FakeHost::PrintJob(void* handle, const wchar_t* jobID)
{
    Of(handle).Record("PrintJob " + Narrow(jobID));
    return 0;
}

int32_t FakeHost::PrintSave(void* handle, const wchar_t* jobID, const SDMKeyValueList* list)
{
    FakeHost& host = Of(handle);
    host.Record("PrintSave " + Narrow(jobID));
    std::string saved = Narrow(jobID);
    // A null list is accepted and saves the job ID alone. Otherwise pairs are appended in list
    // order, as in "7 Copies=2 Duplex=On".
    for (int32_t i = 0; list != nullptr && i < list->nCount; ++i)
        saved += " " + Narrow(list->pKeyValues[i].szKey) + "=" +
                 Narrow(list->pKeyValues[i].szValue);
    std::lock_guard<std::mutex> lock(host.m_mutex);
    host.m_savedJobs.push_back(saved);
    return 0;
}

int32_t FakeHost::UpdateOpenUIData(void* handle)
{
    FakeHost& host = Of(handle);
    host.Record("UpdateOpenUIData");
    // The push happens on the calling thread, before this call returns. Callback and
    // CallbackUserData release the lock before the client code runs, so that code can call back
    // into the host without deadlock. The text belongs to the scenario and is not a block for
    // Free.
    if (!host.m_scenario.pushOnUpdate.empty() && host.Callback() != nullptr)
        host.Callback()(host.CallbackUserData(), host.m_scenario.pushOnUpdate.c_str());
    return 0;
}

int32_t FakeHost::GetTrayInfo(void* handle, uint32_t device, SDMTrayInfoArray** trays)
{
    FakeHost& host = Of(handle);
    host.Record("GetTrayInfo " + std::to_string(device));
    if (host.m_scenario.trays.empty())
        return 6107;
    auto* list =
        static_cast<SDMTrayInfoArray*>(host.HandOutBlock(sizeof(SDMTrayInfoArray), sdmMemTrayList));
    list->pTrays = Records<SDMTrayInfo>(host.m_scenario.trays.size());
    for (const Scenario::Tray& tray : host.m_scenario.trays) {
        SDMTrayInfo& entry = list->pTrays[list->nCount++];
        // The prefix keeps internal and display names different, so a mix-up of the two shows in a
        // test. A tray without media gets the internal name "internal-" and a null display name.
        entry.szTrayName = NestedText(L"internal-" + tray.name);
        entry.szTrayDisplayName = NestedText(tray.name);
        entry.szMediaName = NestedText(L"internal-" + tray.media);
        entry.szMediaDisplayName = tray.media.empty() ? nullptr : NestedText(tray.media);
        entry.nLevel = tray.level;
        entry.nMaximum = tray.known;
        entry.bBypass = tray.bypass ? 1 : 0;
    }
    *trays = list;
    return 0;
}

int32_t FakeHost::GetTonerInfo(void* handle, uint32_t device, SDMTonerInfoArray** toners)
{
    FakeHost& host = Of(handle);
    host.Record("GetTonerInfo " + std::to_string(device));
    if (host.m_scenario.toners.empty())
        return 6107;
    auto* list = static_cast<SDMTonerInfoArray*>(
        host.HandOutBlock(sizeof(SDMTonerInfoArray), sdmMemTonerList));
    list->pToners = Records<SDMTonerInfo>(host.m_scenario.toners.size());
    for (const Scenario::Toner& toner : host.m_scenario.toners) {
        SDMTonerInfo& entry = list->pToners[list->nCount++];
        entry.szColorant = NestedText(toner.name);
        entry.nLevel = toner.level;
        entry.nMaximum = toner.known;
    }
    *toners = list;
    return 0;
}

int32_t FakeHost::IsLocalHost(void* handle, const wchar_t* server)
{
    Of(handle).Record("IsLocalHost " + Narrow(server));
    return 1;
}

int32_t FakeHost::UpdateLooseleafMasters(void* handle, wchar_t** text)
{
    FakeHost& host = Of(handle);
    host.Record("UpdateLooseleafMasters");
    if (host.m_scenario.looseleafDocument.empty())
        return 6107;
    *text = host.HandOut(host.m_scenario.looseleafDocument);
    return 0;
}

int32_t FakeHost::UpdateTintwellOptions(void* handle, int32_t device, wchar_t** text)
{
    FakeHost& host = Of(handle);
    host.Record("UpdateTintwellOptions " + std::to_string(device));
    if (host.m_scenario.tintwellDocument.empty())
        return 6107;
    *text = host.HandOut(host.m_scenario.tintwellDocument);
    return 0;
}

// Returns 1 when the text was found and 0 when it was not, leaving *text alone in that case. The
// kind is logged as its number.
int32_t FakeHost::GetServerInfo(void* handle, JPSERVERINFO kind, wchar_t** text)
{
    FakeHost& host = Of(handle);
    host.Record("GetServerInfo " + std::to_string(kind));
    auto found = host.m_scenario.serverInfo.find(kind);
    if (found == host.m_scenario.serverInfo.end())
        return 0;
    *text = host.HandOut(found->second);
    return 1;
}

// Builds the XML a server would send. The arguments are inserted as they are, so they must already
// be valid inside a quoted XML attribute. Files in pddFiles add attributes only, while each PPD
// file also gets a Device element.
std::wstring ServerDocument(const std::vector<std::wstring>& ppdFiles, const std::wstring& locale,
                            const std::wstring& user, const std::wstring& scope,
                            const std::vector<std::wstring>& pddFiles)
{
    std::wstring document = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<SDMData>\n"
                            L"  <Configuration locale=\"" + locale + L"\" server=\"srv\" "
                            L"username=\"" + user + L"\" ControlScope=\"" + scope + L"\"";
    for (std::size_t i = 0; i < ppdFiles.size(); ++i)
        document += L" ppdLocation" + std::to_wstring(i) + L"=\"" + ppdFiles[i] + L"\"";
    for (std::size_t i = 0; i < pddFiles.size(); ++i)
        document += L" pddLocation" + std::to_wstring(i) + L"=\"" + pddFiles[i] + L"\"";
    document += L"/>\n";
    for (std::size_t i = 0; i < ppdFiles.size(); ++i) {
        // Names and attribute suffixes count from 0 but device IDs from 1: the first file is
        // ppdLocation0 and belongs to "Device 0" with deviceID 1.
        document += L"  <Device deviceName=\"Device " + std::to_wstring(i) + L"\" deviceID=\"" +
                    std::to_wstring(i + 1) + L"\">\n    <PPDDefaults>\n"
                    L"      <DefaultKeyValue key=\"*PageSize\" value=\"A4\"/>\n"
                    L"      <DefaultKeyValue key=\"*QnCustomPageSizeUnits\" value=\"Point\"/>\n"
                    L"    </PPDDefaults>\n  </Device>\n";
    }
    return document + L"</SDMData>\n";
}
