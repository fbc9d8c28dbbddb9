// The PostScript fragments of a sync: what the driver's filter inserts into a job.
#include "output/PostScriptOutput.h"

#include "CFString.h"
#include "IPrintHost.h"
#include "PPDXControls.h"
#include "PPDXCustomPageSizeControl.h"
#include "PPDXJobNote.h"
#include "PPDXRangeControl.h"
#include "PPDXSpecialOption.h"
#include "PostScriptText.h"
#include "QuarnPPD.h"
#include "output/PostScriptNumber.h"
#include "output/QuarnJobTicket.h"
#include "output/QuarnWatermark.h"
#include "output/WatermarkResource.h"
#include "support/ExtensionLog.h"
#include "support/PanelControlRules.h"
#include "support/Utf8Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>

namespace {

// Controls whose code the pass writes in a form of its own (or not at all).
constexpr const char* OwnFormKeywords[] = {"*QnScale", "*QnPrintSize", "*QnOrientation",
                                           "*Collate"};
constexpr std::size_t MaxPairBytes = 255;
// Applies to a size read from the control, not to the fixed name used for a custom size.
constexpr std::size_t MaxPrintSizeBytes = 63;
constexpr std::size_t MaxMailboxBytes = 1023;
// The mailbox file the server drops the job's output into; shared with the user's group.
constexpr mode_t MailboxFileMode = 0660;

// Stands in for the control's own code, so the value is False whatever the control holds.
constexpr char OrientationFeature[] = "%%BeginFeature: *QnOrientation False\n%%EndFeature\n";
constexpr char SameAsPageSizeFeature[] =
    "%%BeginFeature: *QnPrintSize SameAsPageSize\n\n%%EndFeature\n";
constexpr char DriverMark[] = "%%QuarnDriver\n";
// The driver takes the first 94 bytes of the 95-byte text.
constexpr char EndOfPreparse[] = "\n%%EndCalderPreparse1: True\n/XJXPPDInsertionComplete where "
                                 "{ pop XJXPPDInsertionComplete } if\n\n";
// The byte left off is the second of the two closing line breaks, so the text ends with "if" and
// one line break.
constexpr std::size_t EndOfPreparseBytes = 94;
// A note carries the mark as these six hexadecimal digits; AddTintwellFeatures turns them into the
// three bytes below.
constexpr char ByteOrderMarkHex[] = "EFBBBF";
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// The comparison is exact and minds case. A control without a keyword matches nothing.
bool Is(const PPDXControl& control, const char* keyword)
{
    return control.Keyword() != nullptr && std::strcmp(control.Keyword(), keyword) == 0;
}

// The array's length is part of the parameter's type: a fifth entry in OwnFormKeywords does not
// compile until the 4 here changes as well.
bool IsOneOf(const PPDXControl& control, const char* const (&keywords)[4])
{
    for (const char* keyword : keywords)
        if (Is(control, keyword))
            return true;
    return false;
}

std::string Utf8(const std::wstring& text)
{
    return CFString(text).ToUtf8();
}

// The current value of the first displayed control of the keyword, as UTF-8.
std::optional<std::string> ControlValue(const QuarnPPD& ppd, const char* keyword)
{
    // No value means that there is no such control, which callers keep apart from a control whose
    // value is empty.
    PPDXControls* controls = ppd.GetControls();
    PPDXControl* control =
        controls != nullptr ? controls->Find(keyword, nullptr, /*exact=*/true) : nullptr;
    if (control == nullptr)
        return std::nullopt;
    return control->CopyCurrentControlValueString().ToUtf8();
}

bool EqualIgnoringCase(const std::optional<std::string>& value, const char* text)
{
    return value && strcasecmp(value->c_str(), text) == 0;
}

// A line break in either part would end the "%%BeginFeature" comment early and leave the rest to
// be read as PostScript.
std::string FeatureLine(const std::string& keyword, const std::string& value)
{
    return "%%BeginFeature: " + WithoutLineBreaks(keyword) + " " + WithoutLineBreaks(value) +
           "\n%%EndFeature\n";
}

// The search goes on behind the inserted text, so a replacement is not itself searched again. The
// text to find must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The text goes out twice: without line breaks in the comment, and escaped as a PostScript string
// operand. The "where" test makes the block do nothing on a printer that does not define
// XJXsetDynamicOption; the "pop" removes the dictionary that "where" leaves on the stack.
std::string DynamicOptionFeature(const char* keyword, const std::string& text)
{
    const std::string escaped = EscapePostScriptString(text);
    return std::string("%%BeginFeature: ") + keyword + " " + WithoutLineBreaks(text) +
           "\n /XJXsetDynamicOption where\n        { pop (" + keyword + ") (" + escaped +
           ") XJXsetDynamicOption } if\n%%EndFeature\n";
}

// The comment keeps the percentage and the code gets the factor: 75 gives "*QnScale 75" and
// "0.75". A printer with XJXQuarnsetpageproperties in userdict gets the factor in a dictionary;
// another gets it through XJXSetQnScale, if that is defined there.
std::string ScaleFeature(int64_t percent)
{
    const std::string factor = FormatFixed(static_cast<double>(percent) / 100.0, 2);
    return "%%BeginFeature: *QnScale " + std::to_string(percent) +
           "\n userdict /XJXQuarnsetpageproperties known {  << /XJXSetQnScale [ " + factor +
           " ] >> XJXQuarnsetpageproperties } { /XJXSetQnScale where { pop " + factor +
           " XJXSetQnScale } if } ifelse \n%%EndFeature\n";
}

// A width of 612 and a height of 792 give "*CustomPrintSize 612.00 792.00", with the same numbers
// in the code. Unlike the scale there is no second way: without XJXQuarnsetpageproperties in
// userdict the block does nothing.
std::string CustomPrintSizeFeature(const PPDXCustomPageSizeControl& size)
{
    const std::string width = FormatFixed(size.GetWidth(), 2);
    const std::string height = FormatFixed(size.GetHeight(), 2);
    return "%%BeginFeature: *CustomPrintSize " + width + " " + height +
           "\n   userdict /XJXQuarnsetpageproperties known\n   {<< /XJXsetPrintSize [ " + width +
           " " + height + " 0 0 1 ] >> XJXQuarnsetpageproperties} if\n%%EndFeature\n";
}

// The owner is compared with the effective user ID, the one the process acts under when it creates
// files.
bool IsOurRegularFile(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == geteuid();
}

// Makes sure the mailbox path names a regular file of the user's: an existing one is left as
// it is, a missing one is created for the user and the user's group. Nothing is opened for
// writing that exists already and no link is followed, so a FIFO (whose open would wait for a
// reader), a device, a folder or a link planted at the path is refused. Whether the path may
// go to the driver.
bool PrepareMailboxFile(const std::string& path)
{
    // O_PATH only refers to the object without opening it for reading or writing, so a FIFO cannot
    // block here. With O_NOFOLLOW a link at the end of the path gives a descriptor of the link
    // itself, which then fails the regular-file test.
    int descriptor = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0) {
        struct stat status
        {
        };
        // The descriptor is examined, not the path, so the answer concerns the object just found
        // even if the path is replaced meanwhile.
        const bool ours = fstat(descriptor, &status) == 0 && IsOurRegularFile(status);
        close(descriptor);
        if (!ours)
            ExtensionLog("The mailbox file %s is not a regular file of the user's\n",
                         path.c_str());
        return ours;
    }
    // O_EXCL makes this fail when something has appeared at the path since the first open, so an
    // object that was not examined is never taken over.
    descriptor = open(path.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                      MailboxFileMode);
    if (descriptor < 0) {
        ExtensionLog("The mailbox file %s could not be created: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    // The mode given to open is reduced by the process's umask: with 022, 0660 would become 0640
    // and the group could not write. fchmod is not subject to the umask.
    fchmod(descriptor, MailboxFileMode);
    close(descriptor);
    return true;
}

} // namespace

PostScriptOutput::PostScriptOutput(QuarnPPD& ppd, IPrintHost& host, bool twoWay)
    : m_ppd(ppd), m_host(host), m_twoWay(twoWay)
{
}

void PostScriptOutput::SuppressApplePostscript(QuarnJobTicket& ticket)
{
    PPDXControls* controls = m_ppd.GetControls();
    if (controls == nullptr)
        return;
    for (PPDXControl* control = controls->First(nullptr); control != nullptr;
         control = controls->Next(nullptr)) {
        // "*PageSize" is kept out, so its code is not suppressed. Controls without a keyword have
        // nothing to name and are passed over.
        if (control->Keyword() != nullptr && !Is(*control, "*PageSize"))
            ticket.Add(InjectionSite::SuppressedFeature, std::string(control->Keyword()));
    }
}

void PostScriptOutput::AddControlFeatures(QuarnJobTicket& ticket, PPDXControls& controls)
{
    CNTL_TYPE kind = kCntlBase;
    PPDXControl* control = controls.First(&kind);
    // The first control is written whatever its keyword or kind; the exclusions below begin with
    // the second.
    if (control != nullptr)
        ticket.Add(InjectionSite::FeatureBlock, *control);
    for (control = controls.Next(&kind); control != nullptr; control = controls.Next(&kind)) {
        if (Is(*control, "*QnOrientation")) {
            if (!control->IsNoCalderDriverUI())
                ticket.Add(InjectionSite::FeatureBlock, std::string(OrientationFeature));
            continue;
        }
        // Job notes go through QuarnJobNoteList, and the Tintwell, scale and print-size controls
        // through their own methods below; writing them here too would put them in the job twice.
        // No method of this class writes "*Collate" in another form.
        if (kind == kCntlJobNote || isSpecialTintwellControl(control->Keyword()) ||
            IsOneOf(*control, OwnFormKeywords))
            continue;
        ticket.Add(InjectionSite::FeatureBlock, *control);
    }
}

void PostScriptOutput::AddMixedMediaFeatures(QuarnJobTicket& ticket,
                                             const std::vector<PDEKeyValue>& mixedMedia) const
{
    // Key and value are cut separately, so a long key takes no room from its value. The key goes
    // out as it stands, without the "*" that the paper catalog puts before its own.
    for (const PDEKeyValue& pair : mixedMedia)
        ticket.Add(InjectionSite::FeatureBlock,
                   FeatureLine(CutUtf8(Utf8(pair.szKey), MaxPairBytes),
                               CutUtf8(Utf8(pair.szValue), MaxPairBytes)));
}

void PostScriptOutput::AddTintwellFeatures(QuarnJobTicket& ticket, PPDXControls& controls)
{
    for (const char* keyword : SpecialTintwellKeywords) {
        PPDXControl* control = controls.Find(keyword, nullptr, /*exact=*/true);
        PPDXJobNote* note = controls.FindJobNote(keyword, /*exact=*/true);
        if (m_twoWay && note != nullptr) {
            std::string text = note->GetNotes() != nullptr ? note->GetNotes() : "";
            // On a two-way printer a note without the mark writes nothing, not even the code of a
            // control with the same keyword, and keeps its text.
            if (text.find(ByteOrderMarkHex) == std::string::npos)
                continue;
            ReplaceAll(text, ByteOrderMarkHex, ByteOrderMark);
            ticket.Add(InjectionSite::FeatureBlock, DynamicOptionFeature(keyword, text));
            // Emptied once its text is in the ticket: QuarnJobNoteList::AddNote skips a note
            // without text, unless it is the user name or password, so a later pass does not send
            // it again.
            note->SetNotes("");
        } else if (!m_twoWay && note != nullptr && control != nullptr) {
            // A one-way printer gets the control's code alone, so the note is emptied first. A
            // note without a matching control is left untouched and writes nothing.
            note->SetNotes("");
            ticket.Add(InjectionSite::FeatureBlock, *control);
        } else if (control != nullptr) {
            ticket.Add(InjectionSite::FeatureBlock, *control);
        }
    }
}

void PostScriptOutput::AddWatermarkResource(QuarnJobTicket& ticket, QuarnWatermark* watermark)
{
    if (watermark == nullptr)
        return;
    // No resource made means no entry; the job then goes out without a watermark.
    if (std::optional<std::string> resource =
            MakeWatermarkResource(*watermark, m_host.PageOrientation(), m_ppd.LanguageVersion()))
        ticket.Add(InjectionSite::FeatureBlock, *resource);
}

void PostScriptOutput::AddScaleFeature(QuarnJobTicket& ticket, PPDXControls& controls) const
{
    // The value is written even at 100 percent; only a PPD without the control leaves the block
    // out.
    if (const PPDXRangeControl* scale = controls.FindRangeControl("*QnScale", /*exact=*/true))
        ticket.Add(InjectionSite::FeatureBlock, ScaleFeature(scale->GetValue()));
}

void PostScriptOutput::AddPaperCatalogFeatures(QuarnJobTicket& ticket,
                                               const std::vector<PDEKeyValue>& paperCatalog) const
{
    if (!m_twoWay)
        return;
    const bool japanese =
        m_ppd.LanguageVersion() != nullptr && std::strcmp(m_ppd.LanguageVersion(), "Japanese") == 0;
    int32_t added = 0;
    for (const PDEKeyValue& pair : paperCatalog) {
        // Such a pair is neither written nor counted, so a catalog holding only "-1" values also
        // leaves out the "*QnPCPPDSize" block at the end.
        if (pair.szKey.empty() || pair.szValue == L"-1")
            continue;
        std::string line = FeatureLine("*" + Utf8(pair.szKey), Utf8(pair.szValue));
        // The whole line is converted, keyword included. If it cannot be expressed in Shift-JIS,
        // the UTF-8 line goes out unchanged.
        if (japanese)
            line = CFString::FromUtf8(line).ToBytes(TextEncodings::ShiftJis).value_or(line);
        ticket.Add(InjectionSite::FeatureBlock, line);
        ++added;
    }
    const char* version = m_ppd.QnVersion();
    const std::optional<std::string> printSize = ControlValue(m_ppd, "*QnPrintSize");
    // The size line follows only for a version starting with '3', at least one pair written and a
    // "*QnPrintSize" control present. An empty version fails the test on its terminator.
    if (version == nullptr || version[0] != '3' || added == 0 || !printSize)
        return;
    const std::string size = EqualIgnoringCase(printSize, "CustomPrintSize")
                                 ? std::string("CustomPageSize0")
                                 : CutUtf8(*printSize, MaxPrintSizeBytes);
    ticket.Add(InjectionSite::FeatureBlock, FeatureLine("*QnPCPPDSize", size));
}

void PostScriptOutput::AddPrintSizeFeatures(QuarnJobTicket& ticket, PPDXControls& controls,
                                            bool customPageSize) const
{
    const std::optional<std::string> printSize = ControlValue(m_ppd, "*QnPrintSize");
    const PPDXCustomPageSizeControl* custom =
        controls.FindCustomPageSize("*CustomPrintSize", /*exact=*/true);
    // This block does not replace the ones below: with "CustomPrintSize" chosen and "*PageSize" at
    // "Letter", the dimensions go out first and the "*QnPrintSize" control's own code after them.
    if (custom != nullptr && EqualIgnoringCase(printSize, "CustomPrintSize"))
        ticket.Add(InjectionSite::FeatureBlock, CustomPrintSizeFeature(*custom));
    const std::optional<std::string> pageSize = ControlValue(m_ppd, "*PageSize");
    if (!printSize || !pageSize)
        return;
    // Names are compared without regard to case. With a custom page size, equal names are not
    // taken as equal sizes, and the control's own code is written instead.
    if (strcasecmp(printSize->c_str(), pageSize->c_str()) == 0 && !customPageSize) {
        ticket.Add(InjectionSite::FeatureBlock, std::string(SameAsPageSizeFeature));
        return;
    }
    if (PPDXControl* control = controls.Find("*QnPrintSize", nullptr, /*exact=*/true))
        ticket.Add(InjectionSite::FeatureBlock, *control);
}

void PostScriptOutput::AddMailboxPath(QuarnJobTicket& ticket) const
{
    if (!EqualIgnoringCase(ControlValue(m_ppd, "*QnDestination"), "File"))
        return;
    const std::optional<std::string> mailbox = ControlValue(m_ppd, "*QnMailboxName");
    if (!mailbox)
        return;
    // Cut before the file is prepared, so the file created and the path in the ticket are the
    // same.
    const std::string path = CutUtf8(*mailbox, MaxMailboxBytes);
    // An empty path goes to the ticket without touching the file system; a path that
    // PrepareMailboxFile refuses gives no entry.
    if (path.empty() || PrepareMailboxFile(path))
        ticket.Add(InjectionSite::MailboxPath, path);
}

void PostScriptOutput::AddEndMarks(QuarnJobTicket& ticket) const
{
    ticket.Add(InjectionSite::DriverMark, std::string(DriverMark));
    // The length is passed explicitly, since the array holds one more byte of text than the driver
    // takes.
    ticket.Add(InjectionSite::EndOfPreparse, EndOfPreparse, EndOfPreparseBytes);
}
