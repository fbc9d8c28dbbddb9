// The PPD lookup: finds a device's description file in the user's language on the server and
// copies it to a local path, over c10's DEV, FT and ATTR services. The blocking halves run on the
// call's ticket thread; every c10 call runs without a ticket, so a cancel shows only once the
// search has ended. Every call of the search goes through its ConnectionWatch, which stops the
// search once the connection is lost or has timed out twice.
//
// Names the server hands out (device names, mapping-file entries) only ever name files inside
// the device's directory. The files the search reads are copied into temporary files that lose
// their names as soon as they are opened, so none stays behind, even when the process dies
// during a transfer; only the caller's file keeps a name.
#include "CalderLanguage.h"
#include "cquarn.h"

#include "c10.h"

#include <concord/SharedFields.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr ConcordResult ResultOk = 0;
constexpr ConcordResult ResultBadParam = -1;
constexpr ConcordResult ResultSystemError = -3;
constexpr ConcordResult ResultFileNotFound = -5;
constexpr ConcordResult ResultConnectionFailed = -9;
constexpr ConcordResult ResultGeneralFailure = -11; // out of memory on the client
constexpr ConcordResult ResultNotAvailable = -100;
constexpr ConcordResult ResultTimedOut = -102;

// Bounds of what the search builds, each with its NUL.
constexpr std::size_t DeviceNameBytes = 4104;
constexpr std::size_t ServerPathBytes = 2048;
// The copies the search reads travel in pieces of this size.
constexpr int32_t CopyPieceBytes = 256 * 1024;
// Lines are read in pieces of at most this many bytes less one; each piece counts as a line.
constexpr int MappingPieceBytes = 1024;
constexpr int DescriptionPieceBytes = 2048;

// Callers asking for a temporary file give a buffer of 32 bytes: the template's size.
constexpr char TemporaryTemplate[] = "/tmp/quarnm.get_file.tmp.XXXXXX";
static_assert(sizeof TemporaryTemplate == 32, "the callers' buffers hold 32 bytes");
constexpr char CopyName[] = "quarnm.get_file.tmp.XXXXXX";

constexpr const char* LanguageVersionKeyword = "*LanguageVersion:";
constexpr const char* EnglishSwapKey = "LOCL_ENGLISHSWAP";

bool BeginsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// What the search's calls tell of its connection. A lost connection ends the search at once.
// So does a second time-out: a server that left two calls unanswered answers no later call in
// time either, and each further call would wait a whole time-out. Once the watch has seen
// either, no call of the search goes to the connection again.
class ConnectionWatch
{
public:
    // Makes one call of the search and notes its result; without calling, the failure seen.
    template <typename Call> ConcordResult Make(Call&& call)
    {
        if (HasFailed())
            return m_failure;
        const ConcordResult result = call();
        Note(result);
        return result;
    }
    bool HasFailed() const { return m_failure != ResultOk; }
    ConcordResult Failure() const { return m_failure; }

private:
    void Note(ConcordResult result)
    {
        if (result == ResultConnectionFailed ||
            (result == ResultTimedOut && ++m_timeOuts >= MaxTimeOuts))
            m_failure = result;
    }

    static constexpr int MaxTimeOuts = 2;
    int m_timeOuts = 0;
    ConcordResult m_failure = ResultOk;
};

// Makes a new empty file from the template and writes its name into `path`; false (and an empty
// `path`) when none can be made. There is no fixed fallback name.
bool MakeTemporaryFile(char* path)
{
    std::memcpy(path, TemporaryTemplate, sizeof TemporaryTemplate);
    const int fd = ::mkstemp(path);
    if (fd < 0) {
        path[0] = '\0';
        return false;
    }
    ::close(fd);
    return true;
}

// Copies a server file to the local path; an empty path first receives a new temporary file's
// name. -3 when no temporary file can be made.
ConcordResult get_file(ConcordSessionHandle* session, const char* serverPath, char* localPath,
                       ConnectionWatch& watch)
{
    if (localPath[0] == '\0' && !MakeTemporaryFile(localPath))
        return ResultSystemError;
    return watch.Make([&] { return FT_getFile(session, serverPath, localPath, nullptr); });
}

