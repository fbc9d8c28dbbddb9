/*
 * Stands between the user of a callback table and the table that does the work, writing a journal
 * line for each call that passes through. The constructor copies the inner table and fills its own
 * with static functions, passing itself as the handle; a call finds the object again through that
 * handle, goes on to the inner slot with the inner handle, and is noted once the result is back.
 * Pushed server data travels the other way, from the inner session through a wrapper to the
 * receiver registered last. The function that frees blocks gets no handle and relies on a static
 * pointer to the one live table.
 */
#include "RecordingTable.h"

#include "SessionJournal.h"

#include <cwchar>
#include <string>

namespace {

// The slots' names, by slot number.
constexpr const char* SlotNames[] = {
    "JPInitialize",
    "JPTerminate",
    "GetServerData",
    "GetPPDDefaults",
    "UpdateOutsidePPDOptions",
    "GetOutsidePPDOptions",
    "GetFontList",
    "GetFonts",
    "GetDeviceLinkProfile",
    "IsServerFeatureSupported",
    "GetServerFeatureValue",
    "GetPreviewPageThumbnailPNG",
    "GetPreviewPagesCount",
    "PerformJobAction",
    "PrintJob",
    "PrintSave",
    "RegisterServerDataCallback",
    "Free",
    "UpdateOpenUIData",
    "GetServerMessages",
    "GetTrayInfo",
    "GetTonerInfo",
    "IsLocalHost",
    "UpdateLooseleafMasters",
    "UpdateTintwellOptions",
    "(reserved)",
    "GetServerInfo",
};

// Slots that answer a truth value rather than a code.
bool AnswersTruth(int slot)
{
    // The numbers index SlotNames. For these slots the result is journalled bare, without looking
    // it up among the connection codes.
    return slot == 9 || slot == 10 || slot == 22 || slot == 26;
}

// What the codes that tell of the connection mean.
const char* Meaning(long code)
{
    switch (code) {
    case -9:
        return " (the connection is lost)";
    case -102:
        return " (the server did not answer in time)";
    case 6097:
        return " (not connected)";
    case 6098:
        return " (the connection failed)";
    default:
        return "";
    }
}

} // namespace

// Set by the constructor and cleared by the destructor, so blocks may be freed through this table
// only while it exists.
RecordingTable* RecordingTable::s_instance = nullptr;

// A slot that takes the handle first: calls the other table's slot with its handle.
template <typename Result, typename... Args, Result (*SDMFuncList::*Slot)(void*, Args...),
          int Number>
struct RecordingTable::Forward<Slot, Number>
{
    // The specialization takes Result and Args from the slot's own member-pointer type, so one
    // body fits every slot whose first parameter is the handle. The note is written after the
    // inner call, so a nested or concurrent call may appear in the journal before it.
    static Result Call(void* handle, Args... args)
    {
        const SDMFuncList& inner = Of(handle).m_inner;
        const Result result = (inner.*Slot)(inner.pDataHandle, args...);
        Note(Number, result);
        return result;
    }
};

// A slot the inner table leaves null stays null here too, so a caller that tests a slot before
// using it sees the same set of functions. Number must be the slot's index in SlotNames, or the
// journal names the wrong function.
template <auto Slot, int Number> void RecordingTable::Fill()
{
    if (m_inner.*Slot != nullptr)
        m_table.*Slot = &Forward<Slot, Number>::Call;
}

