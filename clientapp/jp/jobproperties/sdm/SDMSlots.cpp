// The flat functions of the callback table and the one list that fills it. Each takes the
// session as its handle (slot 17 excepted) and answers kSDMNullParameter for a null one; the
// truth-valued slots answer 0 instead.
#include "CSDMToAP.h"

#include "SDMResultCodes.h"

#include "SDMHeap.h"

namespace {

CSDMToAP* Session(void* handle)
{
    // Nothing here can verify the handle: it must be the CSDMToAP pointer that SDMFillFuncList
    // stored in pDataHandle. The callers test for null first, so a null handle never reaches a
    // method call.
    return static_cast<CSDMToAP*>(handle);
}

// The pattern of the code-valued slots: only the handle is tested here, the other arguments go to
// the session as given, and its result code comes back unchanged.
int32_t sdmFuncPtrJPInitialize(void* handle)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMJPInitialize();
}

int32_t sdmFuncPtrJPTerminate(void* handle)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMJPTerminate();
}

int32_t sdmFuncPtrGetServerData(void* handle, wchar_t** text)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMGetServerData(text);
}

int32_t sdmFuncPtrRegisterServerDataCallback(void* handle, SDMServerDataCallback callback,
                                             void* userData)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMRegisterServerDataCallback(callback, userData);
}

// Takes the address of the caller's pointer so that it can clear it. A second call with the same
// variable then finds null and answers kSDMNullParameter instead of freeing the block twice; other
// copies of the pointer are not cleared and must not be used afterwards.
int32_t sdmFuncPtrFree(void** block)
{
    if (block == nullptr || *block == nullptr)
        return kSDMNullParameter;
    SDMFree(*block);
    *block = nullptr;
    return kSDMOk;
}

int32_t sdmFuncPtrUpdateOpenUIData(void* handle)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMUpdateOpenUIData();
}

int32_t sdmFuncPtrGetFontList(void* handle, int32_t fontFormat)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMGetFontList(fontFormat);
}

// A null handle returns before fonts is looked at, so the caller's pointer keeps whatever it held;
// initialise it to null and read it only after checking the code.
int32_t sdmFuncPtrGetFonts(void* handle, SDMFontInfoArray** fonts)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMGetFonts(fonts);
}

int32_t sdmFuncPtrIsServerFeatureSupported(void* handle, const wchar_t* feature)
{
    // The && binds tighter than the conditional operator, so a null handle short-circuits to 0.
    // The caller cannot tell that case from a feature the session answers false for.
    return handle != nullptr && Session(handle)->SDMIsServerFeatureSupported(feature) ? 1 : 0;
}

int32_t sdmFuncPtrGetServerFeatureValue(void* handle, const wchar_t* feature, wchar_t** value)
{
    // On a null handle the answer is 0 and value is not written, so the text may be read only
    // after a 1.
    return handle != nullptr && Session(handle)->SDMGetServerFeatureValue(feature, value) ? 1 : 0;
}

int32_t sdmFuncPtrPerformJobAction(void* handle, const wchar_t* jobID, int32_t action, bool flag)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMPerformJobAction(jobID, action, flag);
}

int32_t sdmFuncPtrPrintJob(void* handle, const wchar_t* jobID)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMPrintJob(jobID);
}

int32_t sdmFuncPtrPrintSave(void* handle, const wchar_t* jobID, const SDMKeyValueList* list)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMPrintSave(jobID, list);
}

int32_t sdmFuncPtrIsLocalHost(void* handle, const wchar_t* hostName)
{
    return handle != nullptr && Session(handle)->SDMIsLocalHost(hostName) ? 1 : 0;
}

// The device index is signed here, while the other slots with a device index take it unsigned; the
// parameter types have to agree with the table member, or the assignment in SDMFillFuncList no
// longer compiles.
int32_t smdFuncPtrUpdateTintwellOptions(void* handle, int32_t device, wchar_t** text)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMUpdateTintwellOptions(device, text);
}

int32_t smdFuncPtrUpdateLooseleafMasters(void* handle, wchar_t** text)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMUpdateLooseleafMasters(text);
}

int32_t sdmFuncPtrGetServerInfo(void* handle, JPSERVERINFO kind, wchar_t** text)
{
    // Truth-valued although it hands back a text: 1 means the session answered true, and no kSDM
    // code reaches the caller. Comparing the answer with kSDMOk would read success as failure.
    return handle != nullptr && Session(handle)->SDMGetServerInfo(kind, text) ? 1 : 0;
}

int32_t sdmFuncPtrGetServerMessages(void* handle, uint32_t device, wchar_t** first,
                                    wchar_t** second)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMGetServerMessages(device, first, second);
}

// The array comes back through the double pointer, which stays untouched when the handle is null.
int32_t sdmFuncPtrGetTrayInfo(void* handle, uint32_t device, SDMTrayInfoArray** trays)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMGetTrayInfo(device, trays);
}

int32_t sdmFuncPtrGetTonerInfo(void* handle, uint32_t device, SDMTonerInfoArray** toners)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMGetTonerInfo(device, toners);
}

// Unlike the slots that hand back a list through a double pointer, this one gets the list itself,
// so it cannot replace the caller's pointer.
int32_t sdmFuncPtrGetPPDDefaults(void* handle, uint32_t device, SDMKeyValueList* list)
{
    return handle == nullptr ? kSDMNullParameter : Session(handle)->SDMGetPPDDefaults(device, list);
}

