// FT_dirList: the entries of a directory of the server's file store.
#include "printsim/c10/C10Services.h"

#include "ft_stubs.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace printsim::c10 {

namespace {

// A directory carries FileFlag as well as its own, 0x4 | 0x1 = 0x5, so FileFlag alone does not
// mark a plain file.
constexpr int32_t FileFlag = 0x1;
constexpr int32_t LinkFlag = 0x2;
constexpr int32_t DirectoryFlag = 0x4;
constexpr int32_t HiddenFlag = 0x100;

struct Entry
{
    std::string name;
    int32_t flags = 0;
    int64_t size = 0;
    int64_t modified = 0;
};

// A hidden directory such as ".cache" gives 0x100 | 0x4 | 0x1 = 0x105, a hidden link 0x102.
int32_t FlagsOf(const std::filesystem::directory_entry& entry, const std::string& name)
{
    std::error_code error;
    int32_t flags = name.rfind('.', 0) == 0 ? HiddenFlag : 0;
    // Links are tested first because is_directory and is_regular_file follow them; a link to a
    // folder would otherwise be listed as the folder.
    if (entry.is_symlink(error))
        return flags | LinkFlag;
    if (entry.is_directory(error))
        flags |= DirectoryFlag | FileFlag;
    else if (entry.is_regular_file(error))
        flags |= FileFlag;
    // An entry that is no link, directory or regular file, or whose type cannot be read, keeps at
    // most the hidden flag.
    return flags;
}

int64_t ModifiedSeconds(const std::filesystem::directory_entry& entry)
{
    std::error_code error;
    const auto time = entry.last_write_time(error);
    if (error)
        return 0;
    // The file clock may count from another epoch than the system clock, so the time is carried
    // over as a distance from now: a file written 60 seconds ago gives -60 s, added to the system
    // time.
    const auto now =
        std::chrono::system_clock::now() + (time - std::filesystem::file_time_type::clock::now());
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

// The entries of a host folder in name order; FileStore::NotFound when it is no folder.
int32_t ReadFolder(const std::filesystem::path& folder, std::vector<Entry>& entries)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return FileStore::NotFound;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        Entry entry;
        entry.name = item.path().filename().string();
        entry.flags = FlagsOf(item, entry.name);
        std::error_code sizeError;
        // Both flags are masked so that directories drop out: 0x5 & 0x5 is not 0x1. Directories
        // and links keep size 0.
        if ((entry.flags & (FileFlag | DirectoryFlag)) == FileFlag)
            entry.size = static_cast<int64_t>(item.file_size(sizeError));
        entry.modified = ModifiedSeconds(item);
        entries.push_back(std::move(entry));
    }
    if (error)
        return FileStore::Failed;
    // A directory_iterator gives entries in no set order. The comparison is by character value, so
    // "B" comes before "a".
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return FileStore::Ok;
}

// The host folder of a server path: the store's root for "/" (which FileStore::Resolve, made for
// files, refuses), else the resolved path.
int32_t FolderOf(const FileStore& files, const std::string& path, std::filesystem::path& folder)
{
    // Paths made only of slashes and single dots mean the root, as do "" and "/./". Any ".." sends
    // the path to Resolve instead, so "/.." is not taken for the root.
    if (path.find_first_not_of("/.") == std::string::npos && path.find("..") == std::string::npos) {
        folder = files.Root();
        return FileStore::Ok;
    }
    return files.Resolve(path, folder);
}

} // namespace

void RegisterDirectoryListing(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    const FileStore& files = registry.Files();

    registry.Serve("FT_dirList", [&state, &files](loopback::ServerCall& call) {
        char* path = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &path, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::FileTransfer))
            return InvalidHandle;
        if (path == nullptr)
            return BadParam;
        std::filesystem::path folder;
        std::vector<Entry> entries;
        int32_t status = FolderOf(files, path, folder);
        if (status == FileStore::Ok)
            status = ReadFolder(folder, entries);
        // Logged once the outcome is known, so failed listings are kept with their status; calls
        // turned down above leave no entry.
        state.With([&](ServerData& data) {
            data.fileRequests.push_back({"FT_dirList", path, 0, status, 0});
        });
        if (status != FileStore::Ok)
            return status;
        std::vector<ConcordDirEntry> records;
        // Each record points into its entry's name, so entries must not change before Reply has
        // run.
        for (Entry& entry : entries)
            records.push_back({entry.name.data(), entry.flags, entry.size, entry.modified});
        ConcordDirList list{records.data(), static_cast<int32_t>(records.size())};
        call.Reply("%n%08*{", 0, &list, g_ConcordDirList_fmt, g_ConcordDirList_offsets);
        return 0;
    });
}

} // namespace printsim::c10
