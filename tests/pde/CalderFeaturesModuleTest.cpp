// Loads the built print-dialog extension module as the printing system does and calls what it
// exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <dlfcn.h>
#include <memory>

namespace {

// unique_ptr calls its deleter only for a non-null handle, so a failed dlopen never reaches
// dlclose.
struct DlClose
{
    void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, DlClose>;

// RTLD_NOW resolves the module's undefined functions during loading, so a missing one fails here
// and not at a later call. The result is null on failure, and callers then report dlerror().
Library Load()
{
    return Library(dlopen(CALDER_FEATURES_MODULE, RTLD_NOW | RTLD_LOCAL));
}

// The exported function of that name, taken as the given function type.
template <typename Function> Function Symbol(const Library& module, const char* name)
{
    // Gives null when the module does not export the name. The signature is not checked, so the
    // caller's function type must match the exported function exactly.
    return reinterpret_cast<Function>(dlsym(module.get(), name));
}

} // namespace

TEST(CalderFeaturesModule, StaysLoadedWhenTheHostClosesIt)
{
    // The temporary handle is closed by the end of this statement, before the module is looked for
    // again.
    ASSERT_NE(Load(), nullptr) << dlerror();
    // RTLD_NOLOAD yields a handle only if the module is still in memory, so a non-null result
    // shows that the close did not unmap it. It also takes a reference, which the dlclose below
    // gives back.
    void* kept = dlopen(CALDER_FEATURES_MODULE, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(kept, nullptr) << "the toolkit's types would point into unmapped code";
    if (kept != nullptr)
        dlclose(kept);
}

TEST(CalderFeaturesModule, LoadsAndAnswersThroughItsFlatFunctions)
{
    Library module = Load();
    ASSERT_NE(module, nullptr) << dlerror();
    using CountOf = int64_t (*)(const void*);
    using IsEmpty = bool (*)(const void*);
    using Replace = char* (*)(const char*, const char*, const char*);
    const auto controlCount = Symbol<CountOf>(module, "GetControlCount");
    const auto noPopups = Symbol<IsEmpty>(module, "GetNoPopups");
    const auto replace = Symbol<Replace>(module, "_replace");
    ASSERT_TRUE(controlCount && noPopups && replace);
    EXPECT_EQ(controlCount(nullptr), 0);
    EXPECT_TRUE(noPopups(nullptr));
    // The returned string belongs to the caller and is released with free, not delete.
    std::unique_ptr<char, decltype(&free)> replaced(replace("a-b", "-", "+"), &free);
    EXPECT_STREQ(replaced.get(), "a+b");
}

// The same value string as the engine's own tests expect, made through the exported C surface.
TEST(CalderFeaturesModule, EncryptsPresetValuesThroughWideStrings)
{
    Library module = Load();
    ASSERT_NE(module, nullptr) << dlerror();
    using Crypt = wchar_t* (*)(const wchar_t*, const wchar_t*);
    using Release = void (*)(wchar_t*);
    const auto encrypt = Symbol<Crypt>(module, "QnCFCreateEncryptedString");
    const auto decrypt = Symbol<Crypt>(module, "QnCFCreateDecryptedString");
    const auto release = Symbol<Release>(module, "QnCFReleaseString");
    ASSERT_TRUE(encrypt && decrypt && release);
    const wchar_t passPhrase[] = L"7A2D4E91-3C5B-4F18-9E6A-B1D27C84F359";
    using Owned = std::unique_ptr<wchar_t, Release>;

    // The deleter is a function inside the module. Because module is declared earlier, it is
    // destroyed later, so the strings are released while the library handle is still open.
    Owned value(encrypt(L"abc", passPhrase), release);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value.get(), L"I6vTPkbgxq62zVSSLZpiuQ==");
    Owned text(decrypt(value.get(), passPhrase), release);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), L"abc");
    // Null text still produces a value, while a null pass phrase or a null value to decrypt gives
    // null, as the checks at the end show.
    EXPECT_STREQ(Owned(encrypt(nullptr, passPhrase), release).get(), L"+0serRw+p73JK/3/zTR1AQ==");

    // Capturing starts just before the one call expected to complain and ends right after it, so
    // the comparison covers the whole of its output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Owned(decrypt(value.get(), L"another"), release), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "CSSMCreateCryptoString: cdsaDecrypt failed\n");
    EXPECT_EQ(Owned(encrypt(L"abc", nullptr), release), nullptr);
    EXPECT_EQ(Owned(decrypt(nullptr, passPhrase), release), nullptr);
    release(nullptr);
}

TEST(CalderFeaturesModule, HidesItsClasses)
{
    Library module = Load();
    ASSERT_NE(module, nullptr) << dlerror();
    // dlsym looks up linker names, so the C++ members appear here in mangled form. The third is
    // the CFString overload of a function whose wide-string form is exported under its plain name.
    for (const char* internal : {"_ZN8QuarnPPD5ParseEv", "_ZN8QuarnPPD14sDisplayOptionsE",
                                 "_Z25QnCFCreateEncryptedStringRK8CFStringS1_", "KeywordMatches"}) {
        SCOPED_TRACE(internal);
        EXPECT_EQ(dlsym(module.get(), internal), nullptr);
    }
}
