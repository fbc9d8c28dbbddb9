#pragma once

#include "CFString.h"

#include <cstddef>
#include <memory>
#include <string>

class Bundle;

// Localized strings of the extension's bundle: the one registered with InitBundle, or one given
// with each call. Class-wide state; main thread only.
class PDEBundle
{
public:
    static void InitBundle(std::shared_ptr<const Bundle> bundle);

    // The string in the encoding into the buffer, NUL-terminated; false (and an empty buffer)
    // when it cannot be converted or does not fit.
    static bool ConvertCFString(const CFString& string, char* buffer, std::size_t size,
                                TextEncoding encoding);
    // The key's translation of the default table as UTF-8 into the buffer; its length, or 0 (an
    // empty buffer) without bundle or when it does not fit. A null bundle is the registered one.
    static std::size_t GetLocalizedString(const char* key, char* buffer, std::size_t size,
                                          const Bundle* bundle = nullptr);
    // The key's translation of the default table (the key itself when it has none); the null
    // string without bundle.
    static CFString CopyLocalizedCFString(const char* key, const Bundle* bundle = nullptr);
    // The same from the named table.
    static CFString CopyLocalizedCFStringFromFile(const char* key, const char* table,
                                                  const Bundle* bundle = nullptr);
    // The key's translation of the named table (the default one when null) as UTF-8, or
    // `fallback` when there is none.
    static std::string LocalizedUtf8(const char* key, const char* table, const Bundle* bundle,
                                     const char* fallback);

private:
    static std::shared_ptr<const Bundle> sBundle;
};
