/*
 * Turns the XML text of a scenario into a Scenario, or into a message that says why it was
 * refused. The bytes are decoded from UTF-8, parsed into a tag tree and walked by Reader, which
 * finds a handler for each child of the root in a table and lets it fill the one Scenario being
 * built. Element wraps a parser tag and hands names and values back as UTF-8, with checks for
 * required attributes and for numbers. A failed check throws Refusal from whatever depth it is at;
 * the two public functions catch it and return its text, so a half-read scenario does not reach
 * the caller.
 */
#include "printsim/ScenarioFile.h"

#include "printsim/FileStore.h"
#include "printsim/StreamChanges.h"

#include "XMLParser.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

namespace printsim {

namespace {

// Scenario files and the files they name are small; a larger one is refused unread.
constexpr std::uintmax_t MaxFileBytes = 16 * 1024 * 1024;

// Thrown when a check on the scenario fails; its text becomes the part after "scenario refused: ".
// Having a type of its own keeps it apart from other runtime errors, which the public functions
// let pass to their caller.
class Refusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 to UTF-32; nullopt for a malformed sequence, an overlong form or a surrogate.
std::optional<std::wstring> DecodeUtf8(const std::string& bytes)
{
    // Works one sequence per round: the lead byte gives the length, the following bytes add six
    // bits each, and the finished code is checked before it is stored.
    std::wstring text;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // The high bits of the lead byte tell the length: 0 means 1 byte, 110 means 2, 1110 means
        // 3 and 11110 means 4. Anything else gives 0, a continuation byte such as 0x80 in lead
        // position included.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        // The second test keeps the loop below inside the string when the text ends in the middle
        // of a sequence.
        if (length == 0 || at + length > bytes.size())
            return std::nullopt;
        // The mask keeps the lead's payload bits, 0x7F >> 3 = 0x0F for three bytes. E2 82 AC
        // starts as 2, becomes 0x82 after the second byte and 0x20AC, the euro sign, after the
        // third.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            // A continuation byte must have 10 as its top two bits; without this check the lead
            // byte of the next character could be swallowed.
            if ((next >> 6) != 2)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length, indexed by the length itself. C0 80 has length
        // 2 but decodes to 0, below 0x80, so it is refused as overlong.
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        // One element per character needs a wchar_t of 32 bits, as on Linux; 16 bits would cut
        // codes above 0xFFFF.
        text.push_back(static_cast<wchar_t>(code));
        at += length;
    }
    return text;
}

// The way back from DecodeUtf8: the branch picks the length by the size of the code, and each byte
// after the first carries six bits behind the marker 0x80. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29,
// that is C3 A9.
std::string EncodeUtf8(std::wstring_view text)
{
    std::string bytes;
    for (wchar_t wide : text) {
        const auto code = static_cast<char32_t>(wide);
        if (code < 0x80) {
            bytes.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (code >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (code >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (code >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return bytes;
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code form turns a missing file into the Refusal below. The throwing form would
    // raise a filesystem_error, which ParseScenario and LoadScenarioFile do not catch.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        throw Refusal("cannot read " + path.string());
    if (size > MaxFileBytes)
        throw Refusal(path.string() + " is larger than 16 MiB");
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    // Tests the input stream and not contents: inserting an empty buffer sets failbit on contents,
    // so an empty file must not be judged by that. It passes here and gives an empty string, while
    // a file that could not be opened is refused.
    if (!stream)
        throw Refusal("cannot read " + path.string());
    return contents.str();
}

// One element of the document, read through the names the format gives.
class Element
{
public:
    explicit Element(const XMLTag& tag) : m_tag(tag) {}

    std::string Name() const { return EncodeUtf8(m_tag.Name()); }

    std::optional<std::string> Attr(const char* name) const
    {
        // Widens the name character by character, which is right for ASCII names such as those the
        // format uses.
        const std::wstring wideName(name, name + std::char_traits<char>::length(name));
        for (const XMLAttribute& attribute : m_tag.Attributes())
            if (attribute.HasName(wideName))
                return EncodeUtf8(attribute.Value());
        // Absent and empty are different answers: nullopt here, but an empty string for an
        // attribute written as name="".
        return std::nullopt;
    }

    std::string Required(const char* name) const
    {
        // Asks only that the attribute is there; an empty value passes.
        std::optional<std::string> value = Attr(name);
        if (!value)
            throw Refusal("<" + Name() + "> needs the attribute " + name);
        return *value;
    }

    // A path the server stores a file at: it must name a file below the store's root.
    std::string FilePath(const char* name) const
    {
        std::string path = Required(name);
        if (!FileStore::IsFilePath(path))
            throw Refusal("<" + Name() + "> " + name + "=\"" + path +
                          "\" names no file below the server's root");
        return path;
    }

    // Reads a decimal whole number. The fallback stands in for a missing attribute only; text that
    // is present but wrong is refused, so a typing error does not turn into a default.
    int64_t Number(const char* name, int64_t fallback) const
    {
        const std::optional<std::string> text = Attr(name);
        if (!text)
            return fallback;
        // strtoll reports overflow through errno and does not reset it on success, so an old
        // ERANGE would refuse a good number.
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text->c_str(), &end, 10);
        // "12x" leaves end at the x and is refused. Empty text needs its own test, because there
        // end already points at the terminator and the value is 0.
        if (text->empty() || *end != '\0' || errno == ERANGE)
            throw Refusal("<" + Name() + "> " + name + "=\"" + *text + "\" is no number");
        return value;
    }

    int32_t Int(const char* name, int32_t fallback) const
    {
        // Read in 64 bits first, so 2147483648 is seen as out of range instead of wrapping to a
        // negative number.
        const int64_t value = Number(name, fallback);
        if (value < INT32_MIN || value > INT32_MAX)
            throw Refusal("<" + Name() + "> " + name + " is out of range");
        return static_cast<int32_t>(value);
    }

    std::vector<Element> Children() const
    {
        // Direct children only, in document order; deeper levels are read by calling this again on
        // a child.
        std::vector<Element> children;
        for (const XMLTag* child = m_tag.Child(); child != nullptr; child = child->Sibling())
            children.emplace_back(*child);
        return children;
    }

    // For ReadNamed, which takes over XML attributes whose names it does not know beforehand.
    const XMLTag& Tag() const { return m_tag; }

private:
    // A reference and not a copy, so an Element must not outlive the parser's tag tree.
    // ParseScenario keeps its parser alive until the Reader is done.
    const XMLTag& m_tag;
};

// Does not return, which the callers rely on: Reader::Read uses the handler it looked up right
// after this call, without an else.
[[noreturn]] void RefuseChild(const Element& parent, const Element& child)
{
    throw Refusal("<" + child.Name() + "> does not belong in <" + parent.Name() + ">");
}

// Declared ahead because ReadAttribute and ReadAttributes call each other, one round per level of
// nesting.
std::vector<Attribute> ReadAttributes(const Element& parent);

// <attribute name="..." value="..." flags="..."> with nested <attribute> elements.
Attribute ReadAttribute(const Element& element)
{
    Attribute attribute;
    attribute.name = element.Required("name");
    // Stays without a value when the XML gives none, which differs from value="".
    attribute.value = element.Attr("value");
    // Only the low 8 bits are kept, so flags="257" is stored as 1.
    attribute.flags = static_cast<uint8_t>(element.Int("flags", 0) & 0xFF);
    attribute.subAttributes = ReadAttributes(element);
    return attribute;
}

// An element whose children are <attribute> elements only.
std::vector<Attribute> ReadAttributes(const Element& parent)
{
    std::vector<Attribute> attributes;
    for (const Element& child : parent.Children()) {
        if (child.Name() != "attribute")
            RefuseChild(parent, child);
        attributes.push_back(ReadAttribute(child));
    }
    return attributes;
}

// A named record: its other XML attributes first, then its <attribute> elements; children of
// the kind `childName` (a mailbox's scan jobs) are records of their own.
NamedRecord ReadNamed(const Element& element, const char* childName = nullptr)
{
    NamedRecord record;
    record.name = element.Required("name");
    // The name is left out here because record.name holds it already; other XML attributes come
    // before the <attribute> children in the list.
    for (const XMLAttribute& attribute : element.Tag().Attributes())
        if (attribute.Name() != L"name")
            record.attributes.push_back(
                Attribute{EncodeUtf8(attribute.Name()), EncodeUtf8(attribute.Value()), {}});
    for (const Element& child : element.Children()) {
        if (childName != nullptr && child.Name() == childName) {
            record.children.push_back(ReadNamed(child));
            continue;
        }
        if (child.Name() != "attribute")
            RefuseChild(element, child);
        record.attributes.push_back(ReadAttribute(child));
    }
    return record;
}

// A missing attribute counts as 0 and passes. A caller that wants another default has to ask Attr
// first, as StepNumber does for a scan job's pages.
int32_t NonNegative(const Element& element, const char* name)
{
    const int32_t value = element.Int(name, 0);
    if (value < 0)
        throw Refusal("<" + element.Name() + "> " + name + " is negative");
    return value;
}

// The actions of <at do="...">, and what each needs beside its time.
struct TimelineActionName
{
    const char* name;
    TimelineAction action;
    const char* needs; // the attribute it cannot go without, or null
};
// ReadTimelineStep searches this table by name, so an action without a row here cannot be used in
// a scenario file. The last column only demands that the attribute is present; its value is read
// and checked afterwards.
constexpr TimelineActionName TimelineActions[] = {
    {"addJob", TimelineAction::AddJob, "job"},
    {"setJobStatus", TimelineAction::SetJobStatus, "job"},
    {"jobAction", TimelineAction::JobAction, "job"},
    {"printJob", TimelineAction::PrintJob, "job"},
    {"removeJob", TimelineAction::RemoveJob, "job"},
    {"pauseDevice", TimelineAction::PauseDevice, "device"},
    {"resumeDevice", TimelineAction::ResumeDevice, "device"},
    {"deviceMessage", TimelineAction::DeviceMessage, "device"},
    {"deviceError", TimelineAction::DeviceError, "device"},
    {"setAttribute", TimelineAction::SetAttribute, "name"},
    {"setFeature", TimelineAction::SetFeature, "name"},
    {"serverEvent", TimelineAction::ServerEvent, "code"},
    {"dropConnections", TimelineAction::DropConnections, nullptr},
    {"restart", TimelineAction::Restart, "downMs"},
    {"addScanJob", TimelineAction::AddScanJob, "mailbox"},
    {"removeScanJob", TimelineAction::RemoveScanJob, "scanJob"},
    {"setFeatureClass", TimelineAction::SetFeatureClass, "class"},
    {"queueMail", TimelineAction::QueueMail, "text"},
    {"changePool", TimelineAction::ChangePool, "value"},
    {"jobStage", TimelineAction::SetJobStage, "stage"},
    {"scannerAlert", TimelineAction::ScannerAlert, "condition"},
    {"clearScannerAlerts", TimelineAction::ScannerClear, nullptr},
};

// The number a step's action reads: a restart's downMs, a scan job's pages or number, a job
// stage's page, else a job action's or server event's code.
int32_t StepNumber(const Element& element, TimelineAction action)
{
    switch (action) {
    case TimelineAction::Restart: return NonNegative(element, "downMs");
    case TimelineAction::AddScanJob:
        // Missing pages mean 1, while pages="0" is kept as 0.
        return element.Attr("pages") ? NonNegative(element, "pages") : 1;
    case TimelineAction::RemoveScanJob: return element.Int("scanJob", 0);
    case TimelineAction::SetJobStage: return NonNegative(element, "page");
    // Actions that use no number end up here too and get 0 unless the element carries a code.
    default: return element.Int("code", 0);
    }
}

// The text a step's action reads as its value.
std::string StepValue(const Element& element, TimelineAction action)
{
    switch (action) {
    case TimelineAction::AddScanJob: return element.Attr("name").value_or("Scan");
    case TimelineAction::QueueMail: return element.Required("text");
    case TimelineAction::ScannerAlert:
    case TimelineAction::ScannerClear:
        return element.Attr("message").value_or("");
    case TimelineAction::SetJobStage: {
        const std::string stage = element.Required("stage");
        // Only checked here, as the step keeps the text. A misspelt stage is thus refused when the
        // file is loaded and not while the timeline plays.
        if (!JobStageNamed(stage))
            throw Refusal("<at> stage=\"" + stage + "\" is none of spooling, ripping, printing");
        return stage;
    }
    default: return element.Attr("value").value_or("");
    }
}

// The name a step's action reads: a feature class's class, a scanner condition, else "name".
std::string StepName(const Element& element, TimelineAction action)
{
    if (action == TimelineAction::SetFeatureClass)
        return element.Required("class");
    if (action != TimelineAction::ScannerAlert)
        return element.Attr("name").value_or("");
    const std::string condition = element.Required("condition");
    // As with a stage, the step stores the name and not the condition it stands for; the lookup
    // serves to refuse an unknown one at load time.
    if (!ScannerConditionNamed(condition))
        throw Refusal("<at> condition=\"" + condition + "\" is no scanner condition");
    return condition;
}

// <at ms="..." do="..."> with the attributes of its action: job, device, code (a job action's
// or server event's number), downMs, name, value; an added job's <attribute> children; a scan
// job's mailbox, name and pages (or scanJob: its number); a feature class's class, subclass
// and value; a mail's text; a job stage's stage and page; a scanner alert's condition and
// message.
TimelineStep ReadTimelineStep(const Element& element)
{
    const std::string actionName = element.Required("do");
    const auto* found = std::find_if(
        std::begin(TimelineActions), std::end(TimelineActions),
        [&actionName](const TimelineActionName& known) { return actionName == known.name; });
    if (found == std::end(TimelineActions))
        throw Refusal("<at> do=\"" + actionName + "\" is no timeline action");
    // Must be asked for explicitly, because the reads below fall back quietly: a printJob without
    // a job would otherwise become a step with an empty jobId.
    if (found->needs != nullptr)
        (void)element.Required(found->needs);
    TimelineStep step;
    step.atMs = NonNegative(element, "ms");
    step.action = found->action;
    step.jobId = element.Attr("job").value_or("");
    step.deviceIndex = element.Int("device", 0);
    step.number = StepNumber(element, step.action);
    step.name = StepName(element, step.action);
    step.value = StepValue(element, step.action);
    // Runs for each action, so a child other than <attribute> is refused even where the action
    // uses no attributes.
    step.attributes = ReadAttributes(element);
    step.mailbox = element.Attr("mailbox").value_or("");
    // The table has room for one needed attribute per action, and for this one that is the class;
    // the subclass is therefore demanded here.
    if (step.action == TimelineAction::SetFeatureClass)
        step.subclass = element.Required("subclass");
    return step;
}

// Walks one document and gathers the result in m_scenario, which the handlers fill in the order of
// the elements. An object is good for one Read, as that moves the scenario out at the end. The
// folder is the base of the source="..." paths.
class Reader
{
public:
    explicit Reader(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    Scenario Read(const Element& root);

private:
    using Handler = std::function<void(Reader&, const Element&)>;

    std::string Contents(const Element& element) const;
    void ReadServer(const Element& root);
    void ReadDevice(const Element& element);
    void ReadDeviceChild(Device& device, const Element& child);
    void ReadJob(const Element& element);
    void ReadMailbox(const Element& element);
    void ReadScanner(const Element& element);
    void ReadTimeline(const Element& element);
    void ReadPaperCatalog(const Element& element);

    static const std::map<std::string, Handler>& TopLevel();

    const std::filesystem::path m_folder;
    Scenario m_scenario;
};

// text="..." in the element, or source="..." naming a file below the scenario's folder.
std::string Reader::Contents(const Element& element) const
{
    // text goes first when both are given, and text="" is a valid way to ask for an empty file.
    if (std::optional<std::string> text = element.Attr("text"))
        return *text;
    const std::string source = element.Required("source");
    const std::filesystem::path relative(source);
    std::error_code error;
    // weakly_canonical resolves links and ".." so that the comparison below works on real
    // locations. It accepts a path that does not exist, so a missing file gets past this step and
    // is refused by ReadWholeFile.
    const std::filesystem::path root = std::filesystem::weakly_canonical(m_folder, error);
    const std::filesystem::path full =
        std::filesystem::weakly_canonical(m_folder / relative, error);
    // Compares name by name and not character by character: the folder /a/b is the start of /a/b/c
    // but not of /a/bc. The whole folder must match and something must follow it, so source="." is
    // refused as well.
    const auto [rootEnd, fullAt] =
        std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (relative.is_absolute() || error || rootEnd != root.end() || fullAt == full.end())
        throw Refusal("source \"" + source + "\" leaves the scenario's folder");
    return ReadWholeFile(full);
}

Scenario Reader::Read(const Element& root)
{
    if (root.Name() != "printserver")
        throw Refusal("the root element is <" + root.Name() + ">, not <printserver>");
    ReadServer(root);
    for (const Element& child : root.Children()) {
        // TopLevel returns the same static map on each call, so this iterator may be compared with
        // the end taken from the next call.
        auto handler = TopLevel().find(child.Name());
        if (handler == TopLevel().end())
            RefuseChild(root, child);
        handler->second(*this, child);
    }
    // A member is not moved by a plain return, so the move saves a copy of all file contents. The
    // Reader must not be used for another document afterwards.
    return std::move(m_scenario);
}

void Reader::ReadServer(const Element& root)
{
    ServerInfo& info = m_scenario.server;
    // The name, the version and the major and minor numbers keep ServerInfo's own initial values
    // when missing; the other texts become empty and the other numbers 0.
    info.name = root.Attr("name").value_or(info.name);
    info.version = root.Attr("version").value_or(info.version);
    info.model = root.Attr("model").value_or("");
    info.serialNumber = root.Attr("serialNumber").value_or("");
    info.location = root.Attr("location").value_or("");
    info.majorVersion = root.Int("majorVersion", info.majorVersion);
    info.minorVersion = root.Int("minorVersion", info.minorVersion);
    info.capabilities = root.Int("capabilities", 0);
    info.uptimeSeconds = root.Int("uptimeSeconds", 0);
    // Set only if the attribute is present, because an empty optional and 0 mean different things:
    // no time away at all against a restart that drops connections and returns at once.
    if (root.Attr("restartDownMs"))
        m_scenario.restartDownMs = NonNegative(root, "restartDownMs");
}

const std::map<std::string, Reader::Handler>& Reader::TopLevel()
{
    // Built on first use and then shared by all Readers. The lambdas stand inside a member
    // function, which is what lets them reach Reader's private members. A new kind of root element
    // needs an entry here, or Read refuses it.
    static const std::map<std::string, Handler> handlers = {
        {"user",
         [](Reader& r, const Element& e) {
             r.m_scenario.AddUser(e.Required("name"), e.Attr("password").value_or(""));
         }},
        {"rip",
         [](Reader& r, const Element& e) {
             r.m_scenario.rips.push_back(Rip{e.Required("name"), e.Int("kind", 0),
                                             e.Int("state", 0), e.Attr("status").value_or("")});
         }},
        {"device", [](Reader& r, const Element& e) { r.ReadDevice(e); }},
        {"feature",
         [](Reader& r, const Element& e) {
             r.m_scenario.AddFeature(e.Required("name"), e.Required("value"));
         }},
        {"option",
         [](Reader& r, const Element& e) {
             r.m_scenario.installedOptions.emplace_back(e.Required("name"), e.Required("value"));
         }},
        {"job", [](Reader& r, const Element& e) { r.ReadJob(e); }},
        {"file", [](Reader& r,
                    const Element& e) { r.m_scenario.AddFile(e.FilePath("path"), r.Contents(e)); }},
        {"jobLogRecord",
         [](Reader& r, const Element& e) {
             // Read with Number because Int would refuse a record number above 2147483647.
             r.m_scenario.jobLog.push_back(JobLogRecord{e.Number("number", 0), ReadAttributes(e)});
         }},
        {"jobEvent",
         [](Reader& r, const Element& e) {
             r.m_scenario.AddJobEvent(JobEvent{e.Int("type", 0), e.Attr("jobId").value_or(""),
                                               e.Int("page", 0), ReadAttributes(e)});
         }},
        {"virtualPrinter",
         [](Reader& r, const Element& e) { r.m_scenario.virtualPrinters.push_back(ReadNamed(e)); }},
        {"mailbox", [](Reader& r, const Element& e) { r.ReadMailbox(e); }},
        {"scanner", [](Reader& r, const Element& e) { r.ReadScanner(e); }},
        {"paper",
         [](Reader& r, const Element& e) { r.m_scenario.paperCatalog.push_back(ReadNamed(e)); }},
        {"colorProfile",
         [](Reader& r, const Element& e) { r.m_scenario.colorProfiles.push_back(ReadNamed(e)); }},
        {"timeline", [](Reader& r, const Element& e) { r.ReadTimeline(e); }},
        {"paperCatalog", [](Reader& r, const Element& e) { r.ReadPaperCatalog(e); }},
        {"jobManager",
         [](Reader& r, const Element& e) {
             // The fallbacks are the values a Scenario starts with, so major="4" alone gives 4 and
             // 20.
             r.m_scenario.SetJobManagerVersion(e.Int("major", 3), e.Int("minor", 20));
         }},
        {"unavailable",
         [](Reader& r, const Element& e) {
             r.m_scenario.MakeUnavailable(e.Required("operation"));
         }},
        {"fail",
         [](Reader& r, const Element& e) {
             // Without a status this does the same as <unavailable>.
             r.m_scenario.MakeFail(e.Required("operation"), e.Int("status", -100));
         }},
        {"latency",
         [](Reader& r, const Element& e) {
             r.m_scenario.Delay(e.Required("operation"), e.Int("ms", 0));
         }},
    };
    return handlers;
}

void Reader::ReadDevice(const Element& element)
{
    m_scenario.AddDevice(element.Required("name"), element.Attr("prettyName").value_or(""));
    // The reference holds while the children are read, because none of them adds a device and so
    // the vector does not grow.
    Device& device = m_scenario.devices.back();
    device.kind = element.Int("kind", 0);
    device.ripIndex = element.Int("ripIndex", 0);
    device.model = element.Attr("model").value_or("");
    device.state = element.Int("state", 0);
    device.speedPpm = element.Int("speedPpm", 0);
    device.queuedJobs = element.Int("queuedJobs", 0);
    device.firstMessage = element.Attr("firstMessage").value_or("");
    device.secondMessage = element.Attr("secondMessage").value_or("");
    device.supportPhone = element.Attr("supportPhone").value_or("");
    for (const Element& child : element.Children())
        ReadDeviceChild(device, child);
}

void Reader::ReadDeviceChild(Device& device, const Element& child)
{
    const std::string name = child.Name();
    if (name == "default") {
        // A repeated key replaces the earlier default, while repeated <keyValue> elements of one
        // key add to its list in file order.
        device.defaults[child.Required("key")] = child.Required("value");
    } else if (name == "keyValue") {
        device.keyValues[child.Required("key")].push_back(
            KeyValue{child.Required("name"), ReadAttributes(child)});
    } else if (name == "keyGroup") {
        // Extraction splits at runs of blanks, so "A  B" gives A and B with no empty key between
        // them. The group is created even when keys is empty.
        std::istringstream keys(child.Required("keys"));
        std::vector<std::string>& group = device.keyGroups[child.Required("name")];
        for (std::string key; keys >> key;)
            group.push_back(key);
    } else if (name == "locale") {
        // The subscript alone creates the entry, so the locale exists even without strings. A
        // <string> creates its locale by itself, so this element matters for locales that have
        // none.
        device.strings[child.Required("name")];
    } else if (name == "string") {
        device.strings[child.Required("locale")][child.Attr("context").value_or("")]
                      [child.Required("key")] = child.Required("text");
    } else if (name == "file") {
        device.files[child.FilePath("name")] = Contents(child);
    } else if (name == "descriptionFile") {
        const std::string path = child.FilePath("path");
        device.descriptionFiles[{child.Required("pdl"), child.Required("locale")}] = path;
        m_scenario.files[path] = Contents(child);
    } else if (name == "tray") {
        device.trays.push_back(ReadNamed(child));
    } else if (name == "toner") {
        device.toners.push_back(ReadNamed(child));
    } else if (name == "font") {
        device.fonts.push_back(ReadNamed(child));
    } else if (name == "colorKey") {
        // A missing default is passed on as no value, not as an empty text.
        ColorKey key{child.Required("name"), child.Attr("default"), {}};
        std::istringstream values(child.Attr("values").value_or(""));
        for (std::string value; values >> value;)
            key.values.push_back(value);
        device.colorKeys.push_back(std::move(key));
    } else {
        // Builds its own message because RefuseChild needs the parent's Element and only the
        // Device is at hand here.
        throw Refusal("<" + name + "> does not belong in <device>");
    }
}

void Reader::ReadJob(const Element& element)
{
    m_scenario.AddJob(element.Required("id"), {});
    // WithPreview and WithPreflightResult below work on the last job of the scenario. That is this
    // one, as nothing in the loop adds a job, and for the same reason the reference stays valid.
    Job& job = m_scenario.jobs.back();
    job.pageCount = element.Int("pages", 0);
    for (const Element& child : element.Children()) {
        const std::string name = child.Name();
        if (name == "attribute") {
            job.attributes.push_back(ReadAttribute(child));
        } else if (name == "preview") {
            m_scenario.WithPreview(child.Int("thumbnail", 1), child.FilePath("path"),
                                   Contents(child));
        } else if (name == "preflight") {
            m_scenario.WithPreflightResult(child.Required("file"));
        } else if (name == "preparse") {
            // Assigned and not appended, so a second <preparse> replaces the first, whereas
            // <attribute> children add up.
            job.preparseResults = ReadAttributes(child);
        } else {
            RefuseChild(element, child);
        }
    }
}

// <timeline start="launch|signal"> of <at> steps.
void Reader::ReadTimeline(const Element& element)
{
    const std::string start = element.Attr("start").value_or("signal");
    if (start != "launch" && start != "signal")
        throw Refusal("<timeline> start=\"" + start + "\" is neither launch nor signal");
    // With several <timeline> elements the steps are joined in file order, and the last start
    // decides for all of them. The steps are not sorted by their time here.
    m_scenario.timeline.startsAtLaunch = start == "launch";
    for (const Element& child : element.Children()) {
        if (child.Name() != "at")
            RefuseChild(element, child);
        m_scenario.timeline.steps.push_back(ReadTimelineStep(child));
    }
}

// <medium id="..." name="..."> with <ppdValue text>, <value column text> and <internal key value>.
CatalogMedium ReadMedium(const Element& element)
{
    CatalogMedium medium;
    // The fallback of -1 lies outside the valid range, so a missing id and a negative one fail the
    // same check. Int would not do, since ids reach 4294967295, beyond a signed 32-bit number.
    const int64_t id = element.Number("id", -1);
    if (id < 0 || id > UINT32_MAX)
        throw Refusal("<medium> needs an id from 0 to 4294967295");
    medium.id = static_cast<uint32_t>(id);
    medium.name = element.Required("name");
    for (const Element& child : element.Children()) {
        const std::string name = child.Name();
        if (name == "ppdValue")
            medium.ppdValues.push_back(child.Required("text"));
        else if (name == "value")
            medium.row[child.Required("column")] = child.Required("text");
        else if (name == "internal")
            medium.internalValues[child.Required("key")] = child.Required("value");
        else
            RefuseChild(element, child);
    }
    return medium;
}

// <paperCatalog checksum version ppdKeys="blank-separated"> of <column id name> and <medium>.
void Reader::ReadPaperCatalog(const Element& element)
{
    // A second <paperCatalog> overwrites the checksum and version but adds its keys, columns and
    // media to those already read.
    PaperCatalogData& catalog = m_scenario.catalog;
    catalog.checksum = element.Int("checksum", 0);
    catalog.version = element.Attr("version").value_or("");
    std::istringstream keys(element.Attr("ppdKeys").value_or(""));
    for (std::string key; keys >> key;)
        catalog.ppdKeys.push_back(key);
    for (const Element& child : element.Children()) {
        if (child.Name() == "column")
            catalog.visibleColumns.emplace_back(child.Required("id"), child.Required("name"));
        else if (child.Name() == "medium")
            catalog.media.push_back(ReadMedium(child));
        else
            RefuseChild(element, child);
    }
}

// A mailbox of the scan service ("password" is its password) with its scan jobs: each job's
// name is its first text, "pages" its page count, its <attribute> elements its attributes.
void Reader::ReadMailbox(const Element& element)
{
    const std::string name = element.Required("name");
    ScanScenario& scan = m_scenario.scan;
    scan.AddMailbox(name, element.Attr("password").value_or(""));
    for (const Element& child : element.Children()) {
        if (child.Name() != "scanJob")
            RefuseChild(element, child);
        std::vector<ScanPair> attributes;
        // ReadNamed returns the job's XML attributes and its <attribute> elements as one list,
        // already without the name. The page count is dropped here since WithPages stores it
        // below. The temporary record lives as long as the loop because the range binds to its
        // member.
        for (const Attribute& attribute : ReadNamed(child).attributes)
            if (attribute.name != "pages")
                attributes.push_back({attribute.name, attribute.value});
        scan.AddJob(scan.nextJobNumber, 0, std::move(attributes))
            .WithPages(child.Int("pages", 1))
            .InMailbox(name);
        // Relies on the new job being the last in scan.jobs, so it has to follow AddJob directly.
        scan.jobs.back().text1 = child.Required("name");
    }
}

// <scanner diskPages="..."> with the <alert condition message> that stand at start.
void Reader::ReadScanner(const Element& element)
{
    ScannerState& scanner = m_scenario.scan.scanner;
    // A missing diskPages gives 0, which CheckScannerDisk takes as no limit.
    scanner.diskPages = NonNegative(element, "diskPages");
    for (const Element& child : element.Children()) {
        if (child.Name() != "alert")
            RefuseChild(element, child);
        const std::string name = child.Required("condition");
        const std::optional<ScannerCondition> condition = ScannerConditionNamed(name);
        if (!condition)
            throw Refusal("<alert> condition=\"" + name + "\" is no scanner condition");
        // Written straight into the map and not through RaiseScannerAlert, because these alerts
        // stand before the server runs and must queue no event or log line. If a condition is
        // repeated, its last message stays.
        scanner.alerts[*condition] = child.Attr("message").value_or("");
    }
}

} // namespace

// folder is where source="..." paths start. The result holds either a scenario with an empty
// message or no scenario and the reason.
ScenarioFileResult ParseScenario(const std::string& document, const std::string& folder)
{
    try {
        const std::optional<std::wstring> text = DecodeUtf8(document);
        if (!text)
            throw Refusal("the file is not UTF-8");
        XMLParser parser;
        if (parser.Translate(text->c_str(), /*decodeAttributeEntities=*/true) != kXMLParseOk ||
            parser.GetRoot() == nullptr)
            throw Refusal("the file is no well-formed XML document");
        // Read returns the Scenario by value before the parser is destroyed, so nothing in the
        // result depends on the tag tree.
        return {Reader(folder).Read(Element(*parser.GetRoot())), {}};
    } catch (const Refusal& refusal) {
        return {std::nullopt, std::string("scenario refused: ") + refusal.what()};
    } catch (const std::bad_alloc&) {
        // Only a refusal and a lack of memory become messages; another exception leaves this
        // function.
        return {std::nullopt, "scenario refused: out of memory"};
    }
}

ScenarioFileResult LoadScenarioFile(const std::string& path)
{
    std::string document;
    // The file is read before ParseScenario and its try block are entered, so a Refusal from
    // ReadWholeFile has to be caught here.
    try {
        document = ReadWholeFile(path);
    } catch (const Refusal& refusal) {
        return {std::nullopt, std::string("scenario refused: ") + refusal.what()};
    }
    // Sources are looked up beside the scenario file: for "tests/a.xml" the folder is "tests", and
    // source="logo.png" names tests/logo.png.
    return ParseScenario(document, std::filesystem::path(path).parent_path().string());
}

} // namespace printsim
