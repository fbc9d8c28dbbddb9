// The option blocks of QuarnPPD: the blocks that follow a *%QuarnFlags line (and its
// *%QuarnGroup line), and the standalone job notes, special options and custom print size.
// Each handler makes at most one control and gives nothing or one error.

#include "QuarnPPD.h"

#include "PPDFileStream.h"
#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "PPDXCustomPageSizeControl.h"
#include "PPDXErrors.h"
#include "PPDXFloatRangeControl.h"
#include "PPDXGroup.h"
#include "PPDXGroups.h"
#include "PPDXJobNote.h"
#include "PPDXRangeControl.h"
#include "PPDXResultCodes.h"
#include "PPDXRollDown.h"
#include "PPDXSpecialOption.h"
#include "PPDXTokens.h"
#include "ShortText.h"
#include "UIConstraints.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <strings.h>

namespace {

constexpr char InstallablePopupGroup[] = "QnPPInstallableOptions";
constexpr char JobNoteGroup[] = "FPQnNotes";
constexpr char CustomPrintSizeKeyword[] = "*CustomPrintSize";
constexpr char CustomPrintSizeGroup[] = "FPPaperSource";
constexpr char MinLengthFlag[] = "MinLength";
// Room for the options of most popups at once.
constexpr std::size_t InitialPopupItems = 8;

struct JobNoteFlagName
{
    const char* name;
    JobNoteFlag bit;
};

// The job-note flags a PPD may name; an extension level admits rows from the top.
constexpr JobNoteFlagName jnFlags[] = {
    {"Alpha", JobNoteFlags::Alpha},
    {"Numeric", JobNoteFlags::Numeric},
    {"Decimal", JobNoteFlags::Decimal},
    {"Required", JobNoteFlags::Required},
    {"Remembered", JobNoteFlags::Remembered},
    {"Password", JobNoteFlags::Password},
    {"AlwaysDisplay", JobNoteFlags::AlwaysDisplay},
    {"Resume", JobNoteFlags::Resume},
    {"Member", JobNoteFlags::Member},
    {"OnOfSwitch", JobNoteFlags::OnOfSwitch},
    {"LengthReq", JobNoteFlags::LengthReq},
    {"SecPrint", JobNoteFlags::SecPrint},
    {"Command", JobNoteFlags::Command},
    {"Space", JobNoteFlags::Space},
    {"Negative", JobNoteFlags::Negative},
    {"Encrypt", JobNoteFlags::Encrypt},
    {"MultiSpace", JobNoteFlags::MultiSpace},
    {"MultiComma", JobNoteFlags::MultiComma},
    {"LCD", JobNoteFlags::LCD},
    {"Hyphen", JobNoteFlags::Hyphen},
    {"TwoCharField", JobNoteFlags::TwoCharField},
    {"NoComma", JobNoteFlags::NoComma},
    {"MinLength", JobNoteFlags::MinLength},
    {"UTF8", JobNoteFlags::UTF8},
    {"AESEncrypt", JobNoteFlags::AESEncrypt},
};

std::size_t AdmittedFlagRows(_EXTENSIONS_SUPPORT_ level)
{
    switch (level) {
    case 0:
        return 9;
    case 1:
        return 12;
    case 2:
        return 15;
    default:
        return std::size(jnFlags);
    }
}

const JobNoteFlagName* FindJobNoteFlag(const char* name, std::size_t& row)
{
    for (row = 0; row < std::size(jnFlags); ++row) {
        if (std::strcmp(jnFlags[row].name, name) == 0)
            return &jnFlags[row];
    }
    return nullptr;
}

// What follows "MinLength": nothing 0, one or two digits their value; -1 when the first is no
// digit, -3 when the second is none, -2 for three characters or more.
int64_t MinimumLength(const char* suffix)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t length = std::strlen(suffix);
    if (length == 0)
        return 0;
    if (length > 2)
        return -2;
    if (!isDigit(suffix[0]))
        return -1;
    if (length == 1)
        return suffix[0] - '0';
    if (!isDigit(suffix[1]))
        return -3;
    return (suffix[0] - '0') * 10 + (suffix[1] - '0');
}

