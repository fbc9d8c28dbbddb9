// The parse loop of QuarnPPD and its structure keywords: property pages, group names, parents,
// control flags and groups, shortcuts, constraint lines and the InstallableOptions group. The
// option blocks are in QuarnPPDOptionBlocks.cpp.

#include "QuarnPPD.h"

#include "PPDFile.h"
#include "PPDFileStream.h"
#include "PPDXControl.h"
#include "PPDXControls.h"
#include "PPDXErrors.h"
#include "PPDXGroups.h"
#include "PPDXJobNote.h"
#include "PPDXProperties.h"
#include "PPDXProperty.h"
#include "PPDXResultCodes.h"
#include "PPDXRollDown.h"
#include "PPDXScrollPane.h"
#include "PPDXShortcuts.h"
#include "PPDXTokens.h"
#include "ShortText.h"
#include "TextConverter.h"
#include "UIConstraints.h"

#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace {

// Compared with the token after *OpenGroup and *CloseGroup, and also used as keyword and fallback
// display name of the group built for it.
constexpr char InstallableOptions[] = "InstallableOptions";

// What a parent line makes of its child group. None means that no flag named a kind, and
// ParseParent then drops the line without an error.
enum class ParentKind
{
    None,
    ScrollPane,
    RollDown
};

} // namespace

// Parse ---------------------------------------------------------------------------------------

void QuarnPPD::Parse()
{
    // These containers must exist before any handler runs, because the handlers use them without a
    // check of their own. The failure is recorded only if there is an error list to hold it.
    if (!m_properties || !m_groups || !m_controls) {
        if (m_errors)
            Record(PPDErr_OutOfMemory, nullptr, /*fatal=*/true);
        return;
    }
    if (!m_file)
        return;
    PPDFileStream stream(m_file.get());
    if (stream.Bad()) {
        Record(PPDErr_FileError, nullptr, /*fatal=*/true);
        return;
    }
    // Control blocks span several lines, so ReadNextLine pulls the following ones from this shared
    // stream instead of having it passed down. It is reset at the end because the stream is a
    // local of this method.
    SetCurrentStream(&stream);
    if (ParseResult notPPD = TestPPDFile(stream))
        m_errors->Add(std::move(notPPD));
    else
        ParseLines(stream);

    // Runs after the last line so that a shortcut may name a control defined further down. It also
    // runs when the header test failed, in which case m_shortcuts becomes an empty set rather than
    // staying unset.
    ResolveShortcuts();
    m_shortcutKeywords.clear();
    // Must come before m_groupNames is cleared, since the orphans are found by walking those
    // records.
    CollectOrphanGroups();
    m_groupNames.clear();
    m_constraints->Resolve();
    SetCurrentStream(nullptr);
}

// Reads the start of the stream and returns null on success. The tokens are taken in file order
// and the tests short-circuit, so the quoted version is read only after the *PPD-Adobe keyword
// matched. The version is compared as text: "4.3" passes, "4.30" does not.
QuarnPPD::ParseResult QuarnPPD::TestPPDFile(PPDFileStream& stream)
{
    char token[kLineSizeLimit];
    char version[kLineSizeLimit];
    if (!NextToken(stream, token, Delimiters::MainKeyword, /*trim=*/true) ||
        std::strcmp(token, "*PPD-Adobe") != 0 ||
        GetQuotedString(stream, version, sizeof version) == 0 || std::strcmp(version, "4.3") != 0)
        return Error(PPDErr_NotPPDFile, nullptr, /*fatal=*/true);
    m_validPPD = true;
    return nullptr;
}

// Handles one logical entry per turn. A handler may read further lines from the same stream
// through ReadNextLine, so the next GetLine continues after whatever the handler consumed.
void QuarnPPD::ParseLines(PPDFileStream& stream)
{
    char line[kLineSizeLimit];
    char copied[kLineSizeLimit];
    while (stream.GetLine(line)) {
        PPDStream lineStream(line, stream.LastLineLength());
        const std::string_view keyword = NextKeyword(lineStream, copied);
        if (keyword.empty())
            continue;
        // The line is not read again: a keyword that stands in it is ended in place.
        if (keyword.data() == line)
            line[keyword.size()] = '\0';
        ParseResult error;
        // Running out of memory in a handler becomes a fatal error carrying the keyword, so
        // parsing stops but the elements gathered so far and the steps after the loop in Parse are
        // kept.
        try {
            error = Dispatch(lineStream, keyword);
        } catch (const std::bad_alloc&) {
            error = Error(PPDErr_OutOfMemory, keyword.data(), /*fatal=*/true);
        }
        if (!error)
            continue;
        // Worked out before the move, because error is null once the list has taken it.
        const bool endsParse = error->IsFatal() || m_allErrorsFatal;
        m_errors->Add(std::move(error));
        if (endsParse)
            return;
    }
}

