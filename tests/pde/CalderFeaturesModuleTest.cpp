// Loads the built print-dialog extension module as the printing system does and calls what it
// exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <dlfcn.h>
#include <memory>

namespace {

struct DlClose
{
    void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, DlClose>;

Library Load()
{
    return Library(dlopen(CALDER_FEATURES_MODULE, RTLD_NOW | RTLD_LOCAL));
}

} // namespace

TEST(CalderFeaturesModule, LoadsAndAnswersThroughItsFlatFunctions)
{
    Library module = Load();
    ASSERT_NE(module, nullptr) << dlerror();
    using CountOf = int64_t (*)(const void*);
    using IsEmpty = bool (*)(const void*);
    using Replace = char* (*)(const char*, const char*, const char*);
    auto controlCount = reinterpret_cast<CountOf>(dlsym(module.get(), "GetControlCount"));
    auto noPopups = reinterpret_cast<IsEmpty>(dlsym(module.get(), "GetNoPopups"));
    auto replace = reinterpret_cast<Replace>(dlsym(module.get(), "_replace"));
    ASSERT_NE(controlCount, nullptr);
    ASSERT_NE(noPopups, nullptr);
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(controlCount(nullptr), 0);
    EXPECT_TRUE(noPopups(nullptr));
    std::unique_ptr<char, decltype(&free)> replaced(replace("a-b", "-", "+"), &free);
    EXPECT_STREQ(replaced.get(), "a+b");
}

TEST(CalderFeaturesModule, HidesItsClasses)
{
    Library module = Load();
    ASSERT_NE(module, nullptr) << dlerror();
    for (const char* internal : {"_ZN8QuarnPPD5ParseEv", "_ZN8QuarnPPD14sDisplayOptionsE",
                                 "_Z25QnCFCreateEncryptedStringRK8CFStringS1_", "KeywordMatches"}) {
        SCOPED_TRACE(internal);
        EXPECT_EQ(dlsym(module.get(), internal), nullptr);
    }
}
