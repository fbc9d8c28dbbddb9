#include "output/QuarnJobTicket.h"

#include "CFString.h"
#include "PPDXControl.h"
#include "PrintSettings.h"
#include "PropertyList.h"
#include "QuarnPPD.h"
#include "support/ExtensionLog.h"

#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The driver's filter reads the file; nobody else may change it.
constexpr mode_t InjectionFileMode = 0644;

struct FreeText
{
    void operator()(char* text) const { std::free(text); }
};

bool WriteAll(int descriptor, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool WriteNewFile(const std::string& path, const std::string& data)
{
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, InjectionFileMode);
    if (descriptor < 0)
        return false;
    const bool written = fchmod(descriptor, InjectionFileMode) == 0 &&
                         WriteAll(descriptor, data.data(), data.size());
    const bool closed = close(descriptor) == 0;
    if (written && closed)
        return true;
    unlink(path.c_str());
    return false;
}

} // namespace

QuarnJobTicket::QuarnJobTicket(PrintSettings& settings, std::string key)
    : m_settings(settings), m_key(std::move(key))
{
}

void QuarnJobTicket::Add(int32_t site, const char* bytes, std::size_t length)
{
    m_entries.push_back({site, std::string(bytes, length)});
}

void QuarnJobTicket::Add(int32_t site, PPDXControl& control)
{
    const std::size_t length = control.PostScript(nullptr);
    if (length > MaxControlCodeBytes)
        return;
    std::string code(length, '\0');
    code.resize(control.PostScript(code.data()));
    Add(site, code);
}

void QuarnJobTicket::SavePPDForAllKeys(QuarnPPD& ppd)
{
    for (const auto& [keyword, value] : ppd.CopyAllValues())
        m_settings.SetString(CFString(keyword).ToUtf8(), value.ToUtf8());
}

std::string QuarnJobTicket::PropertyListXml() const
{
    PropertyList array(plist_new_array());
    for (const InjectionEntry& entry : m_entries) {
        plist_array_append_item(array.get(),
                                plist_new_uint(static_cast<uint64_t>(int64_t{entry.site})));
        plist_array_append_item(array.get(),
                                plist_new_data(entry.bytes.data(), entry.bytes.size()));
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(array.get(), &xml, &length);
    std::unique_ptr<char, FreeText> owned(xml);
    return xml != nullptr ? std::string(xml, length) : std::string();
}

std::optional<std::filesystem::path> QuarnJobTicket::Save(const std::string& prefix)
{
    if (m_entries.empty())
        return std::nullopt;
    const std::string xml = PropertyListXml();
    const std::string path = CreateRandomFileName(prefix);
    if (xml.empty() || path.empty() || !WriteNewFile(path, xml)) {
        ExtensionLog("The PostScript injection file %s could not be written: %s\n", path.c_str(),
                     std::strerror(errno));
        return std::nullopt;
    }
    InjectTempFileToPSStream(m_key, path);
    return std::filesystem::path(path);
}

std::string QuarnJobTicket::CreateRandomFileName(const std::string& prefix)
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return std::string();
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return prefix + text;
}

void QuarnJobTicket::InjectTempFileToPSStream(const std::string& key, const std::string& value)
{
    m_settings.SetString(key, value);
}
