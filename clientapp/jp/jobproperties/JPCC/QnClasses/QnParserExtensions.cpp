// The maker's statements of a description file: control blocks (pick lists, booleans, integer and
// decimal ranges, job notes), groups and sub-groups, special options, model key/values, shortcuts
// and paper feed directions.
//
// A control block reads, in order (brackets: may be missing):
//   *%QuarnFlags K[: flags]
//   [*%QuarnGroup K: G/name]
//   [*%QuarnKeyAttribute ...]
//   [*%QuarnCallback ...] or *%QuarnJobNote / *%QuarnRange / *%QuarnFloatRange (ends the block)
//   *OpenUI K[/name]: PickOne|PickMany|Boolean    (or *BeginUI, *OpenUIQuarn)
//   [*OrderDependency: ...]
//   *DefaultK: key
//   K key[/name]: "invocation" [*End]             (one statement per option)
//   *CloseUI: K                                   (or *CloseUIQuarn, *EndUI)
// The statements between the UI line and its closer are read by their keywords, in any order.

#include "QnParser.h"

#include "CUnitConvert.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnNoteControl.h"
#include "QnOptionControl.h"
#include "QnParserTokens.h"
#include "QnToken.h"
#include "QnValueControl.h"
#include "StrFmt.h"
#include "StrUtl.h"
#include "propdeck.h"

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <memory>

using namespace QnParserTokens;
using namespace std::string_view_literals;

namespace {

// The value control's precision cannot exceed this, so a decimal range's scale does not either.
constexpr int32_t MaxRangePrecision = 9;
constexpr int32_t DefaultRangePrecision = 2;
// Room for the options of most blocks at once.
constexpr std::size_t InitialOptions = 8;

bool IsCloseUI(std::wstring_view word)
{
    return word == L"*CloseUIQuarn"sv || word == L"*EndUI"sv || word == L"*CloseUI"sv;
}

// Statements that never stand inside an option block: one of them before the block's closer
// ends a block that lacks it.
bool EndsBlock(std::wstring_view word)
{
    static constexpr std::wstring_view Statements[] = {
        L"*%QuarnFlags", L"*OpenUI",     L"*BeginUI",      L"*OpenUIQuarn",   L"*JCLOpenUI",
        L"*OpenGroup",   L"*CloseGroup", L"*OpenSubGroup", L"*CloseSubGroup", L"*DefaultFont",
    };
    return std::find(std::begin(Statements), std::end(Statements), word) != std::end(Statements);
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
    });
}

// Whether `word` is the default statement of the option `uiKeyword` ("*Default" and the keyword
// without its '*'). Case is not compared: files write "*DefaultColorMODEL" in the *ColorModel
// block.
bool IsDefaultStatementOf(std::wstring_view word, std::wstring_view uiKeyword)
{
    constexpr std::wstring_view Default = L"*Default";
    if (uiKeyword.empty() || uiKeyword[0] != L'*' || word.substr(0, Default.size()) != Default)
        return false;
    return EqualsNoCase(word.substr(Default.size()), uiKeyword.substr(1));
}

// Whether `word`, first on its line inside the block of `uiKeyword`, is one of the block's own
// statements as ParseUIOption reads them: a closer, a statement that ends the block, the order
// dependency, the default statement, a query or an option statement.
bool IsOwnBlockStatement(std::wstring_view word, std::wstring_view uiKeyword)
{
    return IsCloseUI(word) || EndsBlock(word) || word == L"*OrderDependency"sv ||
           IsDefaultStatementOf(word, uiKeyword) || word.find(L'?') != std::wstring_view::npos ||
           word == uiKeyword;
}

// Whether the last word, which does not start its line, is a statement indented by blanks or
// tabs: a '*' word with nothing else before it on its line. An option block reads its own
// statements so, as the print dialog's engine does, but is not ended by one.
bool IsIndentedStatement(const QnToken& tokens, std::wstring_view word)
{
    return !word.empty() && word[0] == L'*' && tokens.TokenFirstOnLine();
}

