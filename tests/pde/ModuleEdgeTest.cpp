// The helpers at a module's edges: the exception shell of exported functions and the owner of a
// library loaded at run time.
#include "ExportGuard.h"
#include "SharedLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Record is a plain function and can carry no state, so it leaves its texts here. The list is
// shared by the tests, and each one that uses it has to clear it first.
std::vector<std::string> reports;

void Record(const char* what)
{
    // A null text stands for something thrown that is not a standard exception; a std::string
    // could not be built from it.
    reports.emplace_back(what != nullptr ? what : "(unknown)");
}

// The loader finds a library with RTLD_NOLOAD only while it is loaded.
bool IsLoaded(const char* path)
{
    // A successful call adds a reference to the library even with RTLD_NOLOAD. Without the dlclose
    // below, asking would itself keep the library loaded.
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

TEST(CallGuarded, GivesTheBodysResultOrTheFailedOneAndReportsWhatWasThrown)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the bodies in the table can't capture anything.
        int (*body)();
        int result;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"a body that returns", [] { return 7; }, 7, {}},
        {"a standard exception",
         []() -> int { throw std::runtime_error("disk full"); },
         -1,
         {"disk full"}},
        {"anything else thrown", []() -> int { throw 42; }, -1, {"(unknown)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        EXPECT_EQ(CallGuarded(-1, c.body, Record), c.result);
        EXPECT_EQ(reports, c.reported);
        EXPECT_EQ(CallGuarded(-1, c.body), c.result) << "without a reporter";
    }
}

TEST(CallGuarded, ABodyWithoutResultRunsOnceAndWhatItThrowsStaysInside)
{
    reports.clear();
    int steps = 0;
    // One body returns and the other throws after counting, so a total of two shows that neither
    // was skipped or repeated.
    CallGuardedVoid([&] { ++steps; });
    CallGuardedVoid(
        [&] {
            ++steps;
            throw std::bad_alloc();
        },
        Record);
    EXPECT_EQ(steps, 2);
    // The text of bad_alloc depends on the standard library, so it is asked for instead of written
    // out.
    EXPECT_EQ(reports, std::vector<std::string>{std::bad_alloc().what()});
}

TEST(SharedLibrary, LooksUpTheFunctionsOfAnOpenLibraryOnly)
{
    SharedLibrary library(MR2CLIENT_LIBRARY, SharedLibrary::Symbols::Local);
    ASSERT_TRUE(library.IsOpen());
    int (*open)() = nullptr;
    EXPECT_TRUE(library.LookUp("MROpenSession", open));
    EXPECT_NE(open, nullptr);
    // The pointer still holds the function found before, so null afterwards shows that a failed
    // look-up clears it.
    EXPECT_FALSE(library.LookUp("MRNoSuchFunction", open));
    EXPECT_EQ(open, nullptr) << "a failed look-up leaves no stale function";

    SharedLibrary moved(std::move(library));
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_FALSE(library.IsOpen()); // NOLINT(bugprone-use-after-move): the moved-from state
    EXPECT_EQ(library.Symbol("MROpenSession"), nullptr);
    EXPECT_NE(moved.Symbol("MROpenSession"), nullptr);

    // The object has a library open at this point; the failed attempt has to give that one up as
    // well.
    EXPECT_FALSE(
        moved.Open(std::string(MR2CLIENT_LIBRARY) + ".missing", SharedLibrary::Symbols::Global));
    EXPECT_FALSE(moved.IsOpen()) << "a failed open leaves no library open";
    EXPECT_EQ(moved.Symbol("MROpenSession"), nullptr);
}

TEST(SharedLibrary, AFailedOpenKeepsTheLoadersReasonUntilTheNextOpen)
{
    const std::string missing = std::string(MR2CLIENT_LIBRARY) + ".missing";
    SharedLibrary library;
    EXPECT_FALSE(library.Open(missing, SharedLibrary::Symbols::Local));
    EXPECT_NE(library.Error().find(missing), std::string::npos) << library.Error();

    SharedLibrary moved(std::move(library));
    EXPECT_NE(moved.Error().find(missing), std::string::npos) << "the reason moves with it";
    // A successful open also clears the reason kept from the failure before.
    EXPECT_TRUE(moved.Open(MR2CLIENT_LIBRARY, SharedLibrary::Symbols::Local));
    EXPECT_EQ(moved.Error(), "");
}

TEST(SharedLibrary, ClosingUnloadsALibraryUnlessItWasOpenedToStayUntilExit)
{
    // The checks below need a process in which the library is not loaded yet, or the first close
    // could not unload it.
    if (IsLoaded(MR2CLIENT_LIBRARY))
        GTEST_SKIP() << "an earlier test of this program keeps the library loaded";
    {
        const SharedLibrary library(MR2CLIENT_LIBRARY, SharedLibrary::Symbols::Local);
        ASSERT_TRUE(library.IsOpen());
    }
    EXPECT_FALSE(IsLoaded(MR2CLIENT_LIBRARY));
    {
        // This part has to come last: once opened to stay, the library remains loaded for the rest
        // of the process, even though the object is gone.
        SharedLibrary library;
        ASSERT_TRUE(library.Open(MR2CLIENT_LIBRARY, SharedLibrary::Symbols::Local,
                                 SharedLibrary::Unloading::AtExit));
    }
    EXPECT_TRUE(IsLoaded(MR2CLIENT_LIBRARY));
}
