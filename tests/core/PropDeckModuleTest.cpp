// Loads the built module as a host does and looks at what it exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <string>

namespace {

// A unique_ptr calls its deleter only for a pointer that is not null, so a failed dlopen never
// leads to dlclose.
struct DlClose
{
    void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, DlClose>;

} // namespace

TEST(PropDeckModule, ExportsItsCFunctionsByPlainName)
{
    // RTLD_NOW resolves the module's functions at once, so an unresolved one fails here and not in
    // a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
    Library module(dlopen(PROPDECK_MODULE, RTLD_NOW | RTLD_LOCAL));
    ASSERT_NE(module, nullptr) << dlerror();

    using Strtok = wchar_t* (*)(wchar_t*, const wchar_t*);
    using Atoi = int32_t (*)(const wchar_t*);
    // The lookup uses the bare name, which finds a function only if it was exported with C
    // linkage. The pointers are usable only while the module stays loaded, so the handle must
    // outlive the calls.
    auto strtok = reinterpret_cast<Strtok>(dlsym(module.get(), "STRTOK"));
    auto atoi = reinterpret_cast<Atoi>(dlsym(module.get(), "ATOI"));
    ASSERT_NE(strtok, nullptr);
    ASSERT_NE(atoi, nullptr);

    wchar_t text[] = L"12 34";
    EXPECT_EQ(std::wstring(strtok(text, L" ")), L"12");
    // A null text continues behind the token found before, so the first call returns "12" and this
    // one "34". The position is kept between calls, which makes their order matter.
    EXPECT_EQ(atoi(strtok(nullptr, L" ")), 34);

    for (const char* name :
         {"JP1_1BeginSession", "JP1_1IsServerReady", "JP1_1EndSession", "JP1_1BeginUISession",
          "JP1_1EndUISession", "JP1_1DeleteUISession", "JP1_1OpenUI", "JP1_1OpenMixedMediaUI",
          "JP1_1OpenTintwellUI", "JP1_1CreateSummaryUI", "JP1_1UpdateSummaryUI",
          "JP1_1DeleteSummaryUI", "JP1_1SetJobKeyValues", "JP1_1GetJobCount",
          "JP1_1GetJobKeyValues", "JP1_1GetJobLockedKeys", "JP1_1SetJobLockedKeys",
          "JP1_1GetWatermarks", "JP1_1SetWatermarks", "JP1_1Free", "JP1_1DllEnd",
          "IsKeyValueConstrained", "SDMBeginSession", "SDMEndSession", "SDMConnect",
          "SDMDisconnect", "SDMFillFuncList", "SDMGetJobProperties", "SDMSaveJobProperties",
          "SDMFreeMemory", "SDMInitialize", "SDMTerminate", "SDMSetUserData", "SDMGetUserData",
          "SDMDllEnd", "JPWDllLoad", "JPWDllUnLoad", "JPWBeginSession", "JPWOpenUI",
          "JPWDisconnect", "JPWEndSession", "JPBeginSession", "JPOpenUI", "JPEndSession"}) {
        SCOPED_TRACE(name);
        // Only the presence of the name is checked; these functions are not called.
        EXPECT_NE(dlsym(module.get(), name), nullptr);
    }
}

TEST(PropDeckModule, HidesEverythingElse)
{
    Library module(dlopen(PROPDECK_MODULE, RTLD_NOW | RTLD_LOCAL));
    ASSERT_NE(module, nullptr) << dlerror();
    // Most of these are C++ names in their mangled form. SDMFree is tried both plain and mangled,
    // so neither spelling may be reachable.
    for (const char* internal : {"_Z7SDMFreePv", "_Z8SDMAllocm10sdmMemType", "SDMFree",
                                 "_Z13GetGlobalDatav", "_Z11wxCreateAppv", "InitDLL",
                                 "_Z8QnwxInitiRb"}) {
        SCOPED_TRACE(internal);
        // A lookup through the handle also covers the libraries the module depends on, so the name
        // must be absent there too.
        EXPECT_EQ(dlsym(module.get(), internal), nullptr);
    }
}
