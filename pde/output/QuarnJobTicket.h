#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class PPDXControl;
class PrintSettings;
class QuarnPPD;

// Injection sites of the driver's PostScript filter.
namespace InjectionSite {
constexpr int32_t SuppressedFeature = -9; // keywords the driver leaves out of its own output
constexpr int32_t JobNoteComment = 30;
constexpr int32_t EndOfPreparse = 71;
constexpr int32_t FeatureBlock = 81;
constexpr int32_t DriverMark = 501;
constexpr int32_t PageLayout = 504;
constexpr int32_t MailboxPath = 900;
} // namespace InjectionSite

// One fragment for the driver's filter: its site and its bytes.
struct InjectionEntry
{
    int32_t site = 0;
    std::string bytes;

    friend bool operator==(const InjectionEntry& a, const InjectionEntry& b)
    {
        return a.site == b.site && a.bytes == b.bytes;
    }
};

// The PostScript fragments of one Sync: and the print settings they go out with. Save writes
// them as a property list (an array of site, data, site, data...) into a new file and names
// that file in the print settings under the ticket's key. Lives for one Sync:; main thread only.
class QuarnJobTicket
{
public:
    // Control code longer than this is left out.
    static constexpr std::size_t MaxControlCodeBytes = 1024;
    // The file's name before its UUID, in the printing system's shared temporary folder.
    static constexpr char FileNamePrefix[] = "Calder.temp";
    static constexpr char DefaultFilePrefix[] = "/tmp/Calder.temp";

    // The settings are not owned and outlive the ticket.
    QuarnJobTicket(PrintSettings& settings, std::string key);

    void Add(int32_t site, const char* bytes, std::size_t length);
    void Add(int32_t site, const std::string& bytes) { Add(site, bytes.data(), bytes.size()); }
    // The control's PostScript for its current value, unless it is longer than
    // MaxControlCodeBytes.
    void Add(int32_t site, PPDXControl& control);
    // Empties the entries.
    void Create() { m_entries.clear(); }
    const std::vector<InjectionEntry>& Entries() const { return m_entries; }

    // Every displayed control's keyword and current value (job notes encrypted as presets keep
    // them) into the print settings.
    void SavePPDForAllKeys(QuarnPPD& ppd);
    // The entries as an XML property list.
    std::string PropertyListXml() const;
    // Writes the entries into a new file (prefix and a fresh UUID; created exclusively, no link
    // followed, 0644) and sets the print setting of the key to its path. Nothing without
    // entries, or when the file cannot be written (the print setting is then left as it was).
    std::optional<std::filesystem::path> Save(const std::string& prefix = DefaultFilePrefix);
    // The prefix followed by a new random UUID string.
    static std::string CreateRandomFileName(const std::string& prefix);
    void InjectTempFileToPSStream(const std::string& key, const std::string& value);

    PrintSettings& Settings() const { return m_settings; }

private:
    PrintSettings& m_settings; // not owned: the dialog's
    std::string m_key;
    std::vector<InjectionEntry> m_entries;
};
