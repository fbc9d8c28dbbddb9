/*
 * Keeps one process-wide record of search folders, main bundle and languages, and answers look-ups
 * from it. The setters change the record under its mutex; Find and PreferredLanguages take what
 * they need under the lock, then do the slower work on disk or environment without it. Settings
 * made here come before what the environment supplies.
 */
#include "BundleRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sstream>

namespace {

struct Registry
{
    std::mutex mutex;
    std::vector<std::filesystem::path> folders;        // guarded by mutex
    std::shared_ptr<const Bundle> mainBundle;          // guarded by mutex
    std::optional<std::vector<std::string>> languages; // guarded by mutex
};

Registry& TheRegistry()
{
    // A local static is built on first use, even when several threads arrive together, so the
    // registry is ready for calls made while other static objects are being constructed.
    static Registry registry;
    return registry;
}

std::vector<std::filesystem::path> SearchFolders()
{
    Registry& registry = TheRegistry();
    std::vector<std::filesystem::path> folders;
    {
        // The list is copied so that Find can walk the disk without holding the mutex.
        std::lock_guard<std::mutex> lock(registry.mutex);
        folders = registry.folders;
    }
    if (const char* path = std::getenv("DECK_BUNDLE_PATH")) {
        std::istringstream list(path);
        // Empty entries are skipped: "a::b" yields "a" and "b".
        for (std::string folder; std::getline(list, folder, ':');)
            if (!folder.empty())
                folders.emplace_back(folder);
    }
    return folders;
}

bool IsBundleFolder(const std::filesystem::directory_entry& entry)
{
    const std::string extension = entry.path().extension().string();
    std::error_code error;
    // is_directory follows links, so a link to a bundle folder counts; an entry that cannot be
    // examined counts as no bundle.
    return (extension == ".plugin" || extension == ".app") && entry.is_directory(error);
}

// The old English folder name of a language code, for bundles that still use them.
const char* EnglishFolderName(const std::string& code)
{
    static const struct
    {
        const char* code;
        const char* name;
    } names[] = {{"en", "English"}, {"de", "German"},   {"fr", "French"},    {"it", "Italian"},
                 {"es", "Spanish"}, {"ja", "Japanese"}, {"nl", "Dutch"},     {"sv", "Swedish"},
                 {"da", "Danish"},  {"fi", "Finnish"},  {"no", "Norwegian"}, {"pt", "Portuguese"}};
    for (const auto& entry : names)
        if (code == entry.code)
            return entry.name;
    return nullptr;
}

// "zh_TW.UTF-8" → "zh_TW", "zh"; "de" → "de"; "C" and "POSIX" name no language.
std::vector<std::string> LanguageCodes(const std::string& locale)
{
    // Without a '.' or '@' the search gives npos and substr keeps the whole text. "de_DE@euro"
    // becomes "de_DE" and then "de".
    const std::string withRegion = locale.substr(0, locale.find_first_of(".@"));
    const std::string code = withRegion.substr(0, withRegion.find('_'));
    if (code.empty() || code == "C" || code == "POSIX")
        return {};
    if (withRegion == code)
        return {code};
    return {withRegion, code};
}

// Takes the entries of LANGUAGE, then only the first non-empty variable of the three, then "en" as
// the last resort. With just LANG=pt_BR.UTF-8 the result is "pt_BR", "pt", "Portuguese", "en",
// "English".
std::vector<std::string> LanguagesFromEnvironment()
{
    std::vector<std::string> locales;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::istringstream entries(list);
        for (std::string entry; std::getline(entries, entry, ':');)
            locales.push_back(entry);
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            locales.emplace_back(value);
            break;
        }
    }
    locales.emplace_back("en");
    std::vector<std::string> folders;
    const auto add = [&folders](const char* name) {
        // Keeps the first place of a repeated name, so the final "en" adds nothing when LANG is
        // en_US.UTF-8. Null comes from EnglishFolderName for a code outside its table.
        if (name != nullptr && std::find(folders.begin(), folders.end(), name) == folders.end())
            folders.emplace_back(name);
    };
    for (const std::string& locale : locales) {
        const std::vector<std::string> codes = LanguageCodes(locale);
        for (const std::string& code : codes)
            add(code.c_str());
        // The last code is the one without a region, which is how the table of English names is
        // keyed.
        if (!codes.empty())
            add(EnglishFolderName(codes.back()));
    }
    return folders;
}

} // namespace

namespace BundleRegistry {

void AddSearchFolder(const std::filesystem::path& folder)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.folders.push_back(folder);
}

void Reset()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.folders.clear();
    registry.mainBundle.reset();
    registry.languages.reset();
}

std::shared_ptr<const Bundle> Find(const std::string& identifier)
{
    // Bundle::Open gives a bundle without an identifier an empty one, so an empty request would
    // match it.
    if (identifier.empty())
        return nullptr;
    for (const std::filesystem::path& folder : SearchFolders()) {
        std::error_code error;
        // With the error argument, a missing or unreadable folder gives an iterator already at its
        // end, and the search goes on to the next folder.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (!IsBundleFolder(entry))
                continue;
            // Bundles are opened anew on each search, so two calls for one identifier return
            // separate objects with separate table caches.
            std::shared_ptr<const Bundle> bundle = Bundle::Open(entry.path());
            if (bundle && bundle->Identifier() == identifier)
                return bundle;
        }
    }
    return nullptr;
}

void SetMainBundle(std::shared_ptr<const Bundle> bundle)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.mainBundle = std::move(bundle);
}

std::shared_ptr<const Bundle> MainBundle()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.mainBundle;
}

void SetPreferredLanguages(std::vector<std::string> languages)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.languages = std::move(languages);
}

std::vector<std::string> PreferredLanguages()
{
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        // An empty list that was set still counts as set; only Reset brings the environment back.
        if (registry.languages)
            return *registry.languages;
    }
    return LanguagesFromEnvironment();
}

} // namespace BundleRegistry