// Looks the keyword up in a table of member functions and calls the first match; a null result
// means the line caused no error. The keyword's text must be zero-terminated, because the fallback
// passes it on as a C string.
QuarnPPD::ParseResult QuarnPPD::Dispatch(PPDStream& line, std::string_view keyword)
{
    struct Entry
    {
        std::string_view keyword;
        LineHandler handler;
    };
    // Most lines name none of these: comparing lengths first keeps the search cheap.
    static constexpr Entry entries[] = {
        {"*UIConstraints", &QuarnPPD::ParseConstraint},
        {"*%QuarnUIConstraints", &QuarnPPD::ParseConstraint},
        {"*%QuarnPropPage", &QuarnPPD::ParsePropertyPage},
        {"*%QuarnGroupName", &QuarnPPD::ParseGroupName},
        {"*%QuarnParent", &QuarnPPD::ParseParent},
        {"*%QuarnFlags", &QuarnPPD::ParseControl},
        {"*%ParamCustomPrintSize", &QuarnPPD::ParseCustomPageSize},
        {"*%QnShortcut", &QuarnPPD::ParseShortcut},
        {"*%QuarnSpecialOption", &QuarnPPD::ParseSpecialOption},
        {"*%QuarnJobNote", &QuarnPPD::ParseStandaloneJobNote},
        {"*%QuarnUIRequires", &QuarnPPD::ParseRequires},
    };
    for (const Entry& entry : entries) {
        if (SameText(entry.keyword, keyword))
            return (this->*entry.handler)(line);
    }
    return ParsePSKeywords(line, keyword.data());
}

// Takes the version lines and the InstallableOptions group itself and leaves other keywords to the
// base class. An *OpenGroup or *CloseGroup for some other group is ignored here and does not reach
// the base class.
std::unique_ptr<PPDXErrorObj> QuarnPPD::ParsePSKeywords(PPDStream& line, const char* keyword)
{
    if (keyword == nullptr)
        return nullptr;
    const std::string_view name(keyword);
    char token[kLineSizeLimit];
    if (name == "*%QnFileVersion") {
        if (NextToken(line, token, Delimiters::EndofLine, /*trim=*/true))
            m_qnFileVersion = token;
        return nullptr;
    }
    if (name == "*%QnVersion") {
        if (NextToken(line, token, Delimiters::EndofLine, /*trim=*/true))
            m_qnVersion = token;
        return nullptr;
    }
    if (name == "*CloseGroup") {
        // Closing only clears the flag. m_installableGroup stays set, so a second *OpenGroup for
        // it continues with the same roll-down instead of adding another.
        if (NextToken(line, token, Delimiters::OptionKeyword, true) &&
            std::strcmp(token, InstallableOptions) == 0)
            m_installableOpen = false;
        return nullptr;
    }
    if (name != "*OpenGroup")
        return PPDX::ParsePSKeywords(line, keyword);
    if (!NextToken(line, token, Delimiters::OptionKeyword, true) ||
        std::strcmp(token, InstallableOptions) != 0)
        return nullptr;
    // While this is set, SetupControl puts controls that have no group of their own into
    // m_installableGroup.
    m_installableOpen = true;
    if (m_installableGroup == nullptr) {
        char translation[kLineSizeLimit];
        const bool translated = NextToken(line, translation, Delimiters::OptionKeyword, true);
        m_installableGroup = Own(std::make_unique<PPDXRollDown>(
            InstallableOptions, ConvertName(translated ? translation : nullptr, InstallableOptions),
            /*visible=*/true));
        m_groups->Add(m_installableGroup);
    }
    return nullptr;
}

// Structure keywords -------------------------------------------------------------------------

