/*
 * Checks what the model keeps from the header of a PPD, when it counts as valid, and how its file
 * name check works. ParsedHeader writes a text to a temporary file and parses it at once, so a
 * test only has to look at the values, the converter and the errors that result. ValidatesAs runs
 * the static name check on its own, without a reader. The last test fixes the reference counting
 * on which ParsedHeader and the other users of a reader depend.
 */
#include "PPDX.h"

#include "HeaderReader.h"
#include "PPDFile.h"
#include "PPDXErrors.h"
#include "PPDXResultCodes.h"
#include "TempFolder.h"
#include "TextConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The blanks after English and the Latin-1 byte \xe9 are deliberate: the first must be trimmed,
// the second kept as it is.
constexpr char Header[] = "*PPD-Adobe: \"4.3\"\n"
                          "*FormatVersion: \"4.3\"\n"
                          "*FileVersion: \"1.2\"\n"
                          "*LanguageVersion: English  \n"
                          "*LanguageEncoding: ISOLatin1\n"
                          "*PCFileName: \"ABC.PPD\"\n"
                          "*ModelName: \"Quarn \xe9tude\"\n"
                          "*APDialogExtension: \"/Library/Printers/Quarn\"\n"
                          "*Unknown: \"ignored\"\n";

// Parses a file with the header reader; the reader deletes itself on Release.
class ParsedHeader
{
public:
    explicit ParsedHeader(const std::string& text, const std::vector<CFString>* names = nullptr)
    {
        m_ppd = new HeaderReader(m_temp.Write("test.ppd", text), names);
        m_ppd->Retain();
        m_ppd->Parse();
    }
    // Runs before the members are destroyed, so the reader is gone before the temporary folder
    // that holds its file.
    ~ParsedHeader() { m_ppd->Release(); }
    HeaderReader* operator->() const { return m_ppd; }

private:
    TempFolder m_temp;
    HeaderReader* m_ppd;
};

std::vector<int16_t> Codes(PPDXErrors& errors)
{
    std::vector<int16_t> codes;
    for (PPDXErrorObj* error = errors.First(); error != nullptr; error = errors.Next())
        codes.push_back(error->Code());
    return codes;
}

// A PPDX whose validity flags a test sets directly.
class FlaggedPPD : public HeaderReader
{
public:
    // The path is never read, as no test calls Parse on this class; only the flag and the error
    // list decide.
    FlaggedPPD() : HeaderReader(std::filesystem::path("/nonexistent"), nullptr) {}
    void SetValidPPD(bool valid) { m_validPPD = valid; }
};

bool ValidatesAs(const std::string& text, const std::vector<std::wstring>& names)
{
    TempFolder temp;
    std::vector<CFString> accepted;
    for (const std::wstring& name : names)
        accepted.emplace_back(name);
    return PPDX::ValidateFileName(temp.Write("x.ppd", text), &accepted);
}

} // namespace

TEST(PPDXHeader, KeepsTheStandardKeywords)
{
    ParsedHeader ppd(Header);
    EXPECT_TRUE(ppd->IsValidPPD());
    EXPECT_STREQ(ppd->FormatVersion(), "4.3");
    EXPECT_STREQ(ppd->FileVersion(), "1.2");
    EXPECT_STREQ(ppd->LanguageVersion(), "English");
    EXPECT_STREQ(ppd->LanguageEncoding(), "ISOLatin1");
    EXPECT_STREQ(ppd->PCFileName(), "ABC.PPD");
    // The reader keeps the bytes of the file and does not convert them. The converter below shows
    // Latin-1 as their encoding.
    EXPECT_STREQ(ppd->ModelName(), "Quarn \xe9tude");
    EXPECT_STREQ(ppd->PathToPDE(), "/Library/Printers/Quarn");
    EXPECT_EQ(ppd->QnVersion(), nullptr);
    ASSERT_NE(ppd->GetTextConverter(), nullptr);
    EXPECT_EQ(ppd->GetStringTextEncoding(), TextEncodings::Utf8);
    EXPECT_EQ(ppd->GetTextConverter()->GetSourceEncoding(), TextEncodings::IsoLatin1);
    EXPECT_TRUE(ppd->GetErrors()->Empty());
}

// An empty quoted value and a keyword with nothing after its colon both leave the member null.
// Without a usable language keyword there is no converter, and the string encoding is 0.
TEST(PPDXHeader, UnreadableValuesLeaveTheMemberAndLaterValuesReplaceIt)
{
    ParsedHeader ppd("*PPD-Adobe: \"4.3\"\n*PCFileName: \"\"\n*ModelName: \"First\"\n"
                     "*ModelName: \"Second\"\n*LanguageVersion:\n");
    EXPECT_EQ(ppd->PCFileName(), nullptr);
    EXPECT_STREQ(ppd->ModelName(), "Second");
    EXPECT_EQ(ppd->LanguageVersion(), nullptr);
    EXPECT_EQ(ppd->GetTextConverter(), nullptr);
    EXPECT_EQ(ppd->GetStringTextEncoding(), 0u);
}

TEST(PPDXHeader, TheConverterFollowsTheLastLanguageKeywords)
{
    // The Latin-1 encoding comes first but does not last: the converter has to match the keywords
    // as they stand at the end of the header.
    ParsedHeader ppd("*PPD-Adobe: \"4.3\"\n*LanguageEncoding: ISOLatin1\n"
                     "*LanguageVersion: Japanese\n*LanguageEncoding: JIS83-RKSJ\n");
    ASSERT_NE(ppd->GetTextConverter(), nullptr);
    EXPECT_EQ(ppd->GetTextConverter()->GetSourceEncoding(), TextEncodings::ShiftJis);
}

