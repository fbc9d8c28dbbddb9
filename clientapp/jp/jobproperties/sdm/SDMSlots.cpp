// The flat functions of the callback table and the one list that fills it. Each takes the
// session as its handle (slot 17 excepted) and answers kSDMNullParameter for a null one; the
// truth-valued slots answer 0 instead.
#include "CSDMToAP.h"

#include "SDMResultCodes.h"

#include "SDMHeap.h"

namespace {

CSDMToAP* Session(void* handle)
{
    return static_cast<CSDMToAP*>(handle);
}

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

int32_t sdmFuncPtrFree(void** block)
{
    if (block == nullptr || *block == nullptr)
        return kSDMNullParameter;
    SDMFree(*block);
    *block = nullptr;
    return kSDMOk;
}

} // namespace

int32_t CSDMToAP::SDMFillFuncList(SDMFuncList* table)
{
    if (table == nullptr)
        return kSDMNullParameter;
    // Slot 25 is never written: it keeps what the caller put there.
    void (*const reserved)() = table->pReserved25;
    *table = SDMFuncList{};
    table->pReserved25 = reserved;
    table->pDataHandle = this;
    table->sdmFuncPtrJPInitialize = &sdmFuncPtrJPInitialize;
    table->sdmFuncPtrJPTerminate = &sdmFuncPtrJPTerminate;
    table->sdmFuncPtrGetServerData = &sdmFuncPtrGetServerData;
    table->sdmFuncPtrRegisterServerDataCallback = &sdmFuncPtrRegisterServerDataCallback;
    table->sdmFuncPtrFree = &sdmFuncPtrFree;
    return kSDMOk;
}
