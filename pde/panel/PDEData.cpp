/*
 * Holds the state of one printer's pane that its PPD cannot carry and turns it into the PostScript
 * fragments of a job. Construction loads the per-printer list first, because the address and
 * two-way calls all go through it, and changes made by those calls are saved at once.
 * OutPostscriptData sends one ticket through a fixed series of output steps that read the
 * watermarks, mixed-media pairs and paper-catalog pairs kept here. SaveInjectionFile then writes a
 * ticket to disk and remembers its path, so that the next save can remove it.
 */
#include "panel/PDEData.h"

#include "FileRef.h"
#include "IPrintHost.h"
#include "PPDXControls.h"
#include "PPDXSpecialOption.h"
#include "PrintSettings.h"
#include "QuarnPPD.h"
#include "helper/TemporaryPPDCopy.h"
#include "jobnotes/QuarnJobNoteList.h"
#include "output/PostScriptOutput.h"
#include "output/QuarnJobTicket.h"
#include "output/QuarnWatermark.h"
#include "printers/PrinterConnection.h"
#include "printers/QuarnConcordPrinterPList.h"
#include "support/ExtensionLog.h"
#include "support/Utf8Text.h"

#include <unistd.h>

#include <cstring>

namespace {

constexpr wchar_t PaperCatalogKey[] = L"*QnPCMID";
constexpr wchar_t PaperCatalogNone[] = L"-1";
constexpr char BonjourServiceMark[] = "_printer._tcp";
// Paper-feed keys: Mac OS X 10.6 keeps the keyword in two settings of its own.
constexpr int32_t FirstPageInputSlotVersion = 6;
constexpr char FirstPageInputSlotKey[] = "AP_FIRSTPAGE_InputSlot";
constexpr char InputSlotKey[] = "InputSlot";
constexpr char PrimaryPaperFeedKey[] = "com.apple.print.PrintSettings.PMPrimaryPaperFeed";

std::filesystem::path PPDPath(const QuarnPPD& ppd)
{
    // GetFileSpec overwrites a reference the caller has made.
    std::optional<FileRef> reference = FileRef::FromPath("/");
    // An empty path stands for a PPD whose file could not be found.
    return reference && ppd.GetFileSpec(*reference) ? reference->Path() : std::filesystem::path();
}

// On minor version 6 the first-page slot wins over the general one, and an empty string means
// neither is set. Other versions read the second element of an array setting.
std::string PrimaryPaperFeed(const IPrintHost& host, const PrintSettings& settings)
{
    if (host.SystemMinorVersion() == FirstPageInputSlotVersion) {
        if (std::optional<std::string> slot = settings.String(FirstPageInputSlotKey))
            return *slot;
        return settings.String(InputSlotKey).value_or("");
    }
    plist_t feed = settings.Value(PrimaryPaperFeedKey);
    // The keyword is at index 1, so a missing setting, another node type or an array of one
    // element all count as unknown.
    if (plist_get_node_type(feed) != PLIST_ARRAY || plist_array_get_size(feed) < 2)
        return std::string();
    return PropertyListString(plist_array_get_item(feed, 1)).value_or("");
}

} // namespace

PDEData::PDEData(QuarnPPD& ppd, std::string printerName, IPrintHost& host)
    : m_ppd(ppd), m_host(host), m_printerName(std::move(printerName))
{
    m_ppdCopy = std::make_unique<TemporaryPPDCopy>(PPDPath(ppd));
    // Must come before the address calls below, which dereference the list. The two-way flag is
    // read together with the address and written back with it, so that storing the address keeps
    // the flag already on record.
    ResetConcordPrinterList();
    bool bidiEnabled = false;
    const std::string address = GetConcordPrinterAddress(&bidiEnabled);
    SetConcordPrinterAddress(address, bidiEnabled);
    ResetPaperCatalog();
}

PDEData::~PDEData() = default;

const std::filesystem::path& PDEData::TemporaryPPDPath() const
{
    return m_ppdCopy->Path();
}

void PDEData::SetMixedMedia(std::vector<PDEKeyValue> pairs)
{
    // Cuts from the end: of 300 pairs the first 255 stay.
    if (pairs.size() > MaxMixedMediaPairs)
        pairs.resize(MaxMixedMediaPairs);
    m_mixedMedia = std::move(pairs);
}

void PDEData::ResetPaperCatalog()
{
    for (PDEKeyValue& pair : m_paperCatalog)
        pair = {PaperCatalogKey, PaperCatalogNone};
}

void PDEData::SetWatermarks(std::vector<std::unique_ptr<QuarnWatermark>> watermarks)
{
    if (watermarks.size() > MaxWatermarks)
        watermarks.resize(MaxWatermarks);
    // The selected index is left as it was, so it may now lie past the end or name a different
    // watermark. Callers that replace the list should select again.
    m_watermarks = std::move(watermarks);
}

void PDEData::SetSelectedWatermarkIndex(int32_t index)
{
    // The sign is tested before the cast, since -1 as size_t would be a huge number. With 3
    // watermarks, 2 is kept while 3 and -5 both become -1.
    const bool names = index >= 0 && static_cast<std::size_t>(index) < m_watermarks.size();
    m_selectedWatermark = names ? index : -1;
}

QuarnWatermark* PDEData::SelectedWatermark() const
{
    // The range is checked again because SetWatermarks can shrink the list under a kept index:
    // index 4 chosen among 5 gives null once only 2 remain.
    if (m_selectedWatermark < 0 ||
        static_cast<std::size_t>(m_selectedWatermark) >= m_watermarks.size())
        return nullptr;
    return m_watermarks[static_cast<std::size_t>(m_selectedWatermark)].get();
}