TEST(PPDXHeader, FilesThatAreNoPPDAreFatal)
{
    struct Case
    {
        const char* text;
        int16_t code;
    };
    const Case cases[] = {
        {"*PPD-Adobe: \"4.2\"\n*ModelName: \"x\"\n", PPDErr_NotPPDFile},
        {"%!PS-Adobe-3.0\n", PPDErr_NotPPDFile},
        {"", PPDErr_FileError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ParsedHeader ppd(c.text);
        EXPECT_FALSE(ppd->IsValidPPD());
        EXPECT_EQ(Codes(*ppd->GetErrors()), std::vector<int16_t>{c.code});
        EXPECT_TRUE(ppd->GetErrors()->First()->IsFatal());
        // The first case does contain a *ModelName, so null shows that reading stopped at the
        // failed file test.
        EXPECT_EQ(ppd->ModelName(), nullptr);
    }
}

TEST(PPDXHeader, ValidityFollowsTheFatalErrors)
{
    FlaggedPPD ppd;
    EXPECT_FALSE(ppd.IsValidPPD());
    ppd.SetValidPPD(true);
    EXPECT_TRUE(ppd.IsValidPPD());
    // A non-fatal error leaves the PPD valid until AllErrorsFatal(true) makes it count. Setting
    // that back to false restores validity, so the last step fails only because of the error that
    // is fatal itself.
    ppd.GetErrors()->Add(std::make_unique<PPDXErrorObj>(PPDErr_Duplicate, "*A", false));
    EXPECT_TRUE(ppd.IsValidPPD());
    EXPECT_TRUE(ppd.AllErrorsFatal(true));
    EXPECT_FALSE(ppd.IsValidPPD());
    ppd.AllErrorsFatal(false);
    ppd.GetErrors()->Add(std::make_unique<PPDXErrorObj>(PPDErr_PopupParsing, "*B", true));
    EXPECT_FALSE(ppd.IsValidPPD());
}

TEST(PPDXHeader, TheNameCheckLooksFor32BytesAfterPCFileName)
{
    const std::string file = "*PPD-Adobe: \"4.3\"\n*PCFileName:\t \"XABC.PPD\"\n";
    // The name is looked for anywhere in the 32 bytes, so ABC.PPD is found inside XABC.PPD, and
    // one match in the list is enough.
    EXPECT_TRUE(ValidatesAs(file, {L"NONE.PPD", L"ABC.PPD"}));
    EXPECT_TRUE(ValidatesAs(file, {L"XABC.PPD"}));
    EXPECT_FALSE(ValidatesAs(file, {L"ABD.PPD"}));
    EXPECT_FALSE(ValidatesAs(file, {}));
    // After the keyword come 3 bytes, 40 blanks, an x, a quote and a blank, so the name starts at
    // offset 46, beyond the 32 bytes searched.
    EXPECT_FALSE(ValidatesAs("*PCFileName: \"" + std::string(40, ' ') + "x\" ABC.PPD", {L"ABC.PPD"}));
    EXPECT_FALSE(ValidatesAs("*PPD-Adobe: \"4.3\"\n", {L"ABC.PPD"}));
    // A name outside ASCII and one of 300 characters must simply fail to match.
    EXPECT_FALSE(ValidatesAs("*PCFileName: \"ABC.PPD\"", {L"\u3042", std::wstring(300, L'A')}));
    TempFolder temp;
    // Without a list of names there is nothing to check, so even a missing file is accepted.
    EXPECT_TRUE(PPDX::ValidateFileName(temp.Path() / "missing.ppd", nullptr));
}

TEST(PPDXHeader, APCFileNameBeyondTheFirst4KBFailsTheCheck)
{
    const std::string comment = "*% " + std::string(76, '-') + "\n";
    std::string file = "*PPD-Adobe: \"4.3\"\n";
    // The first line has 18 bytes and each comment 80, so the loop ends at 18 + 51 * 80 = 4098 and
    // the keyword starts just past the first 4096 bytes.
    while (file.size() < 4096 - 5)
        file += comment;
    file += "*PCFileName: \"ABC.PPD\"\n";
    EXPECT_FALSE(ValidatesAs(file, {L"ABC.PPD"}));
    // The same file passes once the keyword also stands near its start.
    EXPECT_TRUE(ValidatesAs("*PPD-Adobe: \"4.3\"\n*PCFileName: \"ABC.PPD\"\n" + file, {L"ABC.PPD"}));
}

TEST(PPDXHeader, TheModelRemembersTheNameCheck)
{
    const std::vector<CFString> names{CFString(L"ABC.PPD")};
    const std::vector<CFString> others{CFString(L"XYZ.PPD")};
    // The temporary lives to the end of the statement, so the reader still exists when it is
    // asked.
    EXPECT_TRUE(ParsedHeader(Header, &names)->IsValidPrinterName());
    EXPECT_FALSE(ParsedHeader(Header, &others)->IsValidPrinterName());
    EXPECT_TRUE(ParsedHeader(Header)->IsValidPrinterName());
}

TEST(PPDXHeader, ReleaseDeletesAtZero)
{
    TempFolder temp;
    auto* ppd = new HeaderReader(temp.Write("a.ppd", Header), nullptr);
    ppd->Retain();
    ppd->Retain();
    EXPECT_FALSE(ppd->Release());
    EXPECT_TRUE(ppd->Release());  // the sanitizer build reports a leak otherwise
    // A new reader starts with a count of zero: Release without any Retain deletes it, and after
    // two Retains only the second Release does.
    EXPECT_TRUE((new HeaderReader())->Release());
}
