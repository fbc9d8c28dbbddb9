// The description-file reader: entry points, the statement loop, text helpers and the standard
// PPD statements. The maker's statements are read in QnParserExtensions.cpp, the relay table in
// QnParserRelayTable.cpp.

#include "QnParser.h"

#include "CUnitConvert.h"
#include "Charset.h"
#include "QnControlInfo.h"
#include "QnFile.h"
#include "QnModelResult.h"
#include "QnParserTokens.h"
#include "QnToken.h"
#include "QnValueControl.h"
#include "StrFmt.h"
#include "XMLInfo.h"
#include "XMLParser.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string_view>

using namespace QnParserTokens;
using namespace std::string_view_literals;

namespace {

// Converting the hexadecimal groups of one display text stops once it has scanned this many
// characters (one pass per group, each over the whole text): no real display text comes near,
// and a crafted one cannot make the reader quadratic.
constexpr std::size_t HexConversionBudget = std::size_t{1} << 24;

// The first separator of the words of a constraint line (blank, tab, colon, line break), or npos.
std::size_t FindConstraintSeparator(std::wstring_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case L' ':
        case L'\t':
        case L':':
        case L'\r':
        case L'\n':
            return i;
        default:
            break;
        }
    }
    return std::wstring_view::npos;
}

const wchar_t* const CustomPageSizeWidthKeyword = L"*QnCustomPageSizeWidth";
const wchar_t* const CustomPageSizeHeightKeyword = L"*QnCustomPageSizeHeight";
const wchar_t* const CustomSizeGroup = L"FPMedia";
constexpr std::wstring_view CustomPageSizeKeyword = L"*CustomPageSize";

// The value of a hexadecimal digit, or -1.
int HexDigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Reads the hexadecimal number at the start of `text` (blanks skipped) into `number`, which keeps
// its value when no digit follows. The number wraps at 32 bits.
void ReadHexNumber(const wchar_t* text, uint32_t& number)
{
    while (*text == L' ' || *text == L'\t')
        ++text;
    if (HexDigitValue(*text) < 0)
        return;
    number = 0;
    for (int digit = HexDigitValue(*text); digit >= 0; digit = HexDigitValue(*++text))
        number = number * 16u + static_cast<uint32_t>(digit);
}

