#pragma once

#include "propdeck.h"

#include <mutex>

// A callback table that stands for another (the module's own server-data session's): each slot
// the other fills calls it and notes the call with its result in the session journal, and the
// server-data callback registered through slot 16 is wrapped so that each push of new server
// data is noted before it reaches its receiver. It must outlive the session behind the other
// table, which may push until it ends. One at a time in the program (slot 17 takes no handle);
// its slots run on any thread.
class RecordingTable
{
public:
    explicit RecordingTable(const SDMFuncList& inner);
    ~RecordingTable();
    RecordingTable(const RecordingTable&) = delete;
    RecordingTable& operator=(const RecordingTable&) = delete;

    SDMFuncList* Table() { return &m_table; }

private:
    template <auto Slot, int Number> struct Forward;

    static RecordingTable& Of(void* handle) { return *static_cast<RecordingTable*>(handle); }
    static void Note(int slot, long result);
    static int32_t RegisterServerDataCallback(void* handle, SDMServerDataCallback callback,
                                              void* userData);
    static int32_t Pushed(void* userData, const wchar_t* serverData);
    static int32_t Free(void** block);
    template <auto Slot, int Number> void Fill();

    const SDMFuncList m_inner;
    SDMFuncList m_table{};
    std::mutex m_mutex;
    SDMServerDataCallback m_receiver = nullptr; // guarded by m_mutex
    void* m_receiverData = nullptr;             // guarded by m_mutex

    static RecordingTable* s_instance;
};
