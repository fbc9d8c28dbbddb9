// Loads the built module as a host does and looks at what it exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <string>

namespace {

struct DlClose
{
    void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, DlClose>;

} // namespace

TEST(PropDeckModule, ExportsItsCFunctionsByPlainName)
{
    Library module(dlopen(PROPDECK_MODULE, RTLD_NOW | RTLD_LOCAL));
    ASSERT_NE(module, nullptr) << dlerror();

    using Strtok = wchar_t* (*)(wchar_t*, const wchar_t*);
    using Atoi = int32_t (*)(const wchar_t*);
    auto strtok = reinterpret_cast<Strtok>(dlsym(module.get(), "STRTOK"));
    auto atoi = reinterpret_cast<Atoi>(dlsym(module.get(), "ATOI"));
    ASSERT_NE(strtok, nullptr);
    ASSERT_NE(atoi, nullptr);

    wchar_t text[] = L"12 34";
    EXPECT_EQ(std::wstring(strtok(text, L" ")), L"12");
    EXPECT_EQ(atoi(strtok(nullptr, L" ")), 34);
}

TEST(PropDeckModule, HidesEverythingElse)
{
    Library module(dlopen(PROPDECK_MODULE, RTLD_NOW | RTLD_LOCAL));
    ASSERT_NE(module, nullptr) << dlerror();
    for (const char* internal : {"_Z7SDMFreePv", "_Z8SDMAllocm10sdmMemType", "SDMFree"}) {
        SCOPED_TRACE(internal);
        EXPECT_EQ(dlsym(module.get(), internal), nullptr);
    }
}