RecordingTable::RecordingTable(const SDMFuncList& inner) : m_inner(inner)
{
    s_instance = this;
    m_table.pDataHandle = this;
    Fill<&SDMFuncList::sdmFuncPtrJPInitialize, 0>();
    Fill<&SDMFuncList::sdmFuncPtrJPTerminate, 1>();
    Fill<&SDMFuncList::sdmFuncPtrGetServerData, 2>();
    Fill<&SDMFuncList::sdmFuncPtrGetPPDDefaults, 3>();
    Fill<&SDMFuncList::smdFuncPtrUpdateOutsidePPDOptions, 4>();
    Fill<&SDMFuncList::sdmFuncPtrGetOutsidePPDOptions, 5>();
    Fill<&SDMFuncList::sdmFuncPtrGetFontList, 6>();
    Fill<&SDMFuncList::sdmFuncPtrGetFonts, 7>();
    Fill<&SDMFuncList::sdmFuncPtrGetDeviceLinkProfile, 8>();
    Fill<&SDMFuncList::sdmFuncPtrIsServerFeatureSupported, 9>();
    Fill<&SDMFuncList::sdmFuncPtrGetServerFeatureValue, 10>();
    Fill<&SDMFuncList::sdmFuncPtrGetPreviewPageThumbnailPNG, 11>();
    Fill<&SDMFuncList::sdmFuncPtrGetPreviewPagesCount, 12>();
    Fill<&SDMFuncList::sdmFuncPtrPerformJobAction, 13>();
    Fill<&SDMFuncList::sdmFuncPtrPrintJob, 14>();
    Fill<&SDMFuncList::sdmFuncPtrPrintSave, 15>();
    if (m_inner.sdmFuncPtrRegisterServerDataCallback != nullptr)
        m_table.sdmFuncPtrRegisterServerDataCallback = &RegisterServerDataCallback;
    // Free takes no handle as its first parameter, so it cannot match Forward and needs a function
    // of its own.
    if (m_inner.sdmFuncPtrFree != nullptr)
        m_table.sdmFuncPtrFree = &Free;
    Fill<&SDMFuncList::sdmFuncPtrUpdateOpenUIData, 18>();
    Fill<&SDMFuncList::sdmFuncPtrGetServerMessages, 19>();
    Fill<&SDMFuncList::sdmFuncPtrGetTrayInfo, 20>();
    Fill<&SDMFuncList::sdmFuncPtrGetTonerInfo, 21>();
    Fill<&SDMFuncList::sdmFuncPtrIsLocalHost, 22>();
    Fill<&SDMFuncList::smdFuncPtrUpdateLooseleafMasters, 23>();
    Fill<&SDMFuncList::smdFuncPtrUpdateTintwellOptions, 24>();
    // Copied as it is, since there is no call to note. Its "(reserved)" entry in SlotNames keeps
    // GetServerInfo at index 26.
    m_table.pReserved25 = m_inner.pReserved25;
    Fill<&SDMFuncList::sdmFuncPtrGetServerInfo, 26>();
}

RecordingTable::~RecordingTable()
{
    s_instance = nullptr;
}

// Result -9 from slot 2 gives "slot 2 GetServerData: -9 (the connection is lost)"; result 1 from
// slot 9 gives "slot 9 IsServerFeatureSupported: 1".
void RecordingTable::Note(int slot, long result)
{
    SessionJournal::Instance().Add("slot " + std::to_string(slot) + " " + SlotNames[slot] + ": " +
                                   std::to_string(result) +
                                   (AnswersTruth(slot) ? "" : Meaning(result)));
}

int32_t RecordingTable::RegisterServerDataCallback(void* handle, SDMServerDataCallback callback,
                                                   void* userData)
{
    // The receiver is stored before the inner call, so a push that arrives during registration
    // already finds it. The lock is released first because Pushed() takes the same mutex, which is
    // not recursive.
    RecordingTable& self = Of(handle);
    {
        std::lock_guard<std::mutex> lock(self.m_mutex);
        self.m_receiver = callback;
        self.m_receiverData = userData;
    }
    // A null callback is passed on as null, so the inner session sees the removal instead of a
    // wrapper with nobody behind it.
    const int32_t result = self.m_inner.sdmFuncPtrRegisterServerDataCallback(
        self.m_inner.pDataHandle, callback != nullptr ? &Pushed : nullptr, &self);
    Note(16, result);
    return result;
}

int32_t RecordingTable::Pushed(void* userData, const wchar_t* serverData)
{
    // Both fields are copied under one lock, so a callback is never paired with another
    // registration's data. The receiver runs after the lock is released and may therefore register
    // again from inside the push.
    RecordingTable& self = Of(userData);
    SDMServerDataCallback receiver = nullptr;
    void* receiverData = nullptr;
    {
        std::lock_guard<std::mutex> lock(self.m_mutex);
        receiver = self.m_receiver;
        receiverData = self.m_receiverData;
    }
    const std::size_t characters = serverData != nullptr ? std::wcslen(serverData) : 0;
    SessionJournal::Instance().Add("server data pushed after a refresh: a document of " +
                                   std::to_string(characters) + " characters");
    // A push that finds no receiver is still noted and answers 0.
    return receiver != nullptr ? receiver(receiverData, serverData) : 0;
}

int32_t RecordingTable::Free(void** block)
{
    const int32_t result = s_instance->m_inner.sdmFuncPtrFree(block);
    Note(17, result);
    return result;
}
