#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class Bundle;

// The extension's fixed identifiers and the look-ups of its bundle.

// "com.quarn.print.pde.BAE5FD69-90C3-4427-AA63-30D99DEC2982.PInf", the bundle identifier and the
// pane kind.
const char* GetBundleID();
// The extension's bundle; null when it cannot be found.
std::shared_ptr<const Bundle> GetBundleRef();
// The print-settings key of the PostScript injection file.
std::string CreatePostscriptDataFileKey();
// The name of the pane's interface file.
std::string CreateNIBFileName();
// The bundle identifier followed by the suffix (none: the identifier alone).
std::string CreateClientIdentifier(const char* suffix);
// The extension's creator code, "QnPD".
void GetCreatorID(uint32_t* creator);

// The bundle of the identifier, found on first request and kept for the process.
std::shared_ptr<const Bundle> MyGetBundleLocal(const std::string& identifier);
// The "Contents" folder of the bundle of the identifier; nothing when there is no such bundle.
std::optional<std::filesystem::path> CreatePDEContentsURL(const std::string& identifier);

// The translation of the key in the main bundle's default table (the key itself when it has
// none), as UTF-8 into the buffer when it is shorter than size; returns its length in bytes
// either way. 0 and an empty buffer when there is no main bundle or no key.
std::size_t GetLocalizedString(const char* key, char* buffer, std::size_t size);
