/*
 * Looks up keys in a bundle's string tables and delivers the texts as CFString, as UTF-8, or in a
 * caller's buffer. The lookups end in CopyLocalizedCFStringFromFile, which picks the given bundle
 * or the registered one, so InitBundle has to run before calls that pass none.
 */
#include "support/PDEBundle.h"

#include "Bundle.h"
#include "BundleRegistry.h"

#include <cstring>

namespace {

constexpr char DefaultStringsTable[] = "Localizable";

} // namespace

std::shared_ptr<const Bundle> PDEBundle::sBundle;

void PDEBundle::InitBundle(std::shared_ptr<const Bundle> bundle)
{
    sBundle = std::move(bundle);
}

bool PDEBundle::ConvertCFString(const CFString& string, char* buffer, std::size_t size,
                                TextEncoding encoding)
{
    if (buffer == nullptr || size == 0)
        return false;
    buffer[0] = '\0';
    const std::optional<std::string> bytes = string.ToBytes(encoding);
    // The terminator needs a byte too: a 9-byte text needs a size of at least 10. Nothing is
    // truncated to fit.
    if (!bytes || bytes->size() >= size)
        return false;
    std::memcpy(buffer, bytes->c_str(), bytes->size() + 1);
    return true;
}

std::size_t PDEBundle::GetLocalizedString(const char* key, char* buffer, std::size_t size,
                                          const Bundle* bundle)
{
    const CFString text = CopyLocalizedCFString(key, bundle);
    // A null text is caught first, so the conversion never sees one; the buffer is then emptied
    // here because the conversion did not run.
    if (text.IsNull() || !ConvertCFString(text, buffer, size, TextEncodings::System)) {
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return std::strlen(buffer);
}

CFString PDEBundle::CopyLocalizedCFString(const char* key, const Bundle* bundle)
{
    return CopyLocalizedCFStringFromFile(key, DefaultStringsTable, bundle);
}

CFString PDEBundle::CopyLocalizedCFStringFromFile(const char* key, const char* table,
                                                  const Bundle* bundle)
{
    if (bundle == nullptr)
        bundle = sBundle.get();
    if (bundle == nullptr || key == nullptr || table == nullptr)
        return CFString();
    return CFString::FromUtf8(
        bundle->Translation(key, table, BundleRegistry::PreferredLanguages()).value_or(key));
}

std::string PDEBundle::LocalizedUtf8(const char* key, const char* table, const Bundle* bundle,
                                     const char* fallback)
{
    const CFString text =
        CopyLocalizedCFStringFromFile(key, table != nullptr ? table : DefaultStringsTable, bundle);
    // A null key also ends here, which keeps the comparison with key below from reading a null
    // pointer.
    if (text.IsNull())
        return fallback;
    std::string utf8 = text.ToUtf8();
    // The lookup answers with the key itself when there is no translation, so a translation
    // spelled exactly like its key gives the fallback as well.
    return utf8 == key ? std::string(fallback) : utf8;
}