QuarnPPD::ParseResult QuarnPPD::ParseConstraint(PPDStream& line)
{
    return ParseUIConstraint(line, /*requiresEntry=*/false);
}

QuarnPPD::ParseResult QuarnPPD::ParseRequires(PPDStream& line)
{
    return ParseUIConstraint(line, /*requiresEntry=*/true);
}

// Forms: key1 option1 key2 option2; key1 option1 key2; key1 key2 option2; key1 key2.
QuarnPPD::ParseResult QuarnPPD::ParseUIConstraint(PPDStream& line, bool requiresEntry)
{
    char first[kLineSizeLimit];
    char second[kLineSizeLimit];
    char third[kLineSizeLimit];
    char fourth[kLineSizeLimit];
    std::string_view key1;
    std::string_view option1;
    std::string_view key2;
    std::string_view option2;
    if (!NextBlankSeparated(line, first, key1) || !NextBlankSeparated(line, second, option1))
        return Error(PPDErr_BadConstraint);
    // A main keyword starts with '*', so a second token such as "*Duplex" is already key2 and
    // option1 was left out. The swap moves it to key2 and leaves option1 empty. For "*InputSlot
    // *Duplex None" this gives key1 "*InputSlot", key2 "*Duplex" and, from the read below, option2
    // "None".
    if (option1.front() == '*')
        std::swap(option1, key2);
    else
        NextBlankSeparated(line, third, key2);
    if (key2.empty())
        return Error(PPDErr_BadConstraint);
    // The result is ignored because the last option may be absent; option2 then stays empty.
    NextBlankSeparated(line, fourth, option2);
    m_constraints->Add(key1, option1, key2, option2, requiresEntry);
    return nullptr;
}

// Adds a property page. A line without a translation is skipped without an error, and a page not
// flagged "True" is kept only if ParseHidden() allows it.
QuarnPPD::ParseResult QuarnPPD::ParsePropertyPage(PPDStream& line)
{
    char keyword[kLineSizeLimit];
    char translation[kLineSizeLimit];
    if (!NextToken(line, keyword, Delimiters::OptionKeyword, true) || keyword[0] == '\0')
        return Error(PPDErr_PropPageParsing);
    if (m_properties->Find(keyword, /*exact=*/true) != nullptr)
        return Error(PPDErr_Duplicate);
    if (!NextToken(line, translation, Delimiters::TranslationString, /*trim=*/false))
        return nullptr;
    // Pages start hidden but enabled in both places, and flags can only switch these values one
    // way, so their order does not matter. "Prop" turns off showInApp and "App" turns off
    // showInPrintProp: "True" with "Prop" gives a visible page with showInPrintProp true and
    // showInApp false.
    bool visible = false;
    bool showInPrintProp = true;
    bool showInApp = true;
    ForEachFlag(line, [&](const char* flag) {
        visible = visible || std::strcmp(flag, "True") == 0;
        showInApp = showInApp && std::strcmp(flag, "Prop") != 0;
        showInPrintProp = showInPrintProp && std::strcmp(flag, "App") != 0;
    });
    if (visible || ParseHidden())
        m_properties->Add(Own(std::make_unique<PPDXProperty>(keyword, ConvertName(translation),
                                                             visible, showInPrintProp, showInApp)));
    return nullptr;
}

// Only records the name. The group itself is built later, by ParseParent, FindAndCreateParent or
// CollectOrphanGroups, because its type depends on how later lines use it.
QuarnPPD::ParseResult QuarnPPD::ParseGroupName(PPDStream& line)
{
    char keyword[kLineSizeLimit];
    char translation[kLineSizeLimit];
    if (!NextToken(line, keyword, Delimiters::OptionKeyword, true) || keyword[0] == '\0')
        return Error(PPDErr_GroupNameParsing, keyword);
    if (m_groups->Find(keyword, /*exact=*/true) != nullptr)
        return Error(PPDErr_Duplicate, keyword);
    if (!NextToken(line, translation, Delimiters::TranslationString, /*trim=*/false))
        return nullptr;
    bool visible = false;
    ForEachFlag(line,
                [&](const char* flag) { visible = visible || std::strcmp(flag, "True") == 0; });
    if (visible || ParseHidden())
        m_groupNames.push_back({CString(keyword), ConvertName(translation), visible});
    return nullptr;
}