// Whether anything but blanks and tabs follows on the current line.
bool HasMoreOnLine(const QnToken& tokens)
{
    const wchar_t* at = tokens.GetCurrentPtr();
    while (*at == L' ' || *at == L'\t')
        ++at;
    return *at != L'\0' && !QnToken::IsNewLineChar(*at);
}

bool StartsWithInteger(const wchar_t* text)
{
    if (*text == L'+' || *text == L'-')
        ++text;
    return std::iswdigit(static_cast<wint_t>(*text)) != 0;
}

int32_t WrappingDecrement(int32_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) - 1u);
}

int32_t ScaledTruncation(double factor, double value)
{
    return CUnitConvert::TruncateToInt32(factor * value);
}

// Limits, unset values and description-file default of a new range control.
void SetRange(QnValueControl& control, int32_t minimum, int32_t maximum, int32_t step,
              const CStdStr<wchar_t>& defaultKey)
{
    control.SetMaximum(maximum);
    control.SetMinimum(minimum);
    control.SetDefaultValue(WrappingDecrement(minimum));
    control.SetCurrentValue(WrappingDecrement(minimum));
    control.SetPPDDefault(defaultKey, L"");
    control.SetStep(step);
}

CTRL_UITYPE RangeUIType(const CStdStr<wchar_t>& flags, CTRL_UITYPE plain)
{
    return Contains(flags, L"WithConvUnits") ? UITypeUnitValue : plain;
}

// A range with units is given in millimetres, three decimals, and held in points.
void MakeUnitValue(QnValueControl& control)
{
    control.SetPrecision(3);
    control.ConvertUnits(L"MM", L"Point");
}

} // namespace

void QnParser::ParseQnControl(QnToken& tokens)
{
    CStdStr<wchar_t> keyword;
    CStdStr<wchar_t> flags;
    std::wstring_view statement; // lasts until the next read
    if (!Read(tokens, Word, keyword) || !Read(tokens, Word, statement))
        return;
    if (!tokens.TokenStartsLine()) {
        flags = statement;
        if (!Read(tokens, Word, statement))
            return;
    }
    if (IsOutControlScope(flags))
        return; // the statement loop reads the block's words and builds nothing

    bool hasGroup = false;
    CStdStr<wchar_t> group;
    if (statement == L"*%QuarnGroup"sv) {
        hasGroup = Skip(tokens, Word) && Read(tokens, Name, group) && Skip(tokens, Line);
        if (!hasGroup || !Read(tokens, Word, statement))
            return;
    }
    if (statement == L"*%QuarnKeyAttribute"sv &&
        (!Skip(tokens, Line) || !Read(tokens, Word, statement)))
        return;
    if (statement == L"*%QuarnCallback"sv) {
        if (!Skip(tokens, Line) || !Read(tokens, Word, statement))
            return;
    } else if (statement == L"*%QuarnJobNote"sv) {
        ParseQuarnNote(tokens, group, flags);
        return;
    } else if (statement == L"*%QuarnRange"sv) {
        ParseQuarnRange(tokens, keyword, flags, group);
        return;
    } else if (statement == L"*%QuarnFloatRange"sv) {
        ParseQuarnFloatRange(tokens, keyword, flags, group);
        return;
    }
    if (hasGroup && IsUIOpener(statement))
        ParseOptionBlock(tokens, keyword, flags, group);
}

bool QnParser::IsUIOpener(std::wstring_view statement) const
{
    return statement == L"*OpenUI"sv || statement == L"*BeginUI"sv ||
           (statement == L"*OpenUIQuarn"sv && m_model->GetScope() != ScopeDriver);
}