// 1 when the server has the file. A bridge that offers no existence check (-100) lets every
// file count as present.
int file_exists(ConcordSessionHandle* session, const char* serverPath, ConnectionWatch& watch)
{
    uint8_t exists = 0;
    const ConcordResult result =
        watch.Make([&] { return FT_fileExists(session, serverPath, &exists, nullptr); });
    if (result == ResultNotAvailable && session->server != nullptr &&
        concord::LoadField(session->server->bridge) != 0)
        return 1;
    return exists != 0 ? 1 : 0;
}

// Whether the device's English files are swapped for the others (its LOCL_ENGLISHSWAP default
// is "YES"), asked over an attribute session of its own.
bool SwapsEnglish(ConcordServerHandle* handle, int32_t deviceIndex, ConnectionWatch& watch)
{
    ConcordSessionHandle session{};
    if (watch.Make([&] { return ATTR_openSession(handle, &session, nullptr); }) != ResultOk)
        return false;
    char* value = nullptr;
    const ConcordResult result = watch.Make(
        [&] { return ATTR_getDefault(&session, deviceIndex, EnglishSwapKey, &value, nullptr); });
    const bool swaps = result == ResultOk && value != nullptr && std::strcmp(value, "YES") == 0;
    concord_free(value);
    watch.Make([&] { return ATTR_closeSession(&session, nullptr); });
    return swaps;
}