// Builds the child group and links it to its parent: a scroll pane goes under a property page, a
// roll-down under a scroll pane. The order of lines matters, as the child's group name and the
// parent must already have been read.
QuarnPPD::ParseResult QuarnPPD::ParseParent(PPDStream& line)
{
    char child[kLineSizeLimit];
    char parent[kLineSizeLimit];
    if (!NextToken(line, child, Delimiters::OptionKeyword, true) || child[0] == '\0')
        return Error(PPDErr_ParentParsing);
    if (!NextToken(line, parent, Delimiters::OptionKeyword, true) || parent[0] == '\0')
        return Error(PPDErr_ParentParsing, child);
    bool visible = false;
    // If both kinds appear among the flags, the last one wins.
    ParentKind kind = ParentKind::None;
    ForEachFlag(line, [&](const char* flag) {
        visible = visible || std::strcmp(flag, "True") == 0;
        if (std::strcmp(flag, "Scrollpane") == 0)
            kind = ParentKind::ScrollPane;
        else if (std::strcmp(flag, "Rolldown") == 0)
            kind = ParentKind::RollDown;
    });
    // The record supplies the display name. It points into m_groupNames, so it may be used only as
    // long as nothing is added to that list.
    const GroupName* record = FindGroupName(child);
    if ((!visible && !ParseHidden()) || record == nullptr || kind == ParentKind::None)
        return nullptr;

    if (kind == ParentKind::ScrollPane) {
        PPDXProperty* page = m_properties->Find(parent, /*exact=*/true);
        if (page == nullptr)
            return Error(PPDErr_ParentParsingNoParent, parent);
        auto* pane = Own(std::make_unique<PPDXScrollPane>(child, record->displayName, visible));
        pane->SetParent(page);
        page->SetScrollDown(pane);
        m_groups->Add(pane);
        return nullptr;
    }
    // The cast also rejects a group that exists but is not a scroll pane, so both cases are
    // reported as a missing parent.
    auto* pane = dynamic_cast<PPDXScrollPane*>(m_groups->Find(parent, /*exact=*/true));
    if (pane == nullptr)
        return Error(PPDErr_ParentParsingNoParent, parent);
    auto* rollDown = Own(std::make_unique<PPDXRollDown>(child, record->displayName, visible));
    rollDown->SetParent(pane);
    pane->RollDowns().Add(rollDown);
    m_groups->Add(rollDown);
    return nullptr;
}

// Starts a control block: this line gives keyword and flags, and the next line decides how the
// block goes on. The block is passed down by reference to collect the group as well. When it
// returns early, before ReadNextLine, the following lines go through ParseLines as ordinary lines.
QuarnPPD::ParseResult QuarnPPD::ParseControl(PPDStream& line)
{
    char keyword[kLineSizeLimit];
    line.SkipWhiteSpace();
    if (!NextToken(line, keyword, Delimiters::MainKeyword, true) || keyword[0] == '\0')
        return Error(PPDErr_ControlParsing, keyword);
    if (m_controls->Find(keyword, nullptr, /*exact=*/true) != nullptr)
        return Error(PPDErr_Duplicate);
    ControlBlock block{keyword, {}, nullptr};
    ForEachFlag(line, [&](const char* flag) { block.flags.emplace_back(flag); });

    char next[kLineSizeLimit];
    PPDStream nextLine;
    char opener[kLineSizeLimit];
    // End of file or a line without a keyword ends the block quietly. Otherwise the line is now
    // consumed, so an opener that matches nothing below is reported here and not seen again by
    // ParseLines.
    if (!ReadNextLine(next, nextLine, opener))
        return nullptr;
    if (std::strcmp(opener, "*%QuarnGroup") == 0)
        return ParseGroup(nextLine, block);
    if (IsUIOpener(opener))
        return ParseOpenUI(nextLine, block);
    if (std::strcmp(opener, "*OpenUIQuarn") == 0)
        return ParseOpenUIQuarn(block);
    return Error(PPDErr_ControlParsing, keyword);
}