void QnParser::ParseOptionBlock(QnToken& tokens, const CStdStr<wchar_t>& keyword,
                                const CStdStr<wchar_t>& flags, const CStdStr<wchar_t>& group)
{
    CStdStr<wchar_t> uiKeyword;
    CStdStr<wchar_t> displayName;
    CTRL_UITYPE uiType = UITypePickOne;
    do {
        if (!ReadUILine(tokens, flags, uiKeyword, displayName, uiType))
            return;
    } while (ReopensBlock(tokens, keyword, uiKeyword));
    if (m_model->GetPdl() == PdlPcl)
        return;

    CStdStr<wchar_t> defaultKey; // the option key the default statement names
    std::vector<KeyValue> options;
    options.reserve(InitialOptions);
    // A block that the end of the text leaves open keeps the options read.
    ParseUIOption(tokens, uiKeyword, defaultKey, options);
    if (options.empty())
        return;
    const int index = StrUtl::FindKey(options, defaultKey.c_str(), /*byValue=*/false);
    auto control = std::make_unique<QnOptionControl>(m_model, group, KeyValue(keyword, displayName),
                                                     uiType, flags);
    control->SetPPDDefault(defaultKey, index >= 0 ? options[index].value : CStdStr<wchar_t>());
    for (const KeyValue& option : options)
        control->AddOption(option, /*atFront=*/false);
    m_model->AddControl(std::move(control), /*atFront=*/false);
}

// The rest of a UI line after its opener: "K[/name]: PickOne|PickMany|Boolean". False when the
// line is cut off or names another kind.
bool QnParser::ReadUILine(QnToken& tokens, const CStdStr<wchar_t>& flags,
                          CStdStr<wchar_t>& uiKeyword, CStdStr<wchar_t>& displayName,
                          CTRL_UITYPE& uiType)
{
    std::wstring_view kind;
    if (!Read(tokens, Name, uiKeyword) || !ReadTranslation(tokens, uiKeyword, displayName))
        return false;
    RemovePostceedingWhiteSpace(displayName);
    DecodeHexSubstrings(displayName, m_textCharset);
    if (!Read(tokens, Word, kind))
        return false;
    uiType = Contains(flags, L"UIRadio") ? UITypeRadio : UITypePickOne;
    if (kind == L"Boolean"sv)
        uiType = UITypeBoolean;
    return kind == L"Boolean"sv || kind == L"PickOne"sv || kind == L"PickMany"sv;
}

// Whether the block of `uiKeyword` opens again, as files write a UI line without body before the
// whole block; then its opener has been read and its keyword is next. Between the two may stand
// what the block would hand to the statement loop (comments, other statements and the rest of
// their lines), which is read as the block reads it, and the maker's heads of the control
// `keyword` again, which are dropped. Otherwise the first word the block would read as its own
// (one of its statements, the first word of an indented line) is next.
bool QnParser::ReopensBlock(QnToken& tokens, std::wstring_view keyword,
                           std::wstring_view uiKeyword)
{
    for (;;) {
        wchar_t* opener = tokens.GetNextToken(Word);
        if (opener == nullptr)
            return false;
        const std::wstring_view word(opener);
        if (!tokens.TokenStartsLine()) {
            if (tokens.TokenFirstOnLine()) {
                tokens.RewindTo(opener);
                return false;
            }
            ParseStatement(tokens, word);
            continue;
        }
        if (IsUIOpener(word)) {
            wchar_t* name = tokens.GetNextToken(Name);
            const bool reopens = name != nullptr && std::wstring_view(name) == uiKeyword;
            tokens.RewindTo(reopens ? name : opener);
            return reopens;
        }
        if (word == L"*%QuarnFlags"sv || word == L"*%QuarnGroup"sv) {
            wchar_t* named = tokens.GetNextToken(Word);
            if (named != nullptr && std::wstring_view(named) == keyword) {
                SkipRestOfLine(tokens);
                continue;
            }
            tokens.RewindTo(opener);
            tokens.GetNextToken(Word); // the head again, for the statement loop's reading
        }
        if (IsOwnBlockStatement(word, uiKeyword)) {
            tokens.RewindTo(opener);
            return false;
        }
        ParseStatement(tokens, word);
    }
}