uint32_t PDEData::GetNumCopiesFromOS() const
{
    const PrintSettings* settings = m_host.Settings();
    // Without print settings the job counts as a single copy.
    return settings != nullptr ? settings->Copies() : 1;
}

uint32_t PDEData::GetPageOrientationFromOS() const
{
    return static_cast<uint32_t>(m_host.PageOrientation());
}

int32_t PDEData::GetPrimayPaperFeedFromOS(char* buffer, std::size_t size) const
{
    if (buffer == nullptr || size == 0)
        return 0;
    // Terminated before the early return, so the caller finds an empty string even without print
    // settings. The result is 0 in every case; only the buffer tells whether a feed is known.
    buffer[0] = '\0';
    const PrintSettings* settings = m_host.Settings();
    if (settings == nullptr)
        return 0;
    // One byte is held back for the terminator: a buffer of 8 takes at most 7 bytes of text, and
    // the copy below moves the text and its terminator together.
    const std::string feed = CutUtf8(PrimaryPaperFeed(m_host, *settings), size - 1);
    std::memcpy(buffer, feed.c_str(), feed.size() + 1);
    return 0;
}

std::string PDEData::GetPrinterAddress() const
{
    const std::optional<std::string> uri = m_host.PrinterDeviceAddress();
    if (!uri || isAppleTalkPrinterConnection(m_host) || isBonjourPrinterConnection(m_host))
        return std::string();
    const std::string host = HostOfDeviceAddress(*uri);
    // A host part that carries the service mark is a Bonjour service name, not a host, even when
    // the connection tests above let it through.
    return host.find(BonjourServiceMark) == std::string::npos ? host : std::string();
}

std::string PDEData::GetConcordPrinterAddress(bool* bidiEnabled) const
{
    if (bidiEnabled != nullptr)
        *bidiEnabled = isBIDIEnabled();
    // The address on record wins over the device's own; an empty one counts as not stored.
    const std::string stored = m_printerList->Find(m_printerName);
    return stored.empty() ? GetPrinterAddress() : stored;
}

bool PDEData::SetConcordPrinterAddress(const std::string& address, bool bidiEnabled)
{
    if (m_printerName.empty() || !m_printerList->Add(m_printerName, address, bidiEnabled))
        return false;
    // An unchanged list is a success without touching the file; otherwise the result is that of
    // the save.
    return !m_printerList->HasChanged() || m_printerList->Save();
}

bool PDEData::ResetConcordPrinterList()
{
    // Replaces the whole list object, so changes the old one had not saved are lost.
    m_printerList = std::make_unique<QuarnConcordPrinterPList>();
    return m_printerList->IsLoaded();
}

bool PDEData::isBIDIEnabled() const
{
    return !m_printerName.empty() && m_printerList->getIPEnabled(m_printerName);
}

bool PDEData::SetIPAddressEnabled(bool enabled)
{
    if (m_printerName.empty() || !m_printerList->setIPEnabled(m_printerName, enabled))
        return false;
    return !m_printerList->HasChanged() || m_printerList->Save();
}

void PDEData::SuppressApplePostscript(QuarnJobTicket& ticket)
{
    PostScriptOutput(m_ppd, m_host, isBIDIEnabled()).SuppressApplePostscript(ticket);
}

void PDEData::UploadMillraceXMLFiles(int32_t action)
{
    WorkflowUpload(m_ppd, m_host).Upload(action);
}

int32_t PDEData::OutPostscriptData(QuarnJobTicket& ticket)
{
    SuppressApplePostscript(ticket);
    PPDXControls* controls = m_ppd.GetControls();
    // The workflow upload needs all three: controls, a special option named exactly "*Corvane",
    // and the two-way flag switched on for this printer.
    if (controls != nullptr && controls->FindSpecialOption("*Corvane", /*exact=*/true) != nullptr &&
        isBIDIEnabled())
        UploadMillraceXMLFiles(WorkflowCreateJob);
    PostScriptOutput output(m_ppd, m_host, isBIDIEnabled());
    if (controls != nullptr) {
        output.AddControlFeatures(ticket, *controls);
        output.AddMixedMediaFeatures(ticket, m_mixedMedia);
        output.AddTintwellFeatures(ticket, *controls);
    }
    QuarnJobNoteList notes(m_ppd, /*forceOn=*/false);
    notes.SetOrientation(m_host.PageOrientation());
    // A failing note is only logged: the remaining fragments still go into the ticket and the
    // result stays 0.
    if (notes.outInjectionData(&ticket, &ticket.Settings()) != 0)
        ExtensionLog("A job note's PostScript could not be buffered\n");
    output.AddWatermarkResource(ticket, SelectedWatermark());
    if (controls != nullptr) {
        output.AddScaleFeature(ticket, *controls);
        output.AddPaperCatalogFeatures(ticket, {m_paperCatalog.begin(), m_paperCatalog.end()});
        output.AddPrintSizeFeatures(ticket, *controls, m_customPageSize);
    }
    output.AddMailboxPath(ticket);
    // Stays last, so that the end marks follow every other fragment.
    output.AddEndMarks(ticket);
    return 0;
}

std::optional<std::filesystem::path> PDEData::SaveInjectionFile(QuarnJobTicket& ticket,
                                                                const std::string& prefix)
{
    // Saving comes first: if it fails, the earlier file and its remembered path are left
    // untouched, and the old file goes only once a new one exists.
    std::optional<std::filesystem::path> saved = ticket.Save(prefix);
    if (!saved)
        return std::nullopt;
    if (!m_injectionFile.empty())
        unlink(m_injectionFile.c_str());
    m_injectionFile = *saved;
    return saved;
}
