#pragma once

#include "output/WorkflowUpload.h"
#include "support/PDEKeyValue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Bundle;
class IPrintHost;
class PPDTree;
class QuarnConcordPrinterPList;
class QuarnJobTicket;
class QuarnPPD;
class QuarnWatermark;
class TemporaryPPDCopy;

// The model behind one print-dialog pane: the parsed PPD (not owned) and what the PPD cannot
// hold: the mixed-media and paper-catalog settings only the helper application edits, the
// printer's watermarks and the chosen one, the custom page size state, the printer's address
// and two-way flag (through the per-printer file it owns), and a private copy of the PPD for
// the helper. It reads what the pane needs from the host's print settings and page format and
// keeps the settings outside PostScript in the print settings between dialogs. Main thread only.
class PDEData
{
public:
    static constexpr std::size_t MaxMixedMediaPairs = 255;
    static constexpr std::size_t PaperCatalogPairs = 4;
    static constexpr std::size_t MaxWatermarks = 99;
    // Bytes a key or value of the print settings and a stored watermark definition keep.
    static constexpr std::size_t MaxSettingBytes = 255;
    static constexpr std::size_t MaxStoredDefinitionBytes = 1023;

    // Copies the PPD for the helper, reads the per-printer file and stores the printer's
    // address there (creating its record on first use).
    PDEData(QuarnPPD& ppd, std::string printerName, IPrintHost& host);
    ~PDEData();
    PDEData(const PDEData&) = delete;
    PDEData& operator=(const PDEData&) = delete;

    QuarnPPD& PPD() const { return m_ppd; }
    IPrintHost& Host() const { return m_host; }
    const std::string& PrinterName() const { return m_printerName; }
    const std::shared_ptr<const Bundle>& GetBundle() const { return m_bundle; }
    void SetBundle(std::shared_ptr<const Bundle> bundle) { m_bundle = std::move(bundle); }
    // The PPD copy the helper application reads.
    const std::filesystem::path& TemporaryPPDPath() const;

    bool IsCustomPageSize() const { return m_customPageSize; }
    void SetCustomPageSize(bool custom) { m_customPageSize = custom; }
    int32_t Copies() const { return m_copies; }
    void SetCopies(int32_t copies) { m_copies = copies; }

    // At most MaxMixedMediaPairs pairs; the keys have no leading '*'.
    const std::vector<PDEKeyValue>& MixedMedia() const { return m_mixedMedia; }
    // Replaces the pairs; those past MaxMixedMediaPairs are dropped.
    void SetMixedMedia(std::vector<PDEKeyValue> pairs);
    std::array<PDEKeyValue, PaperCatalogPairs>& PaperCatalog() { return m_paperCatalog; }
    // Every paper-catalog pair becomes "*QnPCMID" = "-1".
    void ResetPaperCatalog();

    const std::vector<std::unique_ptr<QuarnWatermark>>& Watermarks() const { return m_watermarks; }
    // Replaces the watermarks; those past MaxWatermarks are dropped.
    void SetWatermarks(std::vector<std::unique_ptr<QuarnWatermark>> watermarks);
    int32_t SelectedWatermarkIndex() const { return m_selectedWatermark; }
    // An index naming no watermark selects none (-1).
    void SetSelectedWatermarkIndex(int32_t index);
    // The chosen watermark; null when none is chosen.
    QuarnWatermark* SelectedWatermark() const;

    uint32_t GetNumCopiesFromOS() const;
    uint32_t GetPageOrientationFromOS() const;
    // The primary paper feed's option keyword as UTF-8 (cut to fit), empty when unknown; 0.
    int32_t GetPrimayPaperFeedFromOS(char* buffer, std::size_t size) const;
    // The host name of the printer's device address; empty for AppleTalk and Bonjour printers,
    // a Bonjour service name, or no address.
    std::string GetPrinterAddress() const;
    // The address stored for the printer (and its two-way flag), else GetPrinterAddress.
    std::string GetConcordPrinterAddress(bool* bidiEnabled = nullptr) const;
    // Stores the printer's address and two-way flag; saves the file when that changed it.
    bool SetConcordPrinterAddress(const std::string& address, bool bidiEnabled);
    // Reads the per-printer file again; true when it held records.
    bool ResetConcordPrinterList();
    bool isBIDIEnabled() const;
    bool SetIPAddressEnabled(bool enabled);

    // The chosen watermark and the mixed-media pairs into the print settings and back. Save
    // returns 0 (or -1 without print settings); Restore returns 0, or -1 without print
    // settings. Restore reads at most MaxMixedMediaPairs pairs.
    int32_t SaveNonPSSettings();
    int32_t RestoreNonPSSettings();

    // Site -9: the keyword of every displayed control but "*PageSize".
    void SuppressApplePostscript(QuarnJobTicket& ticket);
    // The upload action that creates a workflow job; the only one the extension carries out.
    static constexpr int32_t WorkflowCreateJob = WorkflowUpload::CreateJobAction;
    // The workflow upload of the action (WorkflowUpload::Upload).
    void UploadMillraceXMLFiles(int32_t action);
    // Every PostScript fragment of a Sync: into the ticket, in the driver's order; 0.
    int32_t OutPostscriptData(QuarnJobTicket& ticket);
    // Saves the ticket's file (QuarnJobTicket::Save) and then removes the one this model saved
    // before; the new file's path, nothing when none was written.
    std::optional<std::filesystem::path> SaveInjectionFile(QuarnJobTicket& ticket,
                                                           const std::string& prefix);

    // The watermark definitions to and from the printer's record.
    bool SaveWatermarksToPreferences();
    bool GetWatermarksFromPreferences();
    // The tree's shortcut keywords to and from the printer's record.
    bool SetPPDShortcuts(const PPDTree& tree);
    bool GetPPDShortcuts(PPDTree& tree) const;

private:
    QuarnPPD& m_ppd;
    IPrintHost& m_host;
    std::string m_printerName;
    std::shared_ptr<const Bundle> m_bundle;
    std::unique_ptr<TemporaryPPDCopy> m_ppdCopy;
    std::unique_ptr<QuarnConcordPrinterPList> m_printerList;
    bool m_customPageSize = false;
    int32_t m_copies = 0;
    std::vector<PDEKeyValue> m_mixedMedia;
    std::array<PDEKeyValue, PaperCatalogPairs> m_paperCatalog;
    std::vector<std::unique_ptr<QuarnWatermark>> m_watermarks;
    int32_t m_selectedWatermark = -1;
    std::filesystem::path m_injectionFile; // the last file SaveInjectionFile wrote
};