QuarnPPD::ParseResult QuarnPPD::ParseGroup(PPDStream& line, ControlBlock& block)
{
    char keyword[kLineSizeLimit];
    char groupKeyword[kLineSizeLimit];
    line.SkipWhiteSpace();
    if (!NextToken(line, keyword, Delimiters::MainKeyword, true) || keyword[0] == '\0')
        return Error(PPDErr_GroupParsing, keyword);
    // A group line for a different control drops the block without an error. The line after it has
    // not been read yet, so ParseLines picks it up next.
    if (std::strcmp(keyword, block.keyword) != 0)
        return nullptr;
    if (!NextToken(line, groupKeyword, Delimiters::OptionKeyword, true) || groupKeyword[0] == '\0')
        return nullptr;
    // An existing group is preferred; otherwise one is made from a recorded name. If there is
    // neither, the group stays null and SetupControl decides where the control goes.
    block.group = m_groups->Find(groupKeyword, /*exact=*/true);
    if (block.group == nullptr)
        block.group = FindAndCreateParent(groupKeyword);

    char next[kLineSizeLimit];
    PPDStream nextLine;
    char opener[kLineSizeLimit];
    if (!ReadNextLine(next, nextLine, opener))
        return nullptr;
    // Inside a block the job note gets the block's keyword, flags and group. The same keyword met
    // outside a block goes to ParseStandaloneJobNote through the table in Dispatch.
    if (std::strcmp(opener, "*%QuarnJobNote") == 0)
        return ParseJobNote(nextLine, &block);
    if (std::strcmp(opener, "*%QuarnRange") == 0 || std::strcmp(opener, "*%QuarnUnitRange") == 0)
        return ParseRange(nextLine, block, /*isFloat=*/false);
    if (std::strcmp(opener, "*%QuarnFloatRange") == 0)
        return ParseRange(nextLine, block, /*isFloat=*/true);
    if (IsUIOpener(opener))
        return ParseOpenUI(nextLine, block);
    if (std::strcmp(opener, "*OpenUIQuarn") == 0)
        return ParseOpenUIQuarn(block);
    return Error(PPDErr_GroupParsing, block.keyword);
}

// Reads the next line of the current stream into the caller's buffer, sets line up over it and
// takes its keyword. The text buffer must outlive line. False means end of stream or no keyword;
// in the second case the line has still been consumed.
bool QuarnPPD::ReadNextLine(char (&text)[kLineSizeLimit], PPDStream& line,
                            char (&keyword)[kLineSizeLimit])
{
    if (!CurrentStream()->GetLine(text))
        return false;
    line.Setup(text, CurrentStream()->LastLineLength());
    return NextToken(line, keyword, Delimiters::MainKeyword, true) && keyword[0] != '\0';
}

// Checks only the form of the keyword. Whether such a control exists is settled in
// ResolveShortcuts, once all controls are known.
QuarnPPD::ParseResult QuarnPPD::ParseShortcut(PPDStream& line)
{
    char keyword[kLineSizeLimit];
    if (!NextToken(line, keyword, Delimiters::EndofLine, true) || keyword[0] == '\0')
        return nullptr;
    if (!PPDXControl::ValidKeyword(keyword))
        return Error(PPDErr_BadShortcut, keyword);
    m_shortcutKeywords.emplace_back(keyword);
    return nullptr;
}

// Turns the stored keywords into controls, in file order. An unknown keyword is recorded as an
// error and left out, and the remaining ones are still used.
void QuarnPPD::ResolveShortcuts()
{
    std::vector<PPDXControl*> shortcuts;
    for (const CString& keyword : m_shortcutKeywords) {
        if (PPDXControl* control = m_controls->Find(keyword, nullptr, /*exact=*/true))
            shortcuts.push_back(control);
        else
            Record(PPDErr_BadShortcut, keyword);
    }
    m_shortcuts = std::make_unique<PPDXShortcuts>(std::move(shortcuts));
}

// With ParseOrphans() on, adds a plain group for each recorded name that no parent or control line
// turned into a group. The lookup before each addition keeps existing groups from being added
// again.
void QuarnPPD::CollectOrphanGroups()
{
    if (!ParseOrphans())
        return;
    for (const GroupName& record : m_groupNames) {
        if (m_groups->Find(record.keyword, /*exact=*/true) == nullptr)
            m_groups->Add(Own(
                std::make_unique<PPDXGroup>(record.keyword, record.displayName, record.visible)));
    }
}

// Returns the first record with this keyword, or null. The pointer is into m_groupNames and does
// not survive an addition or clear.
const QuarnPPD::GroupName* QuarnPPD::FindGroupName(const char* keyword) const
{
    for (const GroupName& record : m_groupNames) {
        if (record.keyword == keyword)
            return &record;
    }
    return nullptr;
}

