#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "QnModelTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QnControlInfo;
class QnToken;

// The reader of a device's description file (PPD, or PDD while the model's page-description
// language is PCL), and of the model's own XML files. It builds the model's controls, groups, paper geometry, fonts and key/value
// lists and collects the file's constraint lines, which the model turns into constraints after the
// parse. Controls come only from the maker's "*%QuarnFlags" blocks and the custom size parameters.
//
// The file is not parsed as a grammar: the statement loop reads it word by word and hands a word
// that names a statement to that statement's reader, which takes as many tokens as its statement
// has, from the following lines if its own line lacks them. A file is never rejected for its
// content: a statement that does not fit builds nothing, and one cut off by the end of the text
// is dropped and ends the parse, while what was built stays (an option block the text ends keeps
// the options read). Every input ends in time linear in
// its length (a few readers cap their own work, see the .cpp).
//
// One parser serves one model and one parse, on the model's thread.
class QnParser
{
public:
    explicit QnParser(QnControlInfo* model);
    virtual ~QnParser();

    QnParser(const QnParser&) = delete;
    QnParser& operator=(const QnParser&) = delete;

    // Reads the file into the model: 0; kModelResultFailed when it cannot be read, or
    // kModelResultNotDescriptionFile when it does not begin as a PPD or PDD file (then the model
    // is unchanged).
    int32_t ParseFile(const CStdStr<wchar_t>& path);
    // ParseFile for a file's bytes already in memory; kModelResultFailed for no bytes.
    int32_t ParseBytes(const std::string& bytes);
    // The statement loop over a NUL-terminated text, which it changes in place; 0. The constraint
    // sides view the text, which must outlive their use.
    int32_t CreateQnControlsFromBuffer(wchar_t* text, int32_t byteCount);
    // Reads one of the model's XML files (UI settings, presets) through the XML walker, which
    // collects UI settings as pairs and puts presets into the model's template store.
    // kModelResultFailed when the file cannot be read or is not well-formed.
    int32_t ParseXMLFile(const CStdStr<wchar_t>& path);
    // The pairs of a UI-settings file replace `settings`; kModelResultFailed leaves it alone.
    int32_t ParseXMLSettings(const CStdStr<wchar_t>& path, std::vector<KeyValue>& settings);

    // The constraint lines read, two sides each: the first forbids the second. Valid while the
    // parser and the text it read live.
    const std::vector<QnConstraintSide>& GetConstraintSides() const { return m_constraintSides; }
    // The same sides as copies: (keyword, option) forbidding (keyword, option).
    std::vector<KeyValue> GetConstraintPairs() const;
    // Whether a "*%RelayTable" statement was read.
    bool HasRelayTable() const { return m_relayTableSeen; }

    // Removes the blanks and tabs at the end.
    static void RemovePostceedingWhiteSpace(CStdStr<wchar_t>& text);
    // Converts the hexadecimal groups of a display text unless the model's language keeps them
    // (the default language, Japanese, Simplified Chinese and Russian); 0.
    int32_t ConvertUIString(CStdStr<wchar_t>& text) const;
    // Replaces each group "<hex digits>" by the one character of that code (code 0 removes it),
    // every occurrence of a group at once, searching again from the start after each; 0.
    static int32_t ConvertHexCharacters(CStdStr<wchar_t>& text);
    // Decodes the hexadecimal substrings of a PPD translation: each well-formed group ('<', pairs
    // of hexadecimal digits, blanks and tabs anywhere between, '>') stands for bytes in the
    // charset (an iconv name), adjacent groups for one run of bytes. A '<' that opens no such
    // group stays.
    static void DecodeHexSubstrings(CStdStr<wchar_t>& text, const std::string& charset);
    // Whether a control block with these flags is skipped: outside the driver scope, blocks
    // without "Command".
    bool IsOutControlScope(const CStdStr<wchar_t>& flags) const;

private:
    // `keyword` lasts until the next token is read.
    void ParseStatement(QnToken& tokens, std::wstring_view keyword);