int32_t smdFuncPtrUpdateOutsidePPDOptions(void* handle, const wchar_t* keySetName, uint32_t device,
                                          const wchar_t* keywords)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMUpdateOutsidePPDOptions(keySetName, device, keywords);
}

int32_t sdmFuncPtrGetOutsidePPDOptions(void* handle, uint32_t device, const wchar_t* text,
                                       SDMKeyValueList** options)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMGetOutsidePPDOptions(device, text, options);
}

int32_t sdmFuncPtrGetDeviceLinkProfile(void* handle, uint32_t device, SDMKeyValue* source,
                                       SDMKeyValue* destination, wchar_t** profile)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMGetDeviceLinkProfile(device, source, destination, profile);
}

// Both outputs, path and rotation, are left alone for a null handle; otherwise the session alone
// decides what they receive.
int32_t sdmFuncPtrGetPreviewPageThumbnailPNG(void* handle, const wchar_t* jobID, int32_t page,
                                             wchar_t** path, int32_t* rotation)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    return Session(handle)->SDMGetPreviewPageThumbnailPNG(jobID, page, path, rotation);
}

int32_t sdmFuncPtrGetPreviewPagesCount(void* handle, const wchar_t* jobID, int32_t* count)
{
    return handle == nullptr ? kSDMNullParameter
                             : Session(handle)->SDMGetPreviewPagesCount(jobID, count);
}

} // namespace

// Rewrites the whole table for this session, whatever it held before, and answers
// kSDMNullParameter without a table. Only addresses are stored and no slot is run, so filling
// needs no connected server.
int32_t CSDMToAP::SDMFillFuncList(SDMFuncList* table)
{
    if (table == nullptr)
        return kSDMNullParameter;
    // Slot 25 is never written: it keeps what the caller put there.
    void (*const reserved)() = table->pReserved25;
    *table = SDMFuncList{};
    // Has to follow the assignment of the empty table, which clears this slot along with the rest.
    // A member that is neither restored here nor assigned below stays null.
    table->pReserved25 = reserved;
    // The value a caller passes back as the first argument of the slots. It is a plain pointer
    // that does not keep the session alive, so the table must not be used once the session is
    // destroyed.
    table->pDataHandle = this;
    // A new slot needs a flat function above and a line in this list. The compiler compares the
    // function's signature with the member's type, but it does not report a missing line: that
    // member is simply null.
    table->sdmFuncPtrJPInitialize = &sdmFuncPtrJPInitialize;
    table->sdmFuncPtrJPTerminate = &sdmFuncPtrJPTerminate;
    table->sdmFuncPtrGetServerData = &sdmFuncPtrGetServerData;
    table->sdmFuncPtrRegisterServerDataCallback = &sdmFuncPtrRegisterServerDataCallback;
    // The one function in the list that takes no handle, so pDataHandle must not be passed to it.
    table->sdmFuncPtrFree = &sdmFuncPtrFree;
    table->sdmFuncPtrGetFontList = &sdmFuncPtrGetFontList;
    table->sdmFuncPtrGetFonts = &sdmFuncPtrGetFonts;
    table->sdmFuncPtrIsServerFeatureSupported = &sdmFuncPtrIsServerFeatureSupported;
    table->sdmFuncPtrGetServerFeatureValue = &sdmFuncPtrGetServerFeatureValue;
    table->sdmFuncPtrPerformJobAction = &sdmFuncPtrPerformJobAction;
    table->sdmFuncPtrPrintJob = &sdmFuncPtrPrintJob;
    table->sdmFuncPtrPrintSave = &sdmFuncPtrPrintSave;
    table->sdmFuncPtrIsLocalHost = &sdmFuncPtrIsLocalHost;
    table->sdmFuncPtrUpdateOpenUIData = &sdmFuncPtrUpdateOpenUIData;
    // Member and function both begin with smd rather than sdm, as they do for two further slots; a
    // renaming has to change both sides together.
    table->smdFuncPtrUpdateLooseleafMasters = &smdFuncPtrUpdateLooseleafMasters;
    table->smdFuncPtrUpdateTintwellOptions = &smdFuncPtrUpdateTintwellOptions;
    table->sdmFuncPtrGetServerInfo = &sdmFuncPtrGetServerInfo;
    table->sdmFuncPtrGetServerMessages = &sdmFuncPtrGetServerMessages;
    table->sdmFuncPtrGetTrayInfo = &sdmFuncPtrGetTrayInfo;
    table->sdmFuncPtrGetTonerInfo = &sdmFuncPtrGetTonerInfo;
    table->sdmFuncPtrGetPPDDefaults = &sdmFuncPtrGetPPDDefaults;
    table->smdFuncPtrUpdateOutsidePPDOptions = &smdFuncPtrUpdateOutsidePPDOptions;
    table->sdmFuncPtrGetOutsidePPDOptions = &sdmFuncPtrGetOutsidePPDOptions;
    table->sdmFuncPtrGetDeviceLinkProfile = &sdmFuncPtrGetDeviceLinkProfile;
    table->sdmFuncPtrGetPreviewPageThumbnailPNG = &sdmFuncPtrGetPreviewPageThumbnailPNG;
    table->sdmFuncPtrGetPreviewPagesCount = &sdmFuncPtrGetPreviewPagesCount;
    return kSDMOk;
}
