// A stand-in module exporting the six server-data functions a bridge loads; each answers a code
// of its own so a test sees which one ran. Built once with all six and once without SDMDllEnd.
#include <cstdint>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

STUB_EXPORT int32_t SDMInitialize(void*, void*, void*, void** handle)
{
    *handle = reinterpret_cast<void*>(0x5D);
    return 101;
}
STUB_EXPORT int32_t SDMTerminate(void* handle)
{
    return handle == reinterpret_cast<void*>(0x5D) ? 102 : -1;
}
STUB_EXPORT int32_t SDMGetJobProperties(void*, const char*, void**)
{
    return 103;
}
STUB_EXPORT int32_t SDMSaveJobProperties(void*, const wchar_t*, void*)
{
    return 104;
}
STUB_EXPORT int32_t SDMFreeMemory(void*, void**)
{
    return 105;
}
#ifndef STUB_WITHOUT_DLL_END
STUB_EXPORT int32_t SDMDllEnd()
{
    return 106;
}
#endif
