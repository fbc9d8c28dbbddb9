#pragma once

#include "CSDMData.h"
#include "propdeck.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The callback table deckrun hands to the module, served from a samples folder: the server-data
// document (its description-file locations made absolute against the folder), the devices'
// server defaults from it, and the server's features ("serverfeatures.txt"); saving and printing
// jobs are only counted. It counts the calls of every slot and the blocks it hands out
// and gets back. The module's loader thread calls the slots too, so the counters are locked.
class SampleHost
{
public:
    // Reads the folder's server data, with `locale` in place of the document's own unless it is
    // empty; false, with a message, when it cannot.
    bool Load(const std::string& folder, const std::string& locale, std::string& error);

    SDMFuncList* Table() { return &m_table; }
    const CSDMData& Data() const { return m_data; }
    // Slot name to number of calls, for the report.
    std::map<std::string, int> Calls() const;
    // Blocks handed to the module and not yet given back through slot 17.
    int OutstandingBlocks() const;

private:
    static SampleHost& Of(void* handle) { return *static_cast<SampleHost*>(handle); }
    static int32_t GetServerData(void* handle, wchar_t** text);
    static int32_t IsServerFeatureSupported(void* handle, const wchar_t* feature);
    static int32_t GetServerFeatureValue(void* handle, const wchar_t* feature, wchar_t** value);
    static int32_t RegisterServerDataCallback(void* handle, SDMServerDataCallback callback,
                                              void* userData);
    static int32_t Free(void** block);
    static int32_t GetPPDDefaults(void* handle, uint32_t device, SDMKeyValueList* list);
    static int32_t PrintJob(void* handle, const wchar_t* jobID);
    static int32_t PrintSave(void* handle, const wchar_t* jobID, const SDMKeyValueList* list);
    static int32_t UpdateOpenUIData(void* handle);

    bool ReadFeatures(const std::string& path, std::string& error);
    void Count(const char* slot);
    wchar_t* HandOut(const std::wstring& text);

    CSDMData m_data;
    std::wstring m_document;
    std::map<std::wstring, std::optional<std::wstring>> m_features; // name, reported value
    SDMFuncList m_table{};
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_calls; // guarded by m_mutex
    int m_outstanding = 0;              // guarded by m_mutex

    static SampleHost* s_host; // the one host of the program, for slot 17 (which has no handle)
};