// Statements that never stand inside an option block: one of them before the block's closer
// ends a block that lacks it.
bool EndsBlock(std::string_view keyword)
{
    static constexpr std::string_view Statements[] = {
        "*OpenUI",       "*QnOpenUI",      "*BeginUI",    "*JCLOpenUI",
        "*OpenUIQuarn",  "*%QuarnFlags",   "*OpenGroup",  "*CloseGroup",
        "*OpenSubGroup", "*CloseSubGroup", "*DefaultFont"};
    return std::any_of(
        std::begin(Statements), std::end(Statements),
        [keyword](std::string_view statement) { return SameText(statement, keyword); });
}

const char* WithoutStar(const char* keyword)
{
    return keyword[0] == '*' ? keyword + 1 : keyword;
}

// Whether a "*Default..." token is the default statement of the block's keyword or of its UI
// line's keyword. Case is not compared: files write "*DefaultColorMODEL" in the *ColorModel
// block.
bool IsDefaultOf(std::string_view token, const char* keyword, const char* uiKeyword)
{
    const std::string_view name = token.substr(std::strlen("*Default"));
    const auto sameName = [name](const char* other) {
        return name.size() == std::strlen(other) &&
               strncasecmp(name.data(), other, name.size()) == 0;
    };
    return sameName(WithoutStar(keyword)) ||
           (uiKeyword != nullptr && sameName(WithoutStar(uiKeyword)));
}

// Whether the first token of a line inside an option block is one of the block's statements:
// its closer, its order dependency, a default, a query, "*End" or an option statement.
bool IsBlockStatement(std::string_view token, const char* keyword, const char* uiKeyword)
{
    return IsBlockCloser(token) || SameText(token, "*OrderDependency") ||
           StartsWith(token, "*Default") || SameText(token, "*End") ||
           token.find('?') != std::string_view::npos || StartsWith(token, keyword) ||
           (uiKeyword != nullptr && StartsWith(token, uiKeyword));
}