// A path of the device directory for a file name the server gave: nullopt for an empty name, a
// ".." segment (which would leave the directory) or a path that does not fit its bound.
std::optional<std::string> ServerPath(const std::string& directory, const std::string& fileName)
{
    if (fileName.empty())
        return std::nullopt;
    for (std::size_t start = 0; start <= fileName.size();) {
        std::size_t end = fileName.find('/', start);
        if (end == std::string::npos)
            end = fileName.size();
        if (fileName.compare(start, end - start, "..") == 0)
            return std::nullopt;
        start = end + 1;
    }
    std::string path = directory + "/" + fileName;
    if (path.size() >= ServerPathBytes)
        return std::nullopt;
    return path;
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The folder of the search's copies: $TMPDIR when it is set, else /tmp.
std::string CopyFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

// A new temporary file that has already lost its name, open for writing and reading; null when
// none can be made.
std::FILE* OpenUnnamedFile()
{
    std::string path = CopyFolder() + "/" + CopyName;
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return nullptr;
    ::unlink(path.c_str());
    std::FILE* file = ::fdopen(fd, "w+b");
    if (file == nullptr)
        ::close(fd);
    return file;
}

// A server file copied for reading into an unnamed temporary file. A copy that fails reads as
// an empty file; the result of its transfer goes to the watch.
class TemporaryCopy
{
public:
    TemporaryCopy(ConcordSessionHandle* session, const std::string& serverPath,
                  ConnectionWatch& watch)
        : m_file(OpenUnnamedFile())
    {
        if (!m_file)
            return;
        if (Fetch(session, serverPath, watch) != ResultOk)
            m_file.reset();
    }

    // Hands `isFound` each piece of at most pieceBytes - 1 characters (a line with its newline,
    // or part of a longer line) until it answers true; true then.
    template <typename Predicate> bool FindPiece(int pieceBytes, Predicate&& isFound) const
    {
        if (!m_file)
            return false;
        std::rewind(m_file.get());
        std::vector<char> piece(static_cast<std::size_t>(pieceBytes));
        while (std::fgets(piece.data(), pieceBytes, m_file.get()) != nullptr) {
            if (isFound(piece.data()))
                return true;
        }
        return false;
    }

private:
    // The file in pieces of FT_read until an empty piece: false when a read or a write fails.
    // ResultOk once the whole file is in the copy; else the failed read's result, or
    // ResultSystemError when the copy cannot be written.
    ConcordResult Fetch(ConcordSessionHandle* session, const std::string& serverPath,
                        ConnectionWatch& watch)
    {
        std::vector<uint8_t> piece(CopyPieceBytes);
        for (int64_t offset = 0;;) {
            int32_t count = CopyPieceBytes;
            const ConcordResult read = watch.Make([&] {
                return FT_read(session, serverPath.c_str(), piece.data(), offset, &count, nullptr);
            });
            if (read != ResultOk)
                return read;
            if (count <= 0)
                return ResultOk;
            const auto length = static_cast<std::size_t>(count);
            if (std::fwrite(piece.data(), 1, length, m_file.get()) != length)
                return ResultSystemError;
            offset += count;
        }
    }

    std::unique_ptr<std::FILE, FileCloser> m_file;
};

// The name a device is looked up by: a trailing "_" and digit are cut ("Printer_2" is looked up
// as "Printer", "Printer_12" keeps its name). nullopt when the name does not fit its bound.
std::optional<std::string> LookupName(const char* deviceName)
{
    std::string name = deviceName != nullptr ? deviceName : "";
    if (name.size() >= DeviceNameBytes)
        return std::nullopt;
    const std::size_t size = name.size();
    if (size >= 2 && name[size - 1] >= '0' && name[size - 1] <= '9' && name[size - 2] == '_')
        name.resize(size - 2);
    return name;
}

// The file a mapping-file piece names: the text before its first "=", when the piece holds the
// pattern and an "=".
std::optional<std::string> MappedPath(const std::string& directory, const std::string& pattern,
                                      const char* piece)
{
    const char* equals = std::strchr(piece, '=');
    if (equals == nullptr || std::strstr(piece, pattern.c_str()) == nullptr)
        return std::nullopt;
    return ServerPath(directory, std::string(piece, equals));
}

// The file the device's mapping file "lang.<language>" gives for the pattern, when the server
// has it.
std::optional<std::string> FindInMappingFile(ConcordSessionHandle* session,
                                             const std::string& directory,
                                             const std::string& pattern, const char* language,
                                             ConnectionWatch& watch)
{
    const std::optional<std::string> mappingPath =
        ServerPath(directory, std::string("lang.") + language);
    if (!mappingPath)
        return std::nullopt;
    std::optional<std::string> found;
    {
        const TemporaryCopy mapping(session, *mappingPath, watch);
        mapping.FindPiece(MappingPieceBytes, [&](const char* piece) {
            found = MappedPath(directory, pattern, piece);
            return found.has_value();
        });
    }
    if (found && file_exists(session, found->c_str(), watch) == 0)
        return std::nullopt;
    return found;
}

// True for a "*LanguageVersion:" piece whose word after the colon is the language.
bool NamesLanguage(char* piece, const char* language)
{
    if (!BeginsWith(piece, LanguageVersionKeyword))
        return false;
    char* position = nullptr;
    quarnm_strtok(piece, ":", &position);
    const char* word = quarnm_strtok(nullptr, "\r\n \t", &position);
    return word != nullptr && std::strcmp(word, language) == 0;
}

// The description file's path when its "*LanguageVersion:" names the language.
std::optional<std::string> FindByLanguageVersion(ConcordSessionHandle* session,
                                                 const std::string& descriptionPath,
                                                 const char* language, ConnectionWatch& watch)
{
    const TemporaryCopy description(session, descriptionPath, watch);
    const bool isInLanguage = description.FindPiece(
        DescriptionPieceBytes, [language](char* piece) { return NamesLanguage(piece, language); });
    if (!isInLanguage)
        return std::nullopt;
    return descriptionPath;
}

// The server path of the device's description file in the locale's language under one device
// name, or nullopt: first what the device's mapping file names, then the file named after the
// device when its "*LanguageVersion:" is the language. Nothing more is asked once the watch
// has seen the connection fail.
std::optional<std::string> get_ppd_name(ConcordSessionHandle* session, int32_t deviceIndex,
                                        const char* pdl, const char* locale, const char* deviceName,
                                        ConnectionWatch& watch)
{
    const bool swapsEnglish =
        BeginsWith(locale, "en") && SwapsEnglish(session->server, deviceIndex, watch);
    const std::optional<std::string> name = LookupName(deviceName);
    if (!name)
        return std::nullopt;
    const std::string directory = "/not-scsi0/dev" + std::to_string(deviceIndex);
    const std::string fileName = *name + (std::strcmp(pdl, "pcl") == 0 ? ".pdd" : ".ppd");
    std::optional<std::string> found = FindInMappingFile(
        session, directory, fileName,
        locale_to_calder_language(locale, LanguageForm::MappingFile, swapsEnglish), watch);
    if (found || watch.HasFailed())
        return found;
    const std::optional<std::string> descriptionPath = ServerPath(directory, fileName);
    if (!descriptionPath)
        return std::nullopt;
    return FindByLanguageVersion(
        session, *descriptionPath,
        locale_to_calder_language(locale, LanguageForm::LanguageVersion, swapsEnglish), watch);
}

using NameList = std::vector<std::optional<std::string>>;
using ListOperation = ConcordResult (*)(ConcordServerHandle*, char***, int32_t*, ConcordNBTicket*);

// One of DEV's name lists, copied; a null entry stays null.
ConcordResult ReadNames(ListOperation operation, ConcordServerHandle* handle, NameList& names,
                        ConnectionWatch& watch)
{
    char** list = nullptr;
    int32_t count = 0;
    const ConcordResult result =
        watch.Make([&] { return operation(handle, &list, &count, nullptr); });
    names.clear();
    if (result == ResultOk && list != nullptr) {
        for (int32_t index = 0; index < count; ++index)
            names.push_back(list[index] != nullptr ? std::optional<std::string>(list[index])
                                                   : std::nullopt);
    }
    freeStringList(list, count);
    return result;
}

// A file-transfer session, closed when the object goes unless the watch has seen its
// connection fail: on a lost connection the close cannot arrive, and on a stuck one it would
// wait out a further time-out. The server ends the session with the connection.
class FileTransferSession
{
public:
    FileTransferSession(ConcordServerHandle* handle, ConnectionWatch& watch)
        : m_result(watch.Make([&] { return FT_openSession(handle, &m_session, nullptr); })),
          m_watch(watch)
    {}
    ~FileTransferSession()
    {
        if (m_result == ResultOk)
            m_watch.Make([this] { return FT_closeSession(&m_session, nullptr); });
    }
    FileTransferSession(const FileTransferSession&) = delete;
    FileTransferSession& operator=(const FileTransferSession&) = delete;

    ConcordResult OpenResult() const { return m_result; }
    ConcordSessionHandle* Get() { return &m_session; }

private:
    ConcordSessionHandle m_session{};
    ConcordResult m_result;
    ConnectionWatch& m_watch; // the search's, which outlives the session
};

// The search over its stages: the device name, the pretty name and, for a locale other than
// "en", the pretty name in English twice; for "en", the device name again and the empty name.
class PpdSearch
{
public:
    PpdSearch(ConcordServerHandle* handle, ConcordSessionHandle* session, int32_t deviceIndex,
              const char* pdl, const char* locale, char* localPath, NameList names,
              ConnectionWatch& watch)
        : m_handle(handle), m_session(session), m_deviceIndex(deviceIndex), m_pdl(pdl),
          m_locale(locale), m_localPath(localPath), m_names(std::move(names)),
          m_localeInUse(locale), m_watch(watch)
    {}

    ConcordResult Run()
    {
        ConcordResult result = ResultOk;
        int stage = 0;
        do {
            result = LookUp();
            if (result == ResultOk)
                break;
            if (m_watch.HasFailed())
                return m_watch.Failure();
            ++stage;
            if (stage == 1)
                result = ReadNames(DEV_getPrettyDeviceNameList, m_handle, m_names, m_watch);
            if (result != ResultOk && (stage == 2 || stage == 4 || stage == 6)) {
                if (std::strcmp(m_locale, "en") != 0) {
                    m_localeInUse = "en";
                    result = ResultOk;
                }
                ++stage;
            }
            if (result != ResultOk && stage == 3) {
                m_localeInUse = m_locale;
                result = ReadNames(DEV_getDeviceNameList, m_handle, m_names, m_watch);
            }
            if (result != ResultOk && stage == 5) {
                m_localeInUse = m_locale;
                m_names.clear();
                m_usesEmptyName = true;
                result = ResultOk;
            }
        } while (result == ResultOk && stage <= 6);
        return result == ResultOk && m_lastTransfer != ResultOk ? m_lastTransfer : result;
    }

private:
    // One lookup under the current name and locale; a list too short for the index gives no
    // file.
    ConcordResult LookUp()
    {
        const char* name = "";
        if (!m_usesEmptyName) {
            const auto index = static_cast<std::size_t>(m_deviceIndex);
            if (index >= m_names.size())
                return ResultSystemError;
            name = m_names[index] ? m_names[index]->c_str() : nullptr;
        }
        const std::optional<std::string> path =
            get_ppd_name(m_session, m_deviceIndex, m_pdl, m_localeInUse, name, m_watch);
        if (!path)
            return ResultSystemError;
        m_lastTransfer = get_file(m_session, path->c_str(), m_localPath, m_watch);
        return m_lastTransfer;
    }

    ConcordServerHandle* const m_handle;
    ConcordSessionHandle* const m_session;
    const int32_t m_deviceIndex;
    const char* const m_pdl;
    const char* const m_locale;
    char* const m_localPath;
    NameList m_names;
    bool m_usesEmptyName = false; // the empty name stands for every device
    const char* m_localeInUse;
    ConcordResult m_lastTransfer = ResultFileNotFound;
    ConnectionWatch& m_watch;
};

ConcordResult GetPpd(ConcordServerHandle* handle, int32_t deviceIndex, const char* pdl,
                     const char* locale, char* localPath)
{
    ConnectionWatch watch;
    NameList names;
    const ConcordResult listed = ReadNames(DEV_getDeviceNameList, handle, names, watch);
    if (listed != ResultOk)
        return listed;
    if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= names.size())
        return ResultBadParam;
    FileTransferSession session(handle, watch);
    if (session.OpenResult() != ResultOk)
        return session.OpenResult();
    return PpdSearch(handle, session.Get(), deviceIndex, pdl, locale, localPath, std::move(names),
                     watch)
        .Run();
}

} // namespace

