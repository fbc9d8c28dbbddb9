#pragma once

#include "PropertyListFile.h"
#include "printers/PrinterRecords.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Block types of a printer's record.
constexpr int32_t ShortcutBlockType = 0;
constexpr int32_t WatermarkBlockType = 1;

// The per-printer settings file: what the extension remembers of each printer between print
// dialogs (address, two-way flag, quick-access shortcuts, watermark definitions), as records in
// one array (PrinterRecords). It lives in the user's configuration folder and is rewritten whole
// (through a new file renamed over the old, owner-only when new) by Save. Main thread only.
class QuarnConcordPrinterPList : public PropertyListFile
{
public:
    // The user's file: $XDG_CONFIG_HOME (else ~/.config) / quarn / Quarn.ConcordPrinterV2.plist.
    static std::filesystem::path DefaultPath();

    QuarnConcordPrinterPList() : QuarnConcordPrinterPList(DefaultPath()) {}
    // The file at the path; a file without array (or none) starts an empty one.
    explicit QuarnConcordPrinterPList(const std::filesystem::path& path);

    // Writes the records as the file, making its folder (owner-only) when missing; false when
    // the file could not be written (the old one is left).
    bool Save();
    bool HasChanged() const { return m_changed; }

    // The index of the printer's record, found ignoring case; found reports whether there is one.
    uint32_t Exists(const std::string& printerName, bool& found) const;
    std::string Find(const std::string& printerName) const { return Records().Find(printerName); }
    bool getIPEnabled(const std::string& printerName) const
    {
        return Records().GetIPEnabled(printerName);
    }
    bool setIPEnabled(const std::string& printerName, bool enabled)
    {
        return Records().SetIPEnabled(printerName, enabled, m_changed);
    }
    bool Add(const std::string& printerName, const std::string& address, bool enabled)
    {
        return Records().Add(printerName, address, enabled, m_changed);
    }
    bool GetDataBlob(const std::string& printerName, int32_t type,
                     std::vector<std::string>& items) const
    {
        return Records().GetDataBlob(printerName, type, items);
    }
    bool AddDataBlob(const std::string& printerName, int32_t type,
                     const std::vector<std::string>& items)
    {
        return Records().AddDataBlob(printerName, type, items, m_changed);
    }

private:
    PrinterRecords Records() const { return PrinterRecords(List()); }

    bool m_changed = false;
};