// Appends the bytes of the well-formed hexadecimal group at `open` ('<', pairs of hexadecimal
// digits with blanks and tabs anywhere between, '>') to `bytes` and gives the position after its
// '>'; npos, with `bytes` unchanged, when the group is not well-formed.
std::size_t ReadHexGroup(const std::wstring& text, std::size_t open, std::string& bytes)
{
    std::string group;
    int high = -1; // the first digit of a pair
    for (std::size_t at = open + 1; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (c == L' ' || c == L'\t')
            continue;
        if (c == L'>') {
            if (group.empty() || high >= 0)
                return std::wstring::npos;
            bytes += group;
            return at + 1;
        }
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::wstring::npos;
        if (high < 0) {
            high = digit;
        } else {
            group += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    return std::wstring::npos;
}

// Bytes in the charset as wide text; a charset the system does not know reads as ISO-8859-1.
std::wstring DecodeBytes(const std::string& bytes, const std::string& charset)
{
    std::wstring text(bytes.size(), L'\0');
    text.resize(DecodeCharset(charset.c_str(), bytes, text.data(), text.size()));
    if (!text.empty())
        return text;
    for (const unsigned char byte : bytes)
        text += static_cast<wchar_t>(byte);
    return text;
}

// A custom size limit of the file in hundredths of its unit: the locale's decimal separator reads
// as a point, the number is single precision.
int32_t ReadCustomSizeLimit(const CStdStr<wchar_t>& text)
{
    float number = 0;
    StrFmt::GetNumber(text, number);
    return CUnitConvert::TruncateToInt32((static_cast<double>(number) + 0.005) * 100.0);
}

// The part of `text` after the separator at `separator`, with blanks and tabs removed at both
// ends: a run of them is one separator.
std::wstring_view AfterSeparator(std::wstring_view text, std::size_t separator)
{
    const auto isBlank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    std::size_t first = separator + 1;
    std::size_t end = text.size();
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

// A PPD or PDD file begins with its "*PPD-Adobe:" statement, blanks and line breaks before it
// aside; a file that does not is not read at all, so stray bytes never pass for a device.
bool BeginsAsDescriptionFile(const wchar_t* text)
{
    constexpr std::wstring_view Keyword = L"*PPD-Adobe";
    const auto isBlank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (isBlank(*text) || *text == L'\r' || *text == L'\n')
        ++text;
    if (std::wcsncmp(text, Keyword.data(), Keyword.size()) != 0)
        return false;
    text += Keyword.size();
    while (isBlank(*text))
        ++text;
    return *text == L':';
}

} // namespace

QnParser::QnParser(QnControlInfo* model) : m_model(model)
{
    switch (model->GetLanguage()) {
    case LanguageDefault:
    case LanguageJapanese:
    case LanguageSimplifiedChinese:
    case LanguageRussian:
        m_hexConversion = false;
        break;
    default:
        m_hexConversion = true;
    }
}

QnParser::~QnParser() = default;

int32_t QnParser::ParseFile(const CStdStr<wchar_t>& path)
{
    QnFile file(path);
    std::unique_ptr<wchar_t[]> text;
    int32_t bytesRead = 0;
    const int32_t result = file.ReadFileIntoBuffer(text, bytesRead);
    if (result != kModelResultOk)
        return result;
    if (!BeginsAsDescriptionFile(text.get()))
        return kModelResultNotDescriptionFile;
    m_textCharset = file.GetTextCharset();
    m_text = std::move(text);
    return CreateQnControlsFromBuffer(m_text.get(), bytesRead);
}

int32_t QnParser::ParseBytes(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(QnFile::MaxFileBytes))
        return kModelResultFailed;
    m_text.reset(new wchar_t[bytes.size() + 1]);
    m_textCharset = QnFile::DecodeText(bytes, m_text.get(), bytes.size() + 1);
    if (!BeginsAsDescriptionFile(m_text.get()))
        return kModelResultNotDescriptionFile;
    return CreateQnControlsFromBuffer(m_text.get(), static_cast<int32_t>(bytes.size()));
}

int32_t QnParser::ParseXMLFile(const CStdStr<wchar_t>& path)
{
    QnFile file(path);
    std::unique_ptr<wchar_t[]> text;
    int32_t bytesRead = 0;
    if (file.ReadFileIntoBuffer(text, bytesRead) != kModelResultOk)
        return kModelResultFailed;
    XMLParser parser;
    if (parser.Translate(text.get(), /*decodeAttributeEntities=*/true) != kXMLParseOk)
        return kModelResultFailed;
    return XMLInfo(m_model).Populate(parser, m_pairs);
}

int32_t QnParser::ParseXMLSettings(const CStdStr<wchar_t>& path, std::vector<KeyValue>& settings)
{
    m_pairs.clear();
    if (ParseXMLFile(path) < 0)
        return kModelResultFailed;
    settings = m_pairs;
    return kModelResultOk;
}

int32_t QnParser::CreateQnControlsFromBuffer(wchar_t* text, int32_t byteCount)
{
    if (m_model->GetPdl() != PdlPcl) {
        const wchar_t* keyword = std::wcsstr(text, L"*Manufacturer");
        const wchar_t* open = keyword != nullptr ? std::wcschr(keyword, L'"') : nullptr;
        const wchar_t* close = open != nullptr ? std::wcschr(open + 1, L'"') : nullptr;
        if (close != nullptr)
            m_model->m_manufacturer.assign(open + 1, close);
    }
    QnToken tokens(text, text + byteCount);
    // Only a word that begins with '*' names a statement.
    for (const wchar_t* word = tokens.GetNextTokenStartingWith(L'*', Word); word != nullptr;
         word = tokens.GetNextTokenStartingWith(L'*', Word))
        ParseStatement(tokens, {word, tokens.GetTokenLength()});
    return kModelResultOk;
}

void QnParser::ParseStatement(QnToken& tokens, std::wstring_view keyword)
{
    using Reader = void (QnParser::*)(QnToken&);
    struct Statement
    {
        std::wstring_view name;
        Reader read;
    };
    static constexpr Statement Statements[] = {
        {L"*%QuarnGroupName", &QnParser::ParseQuarnGroupName},
        {L"*%QuarnParent", &QnParser::ParseQuarnParent},
        {L"*%QuarnFlags", &QnParser::ParseQnControl},
        {L"*UIConstraints", &QnParser::ParseUIConstraints},
        {L"*NonUIConstraints", &QnParser::ParseUIConstraints},
        {L"*%NonUIConstraints", &QnParser::ParseUIConstraints},
        {L"*%QnShortcut", &QnParser::ParseQnShortcut},
        {L"*%RelayTable", &QnParser::ParseRelayTable},
        {L"*ColorDevice", &QnParser::ParseColorDevice},
        {L"*%QuarnSpecialOption", &QnParser::ParseQuarnSpecialOption},
        {L"*OpenGroup", &QnParser::ParseOpenGroup},
        {L"*CloseGroup", &QnParser::ParseCloseGroup},
        {L"*%QuarnValue", &QnParser::ParseQuarnValue},
        {L"*%QuarnKeyAttribute", &QnParser::ParseQuarnKeyAttribute},
        {L"*%QuarnAttribute", &QnParser::ParseQuarnAttribute},
        {L"*PCFileName", &QnParser::ParsePCFileName},
    };
    if (keyword.empty() || keyword[0] != L'*')
        return; // no statement begins otherwise
    for (const Statement& statement : Statements) {
        if (statement.name == keyword) {
            (this->*statement.read)(tokens);
            return;
        }
    }
    if (keyword == L"*ParamCustomPageSize"sv || keyword == L"*%ParamCustomPrintSize"sv ||
        keyword == L"*%ParamCustomCoverSize"sv)
        ParseCustomPageSize(tokens, keyword);
    else
        ParseOtherPPDItems(tokens, keyword);
}

void QnParser::ParseOtherPPDItems(QnToken& tokens, std::wstring_view keyword)
{
    const bool isPcl = m_model->GetPdl() == PdlPcl;
    if (keyword == L"*DefaultFont"sv && !isPcl)
        ParsePSFontInformation(tokens);
    else if (keyword == L"*Font"sv && !isPcl)
        ParseFont(tokens);
    else if (keyword == L"*%QnFontAttrib"sv && !isPcl)
        ParseFontAttribute(tokens);
    else if (keyword == L"*PaperDimension"sv)
        ParsePaperGeometry(tokens, m_model->m_paperDimensions);
    else if (keyword == L"*ImageableArea"sv)
        ParsePaperGeometry(tokens, m_model->m_imageableAreas);
    else if (keyword == L"*HWMargins"sv)
        ParseHWMargins(tokens);
    else if (keyword == L"*%QuarnSubGroupName"sv)
        ParseQuarnSubGroupName(tokens);
    else if (keyword == L"*%QuarnSubGroup"sv)
        ParseQuarnSubGroup(tokens);
    else if (keyword == L"*%PaperFeedDirection"sv)
        ParsePaperFeedDirection(tokens);
    else if (keyword.substr(0, 2) == L"*%"sv && tokens.TokenStartsLine())
        SkipRestOfLine(tokens); // a comment, whatever words it holds
}

// --- Text helpers ---

void QnParser::RemovePostceedingWhiteSpace(CStdStr<wchar_t>& text)
{
    const std::size_t last = text.find_last_not_of(L" \t");
    text.erase(last == std::wstring::npos ? 0 : last + 1);
}

int32_t QnParser::ConvertUIString(CStdStr<wchar_t>& text) const
{
    if (m_hexConversion)
        ConvertHexCharacters(text);
    return kModelResultOk;
}

int32_t QnParser::ConvertHexCharacters(CStdStr<wchar_t>& text)
{
    uint32_t code = 0; // a group without digits takes the code of the group before it
    std::size_t budget = HexConversionBudget;
    while (text.size() <= budget) {
        budget -= text.size();
        const std::size_t open = text.find(L'<');
        if (open == std::wstring::npos)
            break;
        const std::size_t close = text.find(L'>', open + 1);
        if (close == std::wstring::npos)
            break;
        ReadHexNumber(text.c_str() + open + 1, code);
        const CStdStr<wchar_t> group = text.substr(open, close - open + 1);
        const wchar_t character[] = {static_cast<wchar_t>(code), L'\0'};
        text.Replace(group.c_str(), character);
    }
    return kModelResultOk;
}

void QnParser::DecodeHexSubstrings(CStdStr<wchar_t>& text, const std::string& charset)
{
    std::size_t open = text.find(L'<');
    if (open == std::wstring::npos)
        return; // most display texts: no copy
    std::wstring decoded;
    std::size_t at = 0;
    for (; open != std::wstring::npos; open = text.find(L'<', at)) {
        decoded.append(text, at, open - at);
        std::string bytes;
        at = open;
        for (std::size_t end; at < text.size() && text[at] == L'<' &&
                              (end = ReadHexGroup(text, at, bytes)) != std::wstring::npos;)
            at = end;
        if (at == open) {
            decoded += L'<';
            ++at;
            continue;
        }
        decoded += DecodeBytes(bytes, charset);
    }
    decoded.append(text, at, std::wstring::npos);
    text = decoded;
}

bool QnParser::IsOutControlScope(const CStdStr<wchar_t>& flags) const
{
    return m_model->GetScope() != ScopeDriver && !Contains(flags, L"Command");
}

// --- Standard statements ---

void QnParser::ParseColorDevice(QnToken& tokens)
{
    CStdStr<wchar_t> value;
    if (Read(tokens, Word, value))
        m_model->m_colorDevice = value == L"True";
}

// "*OpenGroup: name[/translation]".
void QnParser::ParseOpenGroup(QnToken& tokens)
{
    if (Skip(tokens, Name))
        SkipRestOfLine(tokens);
}

void QnParser::ParseCloseGroup(QnToken& tokens)
{
    Skip(tokens, Name);
}

void QnParser::ParsePCFileName(QnToken& tokens)
{
    CStdStr<wchar_t> value;
    if (!Read(tokens, Text, value))
        return;
    m_model->m_pcFileName =
        value.size() < 2 ? CStdStr<wchar_t>() : CStdStr<wchar_t>(value.substr(1, value.size() - 2));
}

void QnParser::ParseHWMargins(QnToken& tokens)
{
    Read(tokens, Text, m_model->m_hwMargins);
}

// "*PaperDimension Letter/US Letter: "612 792"". The translation is optional: a paper key ended
// by the colon is followed by the value itself.
void QnParser::ParsePaperGeometry(QnToken& tokens, std::vector<KeyValue>& entries)
{
    CStdStr<wchar_t> paperKey;
    CStdStr<wchar_t> value;
    if (!Read(tokens, Name, paperKey))
        return;
    const bool translated = tokens.GetReplacedDelimiter() != L':';
    if ((translated && !Skip(tokens, Text)) || !Read(tokens, Text, value))
        return;
    RemoveQuotationMarks(value);
    if (!value.empty())
        entries.emplace_back(paperKey, value);
}

// A line "K1 [O1] K2 [O2]": its first keyword forbids its second. A side may lack its option.
void QnParser::ParseUIConstraints(QnToken& tokens)
{
    const wchar_t* token = tokens.GetNextToken(Line);
    if (token == nullptr)
        return;
    const std::wstring_view line(token, tokens.GetTokenLength());
    std::size_t separator = FindConstraintSeparator(line);
    if (separator == std::wstring_view::npos)
        return;
    const std::wstring_view firstKey = line.substr(0, separator);
    std::wstring_view firstOption;
    std::wstring_view secondKey;
    std::wstring_view secondOption;
    std::wstring_view rest = AfterSeparator(line, separator);

    separator = FindConstraintSeparator(rest);
    if (separator == std::wstring_view::npos) {
        secondKey = rest;
    } else {
        (rest[0] == L'*' ? secondKey : firstOption) = rest.substr(0, separator);
        rest = AfterSeparator(rest, separator);
        separator = FindConstraintSeparator(rest);
        if (rest.empty() || rest[0] != L'*') {
            secondOption = rest.substr(0, separator);
        } else if (separator == std::wstring_view::npos) {
            secondKey = rest;
        } else {
            secondKey = rest.substr(0, separator);
            secondOption = AfterSeparator(rest, separator);
        }
    }
    QnConstraintSide first{firstKey, firstOption};
    QnConstraintSide second{secondKey, secondOption};
    // A custom page size side stands for the custom size option of the page or print size; only
    // the first side is changed when both name it.
    if (first.keyword == CustomPageSizeKeyword)
        first = CustomSizeSide();
    else if (second.keyword == CustomPageSizeKeyword)
        second = CustomSizeSide();
    m_constraintSides.push_back(first);
    m_constraintSides.push_back(second);
}

std::vector<KeyValue> QnParser::GetConstraintPairs() const
{
    std::vector<KeyValue> pairs;
    pairs.reserve(m_constraintSides.size());
    for (const QnConstraintSide& side : m_constraintSides)
        pairs.emplace_back(CStdStr<wchar_t>(side.keyword), CStdStr<wchar_t>(side.option));
    return pairs;
}

QnConstraintSide QnParser::CustomSizeSide() const
{
    return m_model->GetScope() == ScopeDriver
               ? QnConstraintSide{L"*QnPrintSize", L"CustomPrintSize"}
               : QnConstraintSide{L"*PageSize", L"CustomPageSize0"};
}

void QnParser::ParseCustomPageSize(QnToken& tokens, std::wstring_view statement)
{
    const CStdStr<wchar_t> keyword(statement); // the token ends with the next read
    CStdStr<wchar_t> parameter;
    if (!Read(tokens, Text, parameter))
        return;
    if (parameter == L"WidthOffset" || parameter == L"HeightOffset" ||
        parameter == L"Orientation") {
        CStdStr<wchar_t> value;
        if (!Skip(tokens, Word, 2) || !Read(tokens, Line, value))
            return;
        if (parameter == L"WidthOffset")
            m_model->m_customWidthOffset = value;
        else if (parameter == L"HeightOffset")
            m_model->m_customHeightOffset = value;
        else
            m_model->m_customOrientation = value;
        return;
    }
    const bool isWidth = parameter == L"Width";
    if (!isWidth && parameter != L"Height")
        return;

    CStdStr<wchar_t> minimumText;
    CStdStr<wchar_t> maximumText;
    if (!Skip(tokens, Word, 2) || !Read(tokens, Word, minimumText) ||
        !Read(tokens, Word, maximumText))
        return;
    const int32_t minimum = ReadCustomSizeLimit(minimumText);
    const int32_t maximum = ReadCustomSizeLimit(maximumText);
    if (m_model->GetPdl() == PdlPcl)
        return;

    if (keyword == L"*%ParamCustomCoverSize") {
        (isWidth ? m_model->m_coverWidthMin : m_model->m_coverHeightMin) = minimum;
        (isWidth ? m_model->m_coverWidthMax : m_model->m_coverHeightMax) = maximum;
        return;
    }
    const CStdStr<wchar_t> controlKeyword =
        isWidth ? CustomPageSizeWidthKeyword : CustomPageSizeHeightKeyword;
    if (m_model->FindQnControlFromKeyword(controlKeyword) != nullptr) {
        if (keyword == L"*ParamCustomPageSize")
            return; // the first statement's control stays
        m_model->RemoveControl(controlKeyword);
    }
    AddCustomSizeControl(controlKeyword, minimum, maximum);
}

void QnParser::AddCustomSizeControl(const CStdStr<wchar_t>& keyword, int32_t minimum,
                                    int32_t maximum)
{
    auto* control = static_cast<QnValueControl*>(m_model->AddControl(
        std::make_unique<QnValueControl>(m_model, CustomSizeGroup, KeyValue(keyword, L""),
                                         UITypeIntegerRange, L""),
        /*atFront=*/false));
    if (control == nullptr)
        return;
    control->SetMaximum(maximum);
    control->SetMinimum(minimum);
    control->SetPrecision(2);
}

// "*DefaultFont: name", one line; a quoted name reads to its closing quotation mark.
void QnParser::ParsePSFontInformation(QnToken& tokens)
{
    if (tokens.TokenEndsLine())
        return;
    Read(tokens, tokens.QuoteBeforeNewline() ? Quote : Word, m_model->m_defaultFont);
}

// "*Font name: encoding "version" character set status" lists one font.
void QnParser::ParseFont(QnToken& tokens)
{
    CStdStr<wchar_t> font;
    if (!tokens.TokenEndsLine() && Read(tokens, Word, font))
        m_model->m_fonts.push_back(font);
}

void QnParser::ParseFontAttribute(QnToken& tokens)
{
    CStdStr<wchar_t> font;
    Read(tokens, Word, font);
    if (!font.empty() && font[0] == L'*')
        font.erase(0, 1);
    m_model->RemoveUnnecessaryFont(font);
}