// Whether the first token of a line after a UI opener is a statement the block reads as its
// own, which ends the look-ahead for a second opener: its closer, its order dependency, its
// default, a query or an option statement. Another option's default and "*End" are not: the
// block passes over them as over any other statement.
bool IsOwnBlockStatement(std::string_view token, const char* keyword, const char* uiKeyword)
{
    if (StartsWith(token, "*Default"))
        return token == "*Default" || IsDefaultOf(token, keyword, uiKeyword);
    return IsBlockStatement(token, keyword, uiKeyword) && !SameText(token, "*End");
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The keyword of the stream's next line, as far as the tokenizer would take it (up to a
// delimiter, a line end or a NUL): a view of the stream's bytes, good until its next read. Empty
// for a line that starts with a blank, a tab, a colon or its end.
std::string_view NextLineKeyword(const PPDStream& stream)
{
    const char* const from = stream.Position();
    const std::size_t available =
        std::min(static_cast<std::size_t>(stream.End() - from), kLineSizeLimit - 1);
    return std::string_view(from, StopAt(from, available, Delimiters::MainKeyword));
}

// Whether the stream's next line holds only blanks and tabs before its line end.
bool NextLineIsBlank(const PPDStream& stream)
{
    const char* at = stream.Position();
    while (at < stream.End() && IsBlank(*at))
        ++at;
    return at < stream.End() && (*at == '\n' || *at == '\r');
}

// Whether the stream's next line, whose keyword is `keyword`, is the maker's "*%QuarnFlags" or
// "*%QuarnGroup" head of the control `controlKeyword`.
bool NextLineIsHeadOf(const PPDStream& stream, std::string_view keyword,
                      const char* controlKeyword)
{
    if (!SameText(keyword, "*%QuarnFlags") && !SameText(keyword, "*%QuarnGroup"))
        return false;
    PPDStream rest(stream);
    rest.Advance(keyword.data() + keyword.size(), /*ranOut=*/false);
    char delimiter = '\0';
    if (!rest.GetChar(delimiter) || delimiter == '\n' || delimiter == '\r')
        return false;
    rest.SkipWhiteSpace();
    char named[kLineSizeLimit];
    return PPDX::NextToken(rest, named, Delimiters::MainKeyword, /*trim=*/true) &&
           std::strcmp(named, controlKeyword) == 0;
}

// A loop, not memcpy: the compiler makes a bounded memcpy a string instruction, which is slow
// to start for the few bytes of an option or translation.
void CopyText(std::string_view text, char (&buffer)[kLineSizeLimit])
{
    const std::size_t length = std::min(text.size(), kLineSizeLimit - 1);
    for (std::size_t at = 0; at < length; ++at)
        buffer[at] = text[at];
    buffer[length] = '\0';
}

// The parts of an option token "keyword option[/translation]" of a line of an option block,
// which holds no colon, line end or NUL: the keyword up to the first blank or tab, the option
// up to a slash, the translation after it, each trimmed, as the tokenizer's passes would split
// it: an option of blanks only is none, and a slash with bytes after it gives a translation.
struct OptionToken
{
    explicit OptionToken(std::string_view token)
    {
        option[0] = '\0';
        translation[0] = '\0';
        std::size_t blank = 0;
        while (blank < token.size() && !IsBlank(token[blank]))
            ++blank;
        if (blank == token.size())
            return;
        const std::string_view rest = token.substr(blank + 1);
        const std::size_t slash = rest.find('/');
        const std::string_view optionPart = rest.substr(0, slash);
        CopyText(Trimmed(optionPart), option);
        hasOption = !optionPart.empty() && option[0] != '\0';
        if (slash == std::string_view::npos)
            return;
        const std::string_view translationPart = rest.substr(slash + 1);
        CopyText(Trimmed(translationPart), translation);
        hasTranslation = !translationPart.empty();
    }

    char option[kLineSizeLimit];
    char translation[kLineSizeLimit];
    bool hasOption = false;
    bool hasTranslation = false;
};

// The first token of a line of an option block that starts with a statement keyword: up to the
// first colon, without the blanks before it. The line moves past the colon as the tokenizer
// moves it.
std::string_view FirstBlockToken(PPDStream& line)
{
    const char* const from = line.Position();
    const std::size_t available = static_cast<std::size_t>(line.End() - from);
    const auto* colon = static_cast<const char*>(std::memchr(from, ':', available));
    std::string_view token(from,
                           colon != nullptr ? static_cast<std::size_t>(colon - from) : available);
    if (colon != nullptr)
        line.Advance(colon + 1, /*ranOut=*/false);
    else
        line.Advance(line.End(), /*ranOut=*/available < kLineSizeLimit - 1);
    while (!token.empty() && IsBlank(token.back()))
        token.remove_suffix(1);
    return token;
}

int64_t LeadingInteger(const char* text)
{
    return std::strtoll(text, nullptr, 10);
}

float LeadingReal(const char* text)
{
    const double value = CFString::FromBytes(text, TextEncodings::IsoLatin1).DoubleValue();
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

} // namespace

PostScriptCode QuarnPPD::ReadPostScript(PPDStream& line)
{
    char buffer[kQuotesStringSizeLimit];
    const std::size_t length = GetPostscriptString(line, buffer, sizeof buffer);
    return PostScriptCode(buffer, buffer + length);
}

QuarnPPD::ParseResult QuarnPPD::ParseOpenUI(PPDStream& line, ControlBlock& block)
{
    char option[kLineSizeLimit];
    char translation[kLineSizeLimit];
    char type[kLineSizeLimit];
    char reopened[kLineSizeLimit];
    PPDStream opener(line);
    for (;;) {
        if (!NextKeywordAndTranslation(opener, option, translation))
            return Error(PPDErr_OpenUIParsing, block.keyword);
        // An opener without body followed by the same option's opener: the block that follows
        // is this control's.
        if (!SkipToReopener(block, option))
            break;
        char keyword[kLineSizeLimit];
        ReadNextLine(reopened, opener, keyword);
    }
    NextToken(opener, type, Delimiters::RangeString, true);
    block.uiKeyword = option;
    // Without translation the keyword is the display name.
    const CFString name = ConvertName(translation[0] != '\0' ? translation : nullptr, option);
    if (std::strcmp(type, "Boolean") == 0)
        return ParseBooleanControl(block, name);
    if (std::strcmp(type, "PickOne") == 0)
        return ParsePopupControl(block, name, /*multiple=*/false);
    if (std::strcmp(type, "PickMany") == 0)
        return ParsePopupControl(block, name, /*multiple=*/true);
    return Error(PPDErr_InvalidOpenUIType, block.keyword);
}

template <typename Visit>
QuarnPPD::BlockEnd QuarnPPD::ReadBlock(const ControlBlock& block, Visit&& visit, ParseResult& error)
{
    char text[kLineSizeLimit];
    while (!NextLineEndsBlock()) {
        if (!CurrentStream()->GetLine(text))
            return BlockEnd::Unclosed;
        PPDStream line(text, CurrentStream()->LastLineLength());
        PPDStream statement(line);
        char copied[kLineSizeLimit];
        const std::string_view keyword = NextKeyword(statement, copied);
        const bool named = !keyword.empty();
        if (named && !IsBlockStatement(keyword, block.keyword, block.uiKeyword)) {
            // The line is not read again: a keyword that stands in it is ended in place.
            if (keyword.data() == text)
                text[keyword.size()] = '\0';
            if (ParseResult other = Dispatch(statement, keyword))
                m_errors->Add(std::move(other));
            continue;
        }
        // The first token is the keyword's statement, taken from where it stands; the rest of
        // the line goes through the tokenizer.
        char token[kLineSizeLimit];
        std::string_view next = named ? FirstBlockToken(line) : std::string_view();
        while (!next.empty() || NextTokenOnLine(line, token, Delimiters::TranslationString)) {
            const std::string_view current = next.empty() ? std::string_view(token) : next;
            next = std::string_view();
            if (IsBlockCloser(current))
                return BlockEnd::Closed;
            if (SameText(current, "*OrderDependency"))
                continue;
            error = visit(current, line);
            if (error)
                return BlockEnd::Stopped;
        }
    }
    return BlockEnd::Unclosed;
}

// Only the next line's first token is looked at.
bool QuarnPPD::NextLineEndsBlock()
{
    return EndsBlock(NextLineKeyword(*CurrentStream()));
}

bool QuarnPPD::NextLineReopens(const char* option)
{
    PPDStream lookAhead(*CurrentStream());
    char text[kLineSizeLimit];
    if (!lookAhead.GetLine(text))
        return false;
    PPDStream line(text, std::strlen(text));
    char keyword[kLineSizeLimit];
    char nextOption[kLineSizeLimit];
    char translation[kLineSizeLimit];
    return NextToken(line, keyword, Delimiters::MainKeyword, true) && IsUIOpener(keyword) &&
           NextKeywordAndTranslation(line, nextOption, translation) &&
           std::strcmp(nextOption, option) == 0;
}

bool QuarnPPD::SkipToReopener(const ControlBlock& block, const char* option)
{
    char text[kLineSizeLimit];
    char copied[kLineSizeLimit];
    for (;;) {
        // Most blocks have their own statement on the line after the opener: that line's
        // keyword, looked at where it stands, ends the look-ahead without a copy of the line.
        const std::string_view keyword = NextLineKeyword(*CurrentStream());
        if (IsUIOpener(keyword))
            return NextLineReopens(option);
        if (keyword.empty()) {
            // A line without keyword at its start is passed over when blank; any other (an
            // indented line) is the block's, which reads it through its tokens.
            if (!NextLineIsBlank(*CurrentStream()) || !CurrentStream()->GetLine(text))
                return false;
            continue;
        }
        const bool ownHead = NextLineIsHeadOf(*CurrentStream(), keyword, block.keyword);
        if (!ownHead && (EndsBlock(keyword) || IsOwnBlockStatement(keyword, block.keyword, option)))
            return false;
        if (!CurrentStream()->GetLine(text))
            return false;
        if (ownHead)
            continue;
        PPDStream line(text, CurrentStream()->LastLineLength());
        const std::string_view statement = NextKeyword(line, copied);
        // The line is not read again: a keyword that stands in it is ended in place.
        if (statement.data() == text)
            text[statement.size()] = '\0';
        if (ParseResult other = Dispatch(line, statement))
            m_errors->Add(std::move(other));
    }
}

QuarnPPD::ParseResult QuarnPPD::ParsePopupControl(ControlBlock& block, const CFString& name,
                                                  bool multiple)
{
    PopupItems items;
    items.reserve(InitialPopupItems);
    CString defaultOption;
    bool hasDefault = false;
    auto visit = [&](std::string_view token, PPDStream& line) -> ParseResult {
        if (StartsWith(token, "*Default")) {
            // "*DefaultKeyword: option", or "*Default: *Keyword/option" naming this block; the
            // default of any other keyword is another statement's.
            char value[kLineSizeLimit];
            const bool named = token != "*Default";
            if (named && !IsDefaultOf(token, block.keyword, block.uiKeyword))
                return nullptr;
            if (!named && (!NextToken(line, value, Delimiters::OptionKeyword, true) ||
                           std::strcmp(value, block.keyword) != 0))
                return nullptr;
            if (hasDefault)
                return Error(PPDErr_PopupParsing, block.keyword, /*fatal=*/true);
            hasDefault = true;
            if (NextToken(line, value, named ? Delimiters::OptionKeyword : Delimiters::FlagKeyword,
                          true))
                defaultOption = value;
        } else if (StartsWith(token, block.keyword)) {
            const OptionToken option(token);
            if (option.hasOption)
                items.push_back(std::make_unique<_PopupItem>(
                    option.option,
                    ConvertName(option.hasTranslation ? option.translation : nullptr,
                                option.option),
                    ReadPostScript(line)));
        }
        return nullptr;
    };
    ParseResult error;
    const BlockEnd end = ReadBlock(block, visit, error);
    if (end == BlockEnd::Stopped)
        return error;
    if (end == BlockEnd::Unclosed)
        Record(PPDErr_PopupParsing, block.keyword); // the options read are kept

    if (!hasDefault) {
        Record(PPDErr_NoDefaultValueFlag, block.keyword);
    } else if (!items.empty() && !std::any_of(items.begin(), items.end(), [&](const auto& item) {
                   return item->keyword == defaultOption;
               })) {
        defaultOption = items.front()->keyword;
    }
    if (!CanAttach(block))
        return Error(PPDErr_NoParent, block.keyword);

    const bool installable = block.group != nullptr && *block.group == InstallablePopupGroup;
    auto* popup = static_cast<PPDXPopupControl*>(
        SetupControl(block.group,
                     std::make_unique<PPDXPopupControl>(block.keyword, name, std::move(block.flags),
                                                        /*visible=*/true, multiple, installable,
                                                        std::move(items), std::move(defaultOption),
                                                        m_constraints.get()),
                     /*reportInvalidParent=*/true));
    for (const _PopupItem* item = popup->FirstItem(); item != nullptr; item = popup->NextItem())
        m_constraints->KVSInsert(popup->Keyword(), item->keyword);
    return nullptr;
}

QuarnPPD::ParseResult QuarnPPD::ParseBooleanControl(ControlBlock& block, const CFString& name)
{
    PPDXBooleanControl::Side trueSide;
    PPDXBooleanControl::Side falseSide;
    bool hasDefault = false;
    bool defaultState = false;
    auto visit = [&](std::string_view token, PPDStream& line) -> ParseResult {
        if (StartsWith(token, "*Default")) {
            char value[kLineSizeLimit];
            if (!IsDefaultOf(token, block.keyword, block.uiKeyword))
                return nullptr; // another statement's default
            hasDefault = true;
            if (NextToken(line, value, Delimiters::OptionKeyword, true) &&
                std::strcmp(value, "True") == 0)
                defaultState = true;
        } else if (StartsWith(token, block.keyword)) {
            const OptionToken option(token);
            const bool isTrue = std::strcmp(option.option, "True") == 0;
            if (!isTrue && std::strcmp(option.option, "False") != 0) {
                Record(PPDErr_BooleanParsing, block.keyword); // a third choice is passed over
                return nullptr;
            }
            PPDXBooleanControl::Side& side = isTrue ? trueSide : falseSide;
            side.text = CString(
                ConvertName(option.hasTranslation ? option.translation : nullptr, option.option)
                    .ToUtf8()
                    .c_str());
            side.code = ReadPostScript(line);
        }
        return nullptr;
    };
    ParseResult error;
    if (ReadBlock(block, visit, error) == BlockEnd::Unclosed)
        Record(PPDErr_BooleanParsing, block.keyword); // the sides read are kept

    if (!hasDefault)
        Record(PPDErr_NoDefaultValueFlag, block.keyword);
    if (!CanAttach(block))
        return Error(PPDErr_NoParent, block.keyword);
    SetupControl(block.group,
                 std::make_unique<PPDXBooleanControl>(
                     block.keyword, name, std::move(block.flags), /*visible=*/true,
                     std::move(trueSide), std::move(falseSide), defaultState, m_constraints.get()),
                 /*reportInvalidParent=*/true);
    m_constraints->KVSInsert(block.keyword, "True");
    m_constraints->KVSInsert(block.keyword, "False");
    return nullptr;
}

// "keyword/translation: (minimum;maximum;increment;default) "PostScript"".
QuarnPPD::ParseResult QuarnPPD::ParseRange(PPDStream& line, ControlBlock& block, bool isFloat)
{
    char keyword[kLineSizeLimit];
    char translation[kLineSizeLimit];
    char numbers[4][kLineSizeLimit];
    if (!NextToken(line, keyword, Delimiters::OptionKeyword, true) ||
        std::strcmp(keyword, block.keyword) != 0)
        return Error(PPDErr_RangeParsing, keyword);
    if (!NextToken(line, translation, Delimiters::TranslationString, /*trim=*/false))
        return nullptr;
    line.SkipWhiteSpace();
    char open;
    if (!line.GetChar(open) || open != '(')
        return Error(PPDErr_RangeParsing, block.keyword);
    for (auto& number : numbers) {
        if (!NextToken(line, number, Delimiters::RangeString, true) || number[0] == '\0')
            return Error(PPDErr_RangeParsing, block.keyword);
    }
    PostScriptCode code = ReadPostScript(line);
    if (code.empty())
        Record(PPDErr_NoPostscript, block.keyword);
    if (!CanAttach(block))
        return Error(PPDErr_NoParent, block.keyword);

    const CFString name = ConvertName(translation);
    std::unique_ptr<PPDXControl> control;
    if (isFloat)
        control = std::make_unique<PPDXFloatRangeControl>(
            block.keyword, name, std::move(block.flags), std::move(code), LeadingReal(numbers[0]),
            LeadingReal(numbers[1]), LeadingReal(numbers[2]), LeadingReal(numbers[3]), true);
    else
        control = std::make_unique<PPDXRangeControl>(
            block.keyword, name, std::move(block.flags), std::move(code),
            LeadingInteger(numbers[0]), LeadingInteger(numbers[1]), LeadingInteger(numbers[2]),
            LeadingInteger(numbers[3]), true);
    SetupControl(block.group, std::move(control), /*reportInvalidParent=*/true);
    return nullptr;
}

QuarnPPD::ParseResult QuarnPPD::ParseStandaloneJobNote(PPDStream& line)
{
    return ParseJobNote(line, nullptr);
}

// "keyword/translation: maximum|flag|flag...", then a companion line with the default text or
// the PostScript. A grouped note (block given) follows *%QuarnFlags and *%QuarnGroup lines.
QuarnPPD::ParseResult QuarnPPD::ParseJobNote(PPDStream& line, ControlBlock* block)
{
    const bool grouped = block != nullptr;
    char keyword[kLineSizeLimit];
    char translation[kLineSizeLimit];
    char token[kLineSizeLimit];
    if (!NextToken(line, keyword, Delimiters::OptionKeyword, true) || keyword[0] == '\0')
        return Error(PPDErr_JobNoteParsing, grouped ? keyword : nullptr);
    if (grouped && std::strcmp(keyword, block->keyword) != 0)
        return Error(PPDErr_JobNoteParsing, keyword);
    if (!NextToken(line, translation, Delimiters::TranslationString, /*trim=*/false) ||
        !NextToken(line, token, Delimiters::FlagKeyword, true) || token[0] == '\0')
        return nullptr;
    const int64_t maxLength = LeadingInteger(token);

    JobNoteFlag noteFlags = 0;
    int64_t minLength = 0;
    const std::size_t admittedRows = AdmittedFlagRows(GetExtensions());
    while (NextTokenOnLine(line, token, Delimiters::FlagKeyword)) {
        if (grouped && StartsWith(token, MinLengthFlag)) {
            minLength = MinimumLength(token + std::strlen(MinLengthFlag));
            token[std::strlen(MinLengthFlag)] = '\0';
        }
        std::size_t row = 0;
        const JobNoteFlagName* flag = FindJobNoteFlag(token, row);
        if (flag == nullptr)
            continue;
        if (row >= admittedRows)
            return Error(PPDErr_UnsupportedJobNoteFlag, keyword);
        noteFlags |= flag->bit;
    }

    CString text;
    PostScriptCode code;
    ReadJobNoteCompanion(keyword, grouped, text, code);
    PPDXGroup* group = grouped ? dynamic_cast<PPDXRollDown*>(block->group) : nullptr;
    if (group == nullptr)
        group = m_groups->Find(JobNoteGroup, /*exact=*/true);
    SetupControl(group,
                 std::make_unique<PPDXJobNote>(keyword, ConvertName(translation),
                                               grouped ? std::move(block->flags) : ControlFlags(),
                                               std::move(code), std::move(text), LanguageEncoding(),
                                               /*visible=*/true, maxLength, noteFlags, minLength),
                 /*reportInvalidParent=*/false);
    return nullptr;
}

// A standalone note only looks at the next line and takes it when it is its own; a grouped
// note takes the next line in any case.
void QuarnPPD::ReadJobNoteCompanion(const char* keyword, bool grouped, CString& defaultText,
                                    PostScriptCode& code)
{
    char next[kLineSizeLimit];
    PPDStream lookAhead(*CurrentStream());
    if (!(grouped ? CurrentStream()->GetLine(next) : lookAhead.GetLine(next)))
        return;
    PPDStream line(next, std::strlen(next));
    char first[kLineSizeLimit];
    if (!NextToken(line, first, Delimiters::MainKeyword, true) || first[0] == '\0')
        return;
    const std::string ownCode = std::string("*%") + (keyword[0] == '*' ? keyword + 1 : keyword);
    const bool isDefault = StartsWith(first, "*%Default");
    if (!isDefault && ownCode != first)
        return;
    if (!grouped) {
        char taken[kLineSizeLimit];
        CurrentStream()->GetLine(taken);
    }
    if (!isDefault) {
        code = ReadPostScript(line);
        return;
    }
    char value[kLineSizeLimit];
    if (grouped ? GetQuotedString(line, value, sizeof value) > 0
                : NextToken(line, value, Delimiters::FlagKeyword, true) && value[0] != '\0')
        defaultText = value;
}

// "keyword: value"; invisible, without group.
QuarnPPD::ParseResult QuarnPPD::ParseSpecialOption(PPDStream& line)
{
    char keyword[kLineSizeLimit];
    char value[kLineSizeLimit];
    if (!NextToken(line, keyword, Delimiters::SpecialOptionKeyword, true) || keyword[0] == '\0' ||
        !NextToken(line, value, Delimiters::EndofLine, true) || value[0] == '\0')
        return nullptr;
    SetupControl(nullptr,
                 std::make_unique<PPDXSpecialOption>(keyword, ConvertName(keyword), ControlFlags(),
                                                     value, PostScriptCode(), /*visible=*/false),
                 /*reportInvalidParent=*/false);
    return nullptr;
}

// "Width: order unit minimum maximum" or the same for "Height". The control is made once; it
// is looked up without display filter, since its group is a plain one and leaves it an orphan.
QuarnPPD::ParseResult QuarnPPD::ParseCustomPageSize(PPDStream& line)
{
    auto* control = m_controls->FindCustomPageSize(CustomPrintSizeKeyword, /*exact=*/true);
    if (control == nullptr)
        control = static_cast<PPDXCustomPageSizeControl*>(SetupControl(
            FindAndCreateParent(CustomPrintSizeGroup),
            std::make_unique<PPDXCustomPageSizeControl>(CustomPrintSizeKeyword, ControlFlags()),
            /*reportInvalidParent=*/false));
    bool width = false;
    bool height = false;
    char token[kLineSizeLimit];
    for (int i = 0; i < 4; ++i) {
        NextToken(line, token, Delimiters::MainKeyword, true);
        width = width || std::strcmp(token, "Width") == 0;
        height = height || std::strcmp(token, "Height") == 0;
    }
    char minimum[kLineSizeLimit];
    char maximum[kLineSizeLimit];
    const bool hasMinimum = NextToken(line, minimum, Delimiters::MainKeyword, true) && minimum[0];
    const bool hasMaximum = NextToken(line, maximum, Delimiters::MainKeyword, true) && maximum[0];
    if (width && hasMinimum)
        control->SetMinWidth(LeadingReal(minimum));
    if (width && hasMaximum)
        control->SetMaxWidth(LeadingReal(maximum));
    if (height && hasMinimum)
        control->SetMinHeight(LeadingReal(minimum));
    if (height && hasMaximum)
        control->SetMaxHeight(LeadingReal(maximum));
    return nullptr;
}

QuarnPPD::ParseResult QuarnPPD::ParseOpenUIQuarn(const ControlBlock& block)
{
    Record(PPDErr_OpenUIQuarnParsing2, block.keyword);
    char text[kLineSizeLimit];
    while (CurrentStream()->GetLine(text)) {
        PPDStream line(text, std::strlen(text));
        char keyword[kLineSizeLimit];
        if (NextToken(line, keyword, Delimiters::MainKeyword, true) &&
            std::strcmp(keyword, "*CloseUIQuarn") == 0)
            return nullptr;
    }
    return Error(PPDErr_OpenUIQuarnParsing1, block.keyword, /*fatal=*/true);
}