    // Standard PPD statements.
    void ParseColorDevice(QnToken& tokens);
    void ParseOpenGroup(QnToken& tokens);
    void ParseCloseGroup(QnToken& tokens);
    void ParsePCFileName(QnToken& tokens);
    void ParseUIConstraints(QnToken& tokens);
    QnConstraintSide CustomSizeSide() const;
    void ParseCustomPageSize(QnToken& tokens, std::wstring_view keyword);
    void ParsePSFontInformation(QnToken& tokens);
    void ParseFont(QnToken& tokens);
    void ParseFontAttribute(QnToken& tokens);
    void ParsePaperGeometry(QnToken& tokens, std::vector<KeyValue>& entries);
    void ParseHWMargins(QnToken& tokens);
    void ParseOtherPPDItems(QnToken& tokens, std::wstring_view keyword);
    void AddCustomSizeControl(const CStdStr<wchar_t>& keyword, int32_t minimum, int32_t maximum);

    // The maker's statements.
    void ParseQnControl(QnToken& tokens);
    void ParseOptionBlock(QnToken& tokens, const CStdStr<wchar_t>& keyword,
                          const CStdStr<wchar_t>& flags, const CStdStr<wchar_t>& group);
    bool IsUIOpener(std::wstring_view statement) const;
    bool ReadUILine(QnToken& tokens, const CStdStr<wchar_t>& flags, CStdStr<wchar_t>& uiKeyword,
                    CStdStr<wchar_t>& displayName, CTRL_UITYPE& uiType);
    bool ReopensBlock(QnToken& tokens, std::wstring_view keyword, std::wstring_view uiKeyword);
    void ParseUIOption(QnToken& tokens, const CStdStr<wchar_t>& uiKeyword,
                       CStdStr<wchar_t>& defaultKey, std::vector<KeyValue>& options);
    bool ReadOption(QnToken& tokens, std::vector<KeyValue>& options);
    void ParseQuarnNote(QnToken& tokens, const CStdStr<wchar_t>& group,
                        const CStdStr<wchar_t>& flags);
    void ParseQuarnRange(QnToken& tokens, const CStdStr<wchar_t>& keyword,
                         const CStdStr<wchar_t>& flags, const CStdStr<wchar_t>& group);
    void ParseQuarnFloatRange(QnToken& tokens, const CStdStr<wchar_t>& keyword,
                              const CStdStr<wchar_t>& flags, const CStdStr<wchar_t>& group);
    bool ReadRangeName(QnToken& tokens, CStdStr<wchar_t>& displayName);
    void ParseQuarnGroupName(QnToken& tokens);
    void ParseQuarnParent(QnToken& tokens);
    void ParseQuarnSubGroupName(QnToken& tokens);
    void ParseQuarnSubGroup(QnToken& tokens);
    void ParseQuarnSpecialOption(QnToken& tokens);
    void ParseQuarnValue(QnToken& tokens);
    void ParseQuarnKeyAttribute(QnToken& tokens);
    void ParseQuarnAttribute(QnToken& tokens);
    void ParseQnShortcut(QnToken& tokens);
    void ParsePaperFeedDirection(QnToken& tokens);

    // The relay table.
    void ParseRelayTable(QnToken& tokens);
    void ParseRelayKeys(QnToken& tokens, std::vector<KeyValue>& keys);
    void ParseRelayData(QnToken& tokens, std::vector<CStdStr<wchar_t>>& rows);
    void SetRelayData(const std::vector<KeyValue>& keys, const std::vector<CStdStr<wchar_t>>& rows);

    QnControlInfo* m_model; // not owned
    std::unique_ptr<wchar_t[]> m_text; // the text ParseFile or ParseBytes read
    std::vector<QnConstraintSide> m_constraintSides;
    std::vector<KeyValue> m_pairs; // of a UI-settings file
    std::string m_textCharset = "ISO-8859-1"; // of the bytes the text was decoded from
    bool m_hexConversion;
    bool m_relayTableSeen = false;
};
