/*
 * Plays the host's side of the module's callback table from files in a samples folder. Load() must
 * succeed before the table is used: it reads the server data, adjusts it, writes it back to text
 * once and only then fills the slots. The slots answer from that prepared data, which they do not
 * change, and hand out text as heap blocks that come back through the freeing slot. Call counts
 * and the number of blocks still out are shared between threads under one mutex.
 */
#include "SampleHost.h"

#include "CSDMDataXMLReader.h"
#include "CSDMDataXMLWriter.h"
#include "SDMDataSections.h"
#include "SDMDocumentResults.h"
#include "SDMHeap.h"
#include "StrFmt.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

SampleHost* SampleHost::s_host = nullptr;

namespace {

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    bytes = content.str();
    return true;
}

// Relative description-file locations name files of the samples folder.
void MakeLocationsAbsolute(std::vector<CStdStr<wchar_t>>& locations, const std::wstring& folder)
{
    // With folder /data/samples, "a.ppd" becomes "/data/samples/a.ppd". Absolute entries stay as
    // they are, and so do empty ones, which would otherwise turn into the folder itself.
    for (CStdStr<wchar_t>& location : locations) {
        if (!location.empty() && location[0] != L'/')
            location = folder + L"/" + location;
    }
}

// "  a b \r" has its first kept character at 2 and its last at 4, so 4 - 2 + 1 = 3 characters
// remain: "a b". Removing \r lets files with Windows line ends read the same.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

bool SampleHost::Load(const std::string& folder, const std::string& locale, std::string& error)
{
    const std::string path = folder + "/serverdata.xml";
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        error = "cannot open " + path;
        return false;
    }
    if (!StrFmt::IsUtf8(bytes)) {
        error = path + " is not UTF-8 text";
        return false;
    }
    if (CSDMDataXMLReader(&m_data).ReadXMLFromUtf8(bytes) != kSDMDocumentOk) {
        error = path + " is not a complete server-data document";
        return false;
    }
    // Changed in the parsed data before the document is written, so the text given to the module
    // and Data() agree on the locale.
    if (!locale.empty())
        m_data.m_locale = StrFmt::string2String(locale);
    std::error_code ignored;
    const std::wstring wideFolder =
        StrFmt::string2String(std::filesystem::absolute(folder, ignored).lexically_normal().string());
    // Also has to come before WriteXMLChanges, since the module receives only the written text and
    // would otherwise see the relative locations.
    MakeLocationsAbsolute(m_data.m_ppdLocations, wideFolder);
    MakeLocationsAbsolute(m_data.m_pddLocations, wideFolder);
    CStdStr<wchar_t> document;
    if (CSDMDataXMLWriter(&m_data).WriteXMLChanges(document, kSDMFullDocument, kSDMAllDevices) !=
        kSDMDocumentOk) {
        error = "cannot write the server-data document of " + path;
        return false;
    }
    m_document = document;
    if (!ReadFeatures(folder + "/serverfeatures.txt", error))
        return false;

    // Reached only when everything was read, so a failed first Load() leaves the table's slots
    // null. Slots not set here stay null as well.
    s_host = this;
    m_table.pDataHandle = this;
    m_table.sdmFuncPtrGetServerData = GetServerData;
    m_table.sdmFuncPtrIsServerFeatureSupported = IsServerFeatureSupported;
    m_table.sdmFuncPtrGetServerFeatureValue = GetServerFeatureValue;
    m_table.sdmFuncPtrRegisterServerDataCallback = RegisterServerDataCallback;
    m_table.sdmFuncPtrFree = Free;
    m_table.sdmFuncPtrGetPPDDefaults = GetPPDDefaults;
    m_table.sdmFuncPtrPrintJob = PrintJob;
    m_table.sdmFuncPtrPrintSave = PrintSave;
    m_table.sdmFuncPtrUpdateOpenUIData = UpdateOpenUIData;
    return true;
}

// One feature a line: a name, or name=value; '#' starts a comment line. A missing file means a
// server without features.
bool SampleHost::ReadFeatures(const std::string& path, std::string& error)
{
    std::string bytes;
    if (!ReadFile(path, bytes))
        return true;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        // Without '=', find gives npos and substr(0, npos) is the whole line. Only the first '='
        // splits: "a=b=c" is the feature "a" with value "b=c".
        const std::size_t equals = line.find('=');
        const std::wstring name = StrFmt::string2String(Trimmed(line.substr(0, equals)));
        if (name.empty()) {
            error = path + ": a feature without a name";
            return false;
        }
        // nullopt marks a feature that is supported but has no value to report; "name=" stores an
        // empty string, which does count as a value. A later line for the same name replaces the
        // earlier one.
        if (equals == std::string::npos)
            m_features[name] = std::nullopt;
        else
            m_features[name] = StrFmt::string2String(Trimmed(line.substr(equals + 1)));
    }
    return true;
}