// Reads the statements of an option block after its UI line up to its closer, each by its
// keyword wherever it stands in the block, first on its line or indented: the order dependency,
// the block's default statement ("*Default" and the UI keyword), its option statements (the UI
// keyword, an option key, a translation and a value, of which the option (key, display name) is
// kept), queries, and every other statement as the statement loop reads it. A statement that
// never stands inside a block ends, at the start of a line, the block that lacks its closer and
// is left to the statement loop; so does the end of the text, after the options read whole.
void QnParser::ParseUIOption(QnToken& tokens, const CStdStr<wchar_t>& uiKeyword,
                             CStdStr<wchar_t>& defaultKey, std::vector<KeyValue>& options)
{
    bool hasDefault = false;
    for (wchar_t* token = tokens.GetNextToken(Word); token != nullptr;
         token = tokens.GetNextToken(Word)) {
        const std::wstring_view word(token);
        const bool startsLine = tokens.TokenStartsLine();
        if (!startsLine && !IsIndentedStatement(tokens, word)) {
            ParseStatement(tokens, word);
        } else if (IsCloseUI(word)) {
            return; // the rest of its line is left to the statement loop
        } else if (startsLine && EndsBlock(word)) {
            tokens.RestoreToken(token);
            return;
        } else if (word == L"*OrderDependency"sv) {
            SkipRestOfLine(tokens);
        } else if (IsDefaultStatementOf(word, uiKeyword) && !hasDefault) {
            hasDefault = true;
            if (!tokens.TokenEndsLine() && !Read(tokens, Name, defaultKey))
                return;
            SkipRestOfLine(tokens); // a translation some files give the default
        } else if (word.find(L'?') != std::wstring_view::npos) {
            if (!tokens.QuoteBeforeNewline())
                SkipRestOfLine(tokens);
            else if (!Skip(tokens, Quote))
                return;
        } else if (word == uiKeyword) {
            if (!ReadOption(tokens, options))
                return;
        } else {
            ParseStatement(tokens, word);
        }
    }
}

// "key[/translation]: value" of an option statement, read into the list's new last option; a
// statement the text cuts off adds none.
bool QnParser::ReadOption(QnToken& tokens, std::vector<KeyValue>& options)
{
    KeyValue& option = options.emplace_back();
    if (!Read(tokens, Name, option.key) || !ReadTranslation(tokens, option.key, option.value)) {
        options.pop_back();
        return false;
    }
    DecodeHexSubstrings(option.value, m_textCharset);
    if (!tokens.TokenEndsLine() && !Skip(tokens, tokens.QuoteBeforeNewline() ? Quote : Text)) {
        options.pop_back();
        return false;
    }
    return true;
}

// "*%QuarnJobNote NK/name: limit[:extra flags]", optionally followed by a statement whose keyword
// holds "*%Default" with the quoted default text.
void QnParser::ParseQuarnNote(QnToken& tokens, const CStdStr<wchar_t>& group,
                              const CStdStr<wchar_t>& flags)
{
    CStdStr<wchar_t> keyword;
    CStdStr<wchar_t> displayName;
    CStdStr<wchar_t> limit;
    if (!Read(tokens, Name, keyword) || !Read(tokens, Text, displayName) ||
        !Read(tokens, Text, limit))
        return;
    ConvertUIString(displayName);
    CStdStr<wchar_t> noteFlags;
    if (tokens.GetReplacedDelimiter() == L':' && HasMoreOnLine(tokens) &&
        !Read(tokens, Line, noteFlags))
        return;
    if (!flags.empty())
        noteFlags += L" | " + flags;

    // The statement after the note, if any, may give its default; a note that ends the text has
    // none.
    CStdStr<wchar_t> defaultText;
    if (wchar_t* next = tokens.GetNextToken(Name)) {
        if (Contains(next, L"*%Default")) {
            if (!Read(tokens, Quote, defaultText))
                return;
        } else {
            tokens.RestoreToken(next); // the statement loop reads that statement
        }
    }
    auto note = std::make_unique<QnNoteControl>(m_model, group, KeyValue(keyword, displayName),
                                                UITypeNote, noteFlags, ATOI(limit.c_str()));
    note->SetPPDDefault(defaultText, L"");
    m_model->AddControl(std::move(note), /*atFront=*/false);
}

