// The server-data library loader against stub modules placed in a library folder of the test's
// own; the stubs' paths come from the environment the test is run with.
#include "CSDMDLLWrapper.h"
#include "SDMResultCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder as the maker's library folder, restored with the current folder on leaving.
class LibraryFolderScope
{
public:
    LibraryFolderScope() : m_previousFolder(fs::current_path())
    {
        // mkdtemp replaces the X's in place, so it needs a writable, terminated buffer rather than
        // a literal.
        std::string pattern = (fs::temp_directory_path() / "sdm-library-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        fs::create_directory(m_folder / "lib");
        setenv("DECK_LIBRARY_DIR", m_folder.c_str(), 1);
    }
    ~LibraryFolderScope()
    {
        // Leaves the folder before deleting it, since a test may have made a subfolder of it
        // current.
        fs::current_path(m_previousFolder);
        unsetenv("DECK_LIBRARY_DIR");
        fs::remove_all(m_folder);
    }
    const fs::path& Folder() const { return m_folder; }

private:
    fs::path m_previousFolder;
    fs::path m_folder;
};

// An unset variable gives an empty path instead of building a path from null.
fs::path StubPath(const char* variable)
{
    const char* path = std::getenv(variable);
    return path != nullptr ? fs::path(path) : fs::path();
}

// SDMInitialize runs first because its handle goes to SDMTerminate, and the stub answers 102 only
// for the handle it gave out. Braces evaluate left to right, so the answers keep the call order.
std::vector<int32_t> AnswersOf(const CSDMDLLWrapper& wrapper)
{
    void* handle = nullptr;
    const int32_t initialized = wrapper.SDMInitialize(nullptr, nullptr, nullptr, &handle);
    SDMKeyValueList* list = nullptr;
    void* block = nullptr;
    return {initialized,
            wrapper.SDMTerminate(handle),
            wrapper.SDMGetJobProperties(handle, "17", &list),
            wrapper.SDMSaveJobProperties(handle, L"17", list),
            wrapper.SDMFreeMemory(handle, &block),
            wrapper.SDMDllEnd()};
}

} // namespace

TEST(SDMDLLWrapper, LoadsFromTheLibraryFolderAndAnswers7166ForWhatIsMissing)
{
    struct Case
    {
        const char* stub;
        bool loads;
        std::vector<int32_t> answers;
    };
    // Without SDMDllEnd, Load reports failure, yet the five functions found still answer with
    // their own codes and only the absent one gives kSDMNotInitialised.
    const Case cases[] = {
        {"SDM_STUB_FULL", true, {101, 102, 103, 104, 105, 106}},
        {"SDM_STUB_WITHOUT_DLL_END", false, {101, 102, 103, 104, 105, kSDMNotInitialised}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stub);
        ASSERT_TRUE(fs::exists(StubPath(c.stub)));
        // New for each case, so copy_file meets no earlier copy, which it would refuse to
        // overwrite. The wrapper is declared later and so is destroyed before the folder is
        // removed.
        LibraryFolderScope folder;
        fs::copy_file(StubPath(c.stub), folder.Folder() / "lib" / "propdeck.so");
        EXPECT_EQ(CSDMDLLWrapper::LibraryPath(),
                  (folder.Folder() / "lib" / "propdeck.so").string());

        CSDMDLLWrapper wrapper;
        EXPECT_EQ(wrapper.Load(), c.loads);
        EXPECT_EQ(AnswersOf(wrapper), c.answers);
    }
}

TEST(SDMDLLWrapper, NeverLoadsTheModuleFromTheCurrentFolder)
{
    LibraryFolderScope folder;
    const fs::path current = folder.Folder() / "current";
    fs::create_directory(current);
    // The stub lies under both names in the current folder while the library folder's lib stays
    // empty, so a successful Load could only come from the wrong place.
    fs::copy_file(StubPath("SDM_STUB_FULL"), current / "propdeck.so");
    fs::copy_file(StubPath("SDM_STUB_FULL"), current / "propdeck.bundle");
    fs::current_path(current);

    CSDMDLLWrapper wrapper;
    EXPECT_FALSE(wrapper.Load());
    EXPECT_EQ(AnswersOf(wrapper), std::vector<int32_t>(6, kSDMNotInitialised));
}
