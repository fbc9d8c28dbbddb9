#pragma once

#include "Bundle.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The process-wide bundle look-up the printing system offers: bundles are found by identifier
// among the "*.plugin" and "*.app" folders of the search folders (those added, then each folder
// of the environment's DECK_BUNDLE_PATH, separated by ':'); the host names its main bundle and
// the user's languages. Any thread may call.
namespace BundleRegistry {

void AddSearchFolder(const std::filesystem::path& folder);
// Forgets the folders added, the main bundle and the languages set.
void Reset();

// The first bundle with the identifier; null when none has it.
std::shared_ptr<const Bundle> Find(const std::string& identifier);

void SetMainBundle(std::shared_ptr<const Bundle> bundle);
std::shared_ptr<const Bundle> MainBundle();

// The ".lproj" folder names to try, in order. Unless set, from the environment (LANGUAGE, then
// LC_ALL, LC_MESSAGES, LANG): each language with its region, then without, then its old English
// folder name ("pt_BR", "pt", "Portuguese"; "de", "German"), then "en" and "English".
void SetPreferredLanguages(std::vector<std::string> languages);
std::vector<std::string> PreferredLanguages();

} // namespace BundleRegistry