bool QnParser::ReadRangeName(QnToken& tokens, CStdStr<wchar_t>& displayName)
{
    if (!Skip(tokens, Name) || !Read(tokens, Text, displayName))
        return false;
    RemovePostceedingWhiteSpace(displayName);
    ConvertUIString(displayName);
    return true;
}

// "*%QuarnRange K/name: (minimum;maximum;step;default)", whole numbers.
void QnParser::ParseQuarnRange(QnToken& tokens, const CStdStr<wchar_t>& keyword,
                               const CStdStr<wchar_t>& flags, const CStdStr<wchar_t>& group)
{
    CStdStr<wchar_t> displayName;
    if (!ReadRangeName(tokens, displayName))
        return;
    int32_t numbers[4] = {};
    for (int32_t& number : numbers) {
        const wchar_t* text = tokens.GetNextToken(Number);
        if (text == nullptr)
            return;
        number = ATOI(text);
    }
    if (m_model->GetPdl() == PdlPcl)
        return;
    const auto [minimum, maximum, step, defaultValue] = numbers;

    const CTRL_UITYPE uiType = RangeUIType(flags, UITypeIntegerRange);
    auto control = std::make_unique<QnValueControl>(m_model, group, KeyValue(keyword, displayName),
                                                    uiType, flags);
    SetRange(*control, minimum, maximum, std::max(step, 1), StrFmt::GetTxt(defaultValue));
    if (uiType == UITypeUnitValue)
        MakeUnitValue(*control);
    m_model->AddControl(std::move(control), /*atFront=*/false);
}

// "*%QuarnFloatRange K/name: (minimum;maximum;step;default[;precision])", decimal numbers held
// as whole numbers scaled by 10 to the precision (2 when none is given). The precision token is
// read even when the statement has none, so the text up to the next ";", "(", ")" or line break
// goes with it.
void QnParser::ParseQuarnFloatRange(QnToken& tokens, const CStdStr<wchar_t>& keyword,
                                    const CStdStr<wchar_t>& flags, const CStdStr<wchar_t>& group)
{
    CStdStr<wchar_t> displayName;
    if (!ReadRangeName(tokens, displayName))
        return;
    double numbers[4] = {};
    for (double& number : numbers) {
        CStdStr<wchar_t> text;
        if (!Read(tokens, Number, text))
            return;
        StrFmt::GetNumber(text, number);
    }
    if (m_model->GetPdl() == PdlPcl)
        return;
    const wchar_t* precisionText = tokens.GetNextToken(Number);
    int32_t precision = DefaultRangePrecision;
    if (precisionText != nullptr && StartsWithInteger(precisionText))
        precision = std::clamp(ATOI(precisionText), 0, MaxRangePrecision);
    const auto [minimum, maximum, step, defaultValue] = numbers;

    const CTRL_UITYPE uiType = RangeUIType(flags, UITypeFloatRange);
    auto control = std::make_unique<QnValueControl>(m_model, group, KeyValue(keyword, displayName),
                                                    uiType, flags);
    double factor = 1;
    for (int32_t i = 0; uiType == UITypeFloatRange && i < precision; ++i)
        factor *= 10;
    SetRange(*control, ScaledTruncation(factor, minimum), ScaledTruncation(factor, maximum),
             ScaledTruncation(factor, step),
             StrFmt::GetTxt(ScaledTruncation(factor, defaultValue)));
    if (uiType == UITypeUnitValue)
        MakeUnitValue(*control);
    else
        control->SetPrecision(precision);
    m_model->AddControl(std::move(control), /*atFront=*/false);
}