CONCORD_EXPORT int32_t check_swap_english(ConcordServerHandle* handle, int32_t deviceIndex)
{
    ConnectionWatch watch;
    return SwapsEnglish(handle, deviceIndex, watch) ? 1 : 0;
}

CONCORD_EXPORT ConcordResult trpc_blocking_QUARNM_getPPDEx(ConcordServerHandle* handle,
                                                           int32_t deviceIndex, const char* pdl,
                                                           const char* locale, char* localPath,
                                                           ConcordNBTicket* ticket)
{
    if (pdl == nullptr || locale == nullptr || localPath == nullptr)
        return ResultBadParam;
    const bool wantsTemporaryFile = localPath[0] == '\0';
    ConcordResult result = ResultOk;
    try {
        result = GetPpd(handle, deviceIndex, pdl, locale, localPath);
    } catch (const std::bad_alloc&) {
        result = ResultGeneralFailure;
    }
    // A temporary file made for the caller goes again when no file arrived, or when the call
    // ends cancelled (the retry stage then answers -103).
    const bool isKept = result == ResultOk && nb_is_canceled(ticket) == 0;
    if (!isKept && wantsTemporaryFile && localPath[0] != '\0') {
        ::unlink(localPath);
        localPath[0] = '\0';
    }
    return result;
}

CONCORD_EXPORT ConcordResult trpc_blocking_QUARNM_getPPD(ConcordServerHandle* handle,
                                                         int32_t deviceIndex, const char* locale,
                                                         char* localPath, ConcordNBTicket* ticket)
{
    return trpc_blocking_QUARNM_getPPDEx(handle, deviceIndex, "ps", locale, localPath, ticket);
}