PPDXGroup* QuarnPPD::FindAndCreateParent(const char* keyword)
{
    const GroupName* record = FindGroupName(keyword);
    if (record == nullptr)
        return nullptr;
    if (PPDXGroup* group = m_groups->Find(record->keyword, /*exact=*/true))
        return group;
    PPDXGroup* group =
        Own(std::make_unique<PPDXGroup>(record->keyword, record->displayName, record->visible));
    m_groups->Add(group);
    return group;
}

// Takes ownership of the control and attaches it to its group. Only a roll-down can hold controls.
// With any other group, or with none while ParseOrphans() is on, an invalid parent is recorded if
// the caller asked for it. The control joins m_controls in every case, so constraints and
// shortcuts are not limited to attached controls.
PPDXControl* QuarnPPD::SetupControl(PPDXGroup* group, std::unique_ptr<PPDXControl> control,
                                    bool reportInvalidParent)
{
    PPDXControl* attached = Own(std::move(control));
    if (group == nullptr && m_installableOpen)
        group = m_installableGroup;
    if (auto* rollDown = dynamic_cast<PPDXRollDown*>(group)) {
        attached->SetParent(rollDown);
        rollDown->Controls().Add(attached);
    } else if ((group != nullptr || ParseOrphans()) && reportInvalidParent) {
        Record(PPDErr_InvalidParent, attached->Keyword());
    }
    m_controls->Add(attached);
    return attached;
}

// Creates a visible note with empty text and attaches it through SetupControl. A null or unknown
// group keyword is accepted and not reported; only an empty or null note keyword gives a null
// result.
PPDXJobNote* QuarnPPD::AddJobNote(const char* keyword, const char* groupKeyword, int64_t maxLength)
{
    if (keyword == nullptr || *keyword == '\0')
        return nullptr;
    PPDXGroup* group =
        m_groups && groupKeyword != nullptr ? m_groups->Find(groupKeyword, true) : nullptr;
    auto note = std::make_unique<PPDXJobNote>(keyword, CFString(std::wstring()), ControlFlags(),
                                              PostScriptCode(), CString(""), "UTF-8",
                                              /*visible=*/true, maxLength, 0, 0);
    note->SetNotesOnValue(true);
    // The cast is valid because SetupControl returns the very object it was given.
    return static_cast<PPDXJobNote*>(
        SetupControl(group, std::move(note), /*reportInvalidParent=*/false));
}

// Moves the element into m_elements, which keeps it alive, and returns a plain pointer. Groups,
// pages and lists hold such pointers without owning them. The pointer must be fetched before the
// move empties the unique_ptr.
template <typename Element> Element* QuarnPPD::Own(std::unique_ptr<Element> element)
{
    Element* owned = element.get();
    m_elements.push_back(std::move(element));
    return owned;
}

// Without a translation the keyword serves as display name, minus a leading '*': "*Duplex" becomes
// "Duplex", and a null keyword gives an empty name.
CFString QuarnPPD::ConvertName(const char* translation, const char* keyword)
{
    if (translation == nullptr)
        return CFString::FromBytes(keyword && *keyword == '*' ? keyword + 1
                                                              : (keyword ? keyword : ""),
                                   TextEncodings::IsoLatin1);
    TextConverter* converter = GetTextConverter();
    if (converter == nullptr) {
        // Used when there is no converter for the file's encoding. It is created on first need and
        // kept for later names.
        if (!m_unknownEncoding)
            m_unknownEncoding =
                std::make_unique<TextConverter>(TextEncodings::Unknown, TextEncodings::System);
        converter = m_unknownEncoding.get();
    }
    return converter->ConvertToCFString(translation, std::strlen(translation));
}

// Only builds the error object, which handlers return to ParseLines to be added there. Record is
// for places that must report a problem and carry on.
QuarnPPD::ParseResult QuarnPPD::Error(int16_t code, const char* keyword, bool fatal) const
{
    return std::make_unique<PPDXErrorObj>(code, keyword, fatal);
}

void QuarnPPD::Record(int16_t code, const char* keyword, bool fatal)
{
    m_errors->Add(Error(code, keyword, fatal));
}