void QnParser::ParseQuarnGroupName(QnToken& tokens)
{
    CStdStr<wchar_t> key;
    CStdStr<wchar_t> displayName;
    if (!Read(tokens, Name, key) || !Read(tokens, Text, displayName) || !Skip(tokens, Line))
        return;
    RemovePostceedingWhiteSpace(displayName);
    ConvertUIString(displayName);
    if (key != L"QnScrollPane")
        m_model->CreateGroup(KeyValue(key, displayName), /*atFront=*/false);
}

void QnParser::ParseQuarnParent(QnToken& tokens)
{
    if (Skip(tokens, Name) && Skip(tokens, Text))
        Skip(tokens, Line);
}

// "*%QuarnSubGroupName S/name[: flags]" followed by "*%QuarnSubGroupParent S/G".
void QnParser::ParseQuarnSubGroupName(QnToken& tokens)
{
    CStdStr<wchar_t> key;
    CStdStr<wchar_t> displayName;
    CStdStr<wchar_t> next;
    if (!Read(tokens, Name, key) || !Read(tokens, Text, displayName) || !Read(tokens, Word, next))
        return;
    CStdStr<wchar_t> boxFlags;
    if (next != L"*%QuarnSubGroupParent") {
        boxFlags = next;
        if (!Read(tokens, Word, next))
            return;
    }
    CStdStr<wchar_t> parentKey;
    CStdStr<wchar_t> group;
    if (next != L"*%QuarnSubGroupParent" || !Read(tokens, Name, parentKey) ||
        !Read(tokens, Text, group) || parentKey != key)
        return;
    ConvertUIString(displayName);
    m_model->CreateSubGroup(group, KeyValue(key, displayName), boxFlags);
}

void QnParser::ParseQuarnSubGroup(QnToken& tokens)
{
    CStdStr<wchar_t> keyword;
    CStdStr<wchar_t> subGroup;
    if (!Read(tokens, Name, keyword) || !Read(tokens, Text, subGroup))
        return;
    if (keyword.empty() || keyword[0] != L'*')
        keyword.insert(0, 1, L'*');
    if (QnControl* control = m_model->FindQnControlFromKeyword(keyword))
        control->SetSubGroupKeyword(subGroup);
}

void QnParser::ParseQuarnSpecialOption(QnToken& tokens)
{
    CStdStr<wchar_t> keyword;
    CStdStr<wchar_t> value;
    if (Read(tokens, Word, keyword) && Read(tokens, Word, value))
        m_model->SetQnSpecialOption(keyword, value);
}

void QnParser::ParseQuarnValue(QnToken& tokens)
{
    CStdStr<wchar_t> key;
    CStdStr<wchar_t> value;
    if (Read(tokens, Attribute, key) && Read(tokens, Attribute, value))
        m_model->AddQuarnKeyValue(key, value);
}

void QnParser::ParseQuarnKeyAttribute(QnToken& tokens)
{
    CStdStr<wchar_t> key;
    CStdStr<wchar_t> value;
    if (Skip(tokens, Attribute) && Read(tokens, Attribute, key) && Read(tokens, Attribute, value))
        m_model->AddQuarnKeyValue(key, value);
}

void QnParser::ParseQuarnAttribute(QnToken& tokens)
{
    Skip(tokens, Attribute, 4);
}

void QnParser::ParseQnShortcut(QnToken& tokens)
{
    CStdStr<wchar_t> keyword;
    if (!Read(tokens, Word, keyword))
        return;
    if (keyword == L"*Qn_COPIES" && m_model->GetScope() != ScopeDriver)
        keyword = L"*num copies";
    m_model->m_shortcuts.push_back(keyword);
}

void QnParser::ParsePaperFeedDirection(QnToken& tokens)
{
    CStdStr<wchar_t> paperKey;
    CStdStr<wchar_t> direction;
    if (!Read(tokens, Name, paperKey) || !Skip(tokens, Text) || !Read(tokens, Text, direction))
        return;
    RemoveQuotationMarks(direction);
    m_model->m_paperFeedDirections.emplace_back(paperKey, direction == L"ShortEdge" ? L"1" : L"0");
}