std::map<std::string, int> SampleHost::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

int SampleHost::OutstandingBlocks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outstanding;
}

void SampleHost::Count(const char* slot)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_calls[slot];
}

// The caller owns the block and returns it through Free(), which uses SDMFree, so it has to come
// from SDMAlloc. The size includes the terminating null. A failed allocation returns null and is
// not counted as outstanding.
wchar_t* SampleHost::HandOut(const std::wstring& text)
{
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    auto* block = static_cast<wchar_t*>(SDMAlloc(bytes, sdmMemPlain));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, text.c_str(), bytes);
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_outstanding;
    return block;
}

int32_t SampleHost::GetServerData(void* handle, wchar_t** text)
{
    SampleHost& host = Of(handle);
    host.Count("GetServerData");
    if (text == nullptr)
        return 7100;
    *text = host.HandOut(host.m_document);
    return *text != nullptr ? 0 : 7115;
}

int32_t SampleHost::IsServerFeatureSupported(void* handle, const wchar_t* feature)
{
    SampleHost& host = Of(handle);
    host.Count("IsServerFeatureSupported");
    return feature != nullptr && host.m_features.count(feature) != 0 ? 1 : 0;
}

int32_t SampleHost::GetServerFeatureValue(void* handle, const wchar_t* feature, wchar_t** value)
{
    SampleHost& host = Of(handle);
    host.Count("GetServerFeatureValue");
    if (feature == nullptr || value == nullptr)
        return 0;
    // Returns 1 only with a block in *value. An unknown feature and one listed without a value
    // both give 0 and leave *value untouched.
    auto found = host.m_features.find(feature);
    if (found == host.m_features.end() || !found->second)
        return 0;
    *value = host.HandOut(*found->second);
    return *value != nullptr ? 1 : 0;
}

int32_t SampleHost::GetPPDDefaults(void* handle, uint32_t device, SDMKeyValueList* list)
{
    SampleHost& host = Of(handle);
    host.Count("GetPPDDefaults");
    if (list == nullptr || device >= host.m_data.m_devices.size())
        return 7100;
    const std::vector<KeyValue>& defaults = host.m_data.m_devices[device].m_serverDefaults;
    for (int32_t i = 0; list->pKeyValues != nullptr && i < list->nCount; ++i) {
        SDMKeyValue& entry = list->pKeyValues[i];
        if (entry.szKey == nullptr)
            continue;
        // The stored defaults carry the leading '*' of PPD keywords while the module asks without
        // it: a request for "Duplex" looks for "*Duplex". The first match wins, and an entry
        // without a match keeps its szValue.
        const std::wstring key = std::wstring(L"*") + entry.szKey;
        for (const KeyValue& pair : defaults) {
            if (pair.key == key) {
                entry.szValue = host.HandOut(pair.value);
                break;
            }
        }
    }
    return 0;
}

int32_t SampleHost::PrintJob(void* handle, const wchar_t*)
{
    Of(handle).Count("PrintJob");
    return 0;
}

int32_t SampleHost::PrintSave(void* handle, const wchar_t*, const SDMKeyValueList*)
{
    Of(handle).Count("PrintSave");
    return 0;
}

int32_t SampleHost::UpdateOpenUIData(void* handle)
{
    Of(handle).Count("UpdateOpenUIData");
    return 0;
}

int32_t SampleHost::RegisterServerDataCallback(void* handle, SDMServerDataCallback callback, void*)
{
    // The callback is not kept, so this host pushes no data; registering and removing are counted
    // under separate names.
    Of(handle).Count(callback != nullptr ? "RegisterServerDataCallback"
                                         : "RegisterServerDataCallback (none)");
    return 0;
}

int32_t SampleHost::Free(void** block)
{
    // *block is set to null after freeing, so a second call with the same pointer ends here with
    // 7100 and does not lower the count twice.
    if (block == nullptr || *block == nullptr)
        return 7100;
    SDMFree(*block);
    *block = nullptr;
    if (s_host != nullptr) {
        // Count() takes and releases the mutex itself, so it must run before the lock below;
        // calling it with the lock held would deadlock.
        s_host->Count("Free");
        std::lock_guard<std::mutex> lock(s_host->m_mutex);
        --s_host->m_outstanding;
    }
    return 0;
}
