/*
 * Checks what a pass over the job notes adds to the ticket of a print job: comments at site 30,
 * code at site 81 and page layout lines at site 504. NotesPass builds a model from a small PPD,
 * SetNote fills its notes, and Run takes a QuarnJobNoteList through the pass, after which the
 * entries are compared by site. Notes are filled before the list is built from the model.
 * Encrypted notes and authentication tokens are turned back into plain text, so the checks cover
 * their content as well as their form. The last two tests question single notes without running a
 * pass.
 */
#include "PPDXControls.h"
#include "PPDXJobNote.h"
#include "ParsedModel.h"
#include "PrintSettings.h"
#include "UserAuthToken.h"
#include "jobnotes/AES256CBC.h"
#include "jobnotes/JobNoteKeys.h"
#include "jobnotes/QuarnJobNoteList.h"
#include "output/InjectionEntries.h"
#include "output/QuarnJobTicket.h"

#include <gcrypt.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Groups for job notes, then the special options and notes of the test. (A grouped note takes
// the line after it as its default or code, so special options go first.)
std::string NotesPPD(const std::string& body)
{
    return std::string(TestHeader) + "*%QuarnPropPage: FPMain/Main: True\n"
                                     "*%QuarnGroupName: FPMainPane/Main Pane: True\n"
                                     "*%QuarnGroupName: FPQnNotes/Job Notes: True\n"
                                     "*%QuarnParent: FPMainPane/FPMain: True|Scrollpane\n"
                                     "*%QuarnParent: FPQnNotes/FPMainPane: True|Rolldown\n" +
           body;
}

std::string Note(const std::string& keyword, const std::string& flags,
                 const std::string& code = "")
{
    std::string text = "*%QuarnFlags " + keyword + "\n*%QuarnGroup " + keyword + ": FPQnNotes/\n" +
                       "*%QuarnJobNote " + keyword + "/Note: " + flags + "\n";
    // The code line takes the keyword without its asterisk, as in "*%QnAccount: ...", and has to
    // follow the note's own line directly. The code is quoted as it stands, so it must not contain
    // a double quote.
    if (!code.empty())
        text += "*%" + keyword.substr(1) + ": \"" + code + "\"\n";
    return text;
}

std::string Special(const std::string& keyword, const std::string& value)
{
    return "*%QuarnSpecialOption: " + keyword + ": " + value + "\n";
}

struct NotesPass
{
    explicit NotesPass(const std::string& body) : model(NotesPPD(body)) {}

    // ASSERT_NE needs a function that returns void, and its failure leaves only SetNote: the
    // calling test carries on with the note unset.
    void SetNote(const char* keyword, const char* text)
    {
        PPDXJobNote* note = model->GetControls()->FindJobNote(keyword, /*exact=*/true);
        ASSERT_NE(note, nullptr) << keyword;
        note->SetNotes(text);
    }
    // Takes the caller's list, so a test can set an orientation first or pass a derived list, and
    // hands back the status for the test to judge.
    int32_t Run(QuarnJobNoteList& list)
    {
        return list.outInjectionData(&ticket, &settings);
    }
    // For tests that expect success. The entries are returned by value, so they do not depend on
    // the ticket afterwards; ticket.Entries() still gives the result of the same pass.
    std::vector<InjectionEntry> Run()
    {
        QuarnJobNoteList list(*model, /*forceOn=*/false);
        EXPECT_EQ(Run(list), JobNoteStatus::Ok);
        return ticket.Entries();
    }

    // The ticket is built from settings, so settings must stay declared before it.
    ParsedModel model;
    PrintSettings settings;
    QuarnJobTicket ticket{settings, "key"};
};

// Reads two digits a byte and drops an odd last digit: "4A6" gives only 0x4A.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string DesDecipher(const std::string& hex, const char* useSpecialKey)
{
    std::vector<uint8_t> data = FromHex(hex);
    // The key set has to be the one the pass used. A null useSpecialKey stands for a PPD without
    // *UseSpecialKey.
    const JobNoteKeySet keys = JobNoteKeys(useSpecialKey);
    gcry_cipher_hd_t cipher = nullptr;
    gcry_cipher_open(&cipher, GCRY_CIPHER_DES, GCRY_CIPHER_MODE_ECB, 0);
    gcry_cipher_setkey(cipher, keys.key.data(), 8);
    // With no separate input, libgcrypt deciphers the buffer in place.
    gcry_cipher_decrypt(cipher, data.data(), data.size(), nullptr, 0);
    gcry_cipher_close(cipher);
    // The last byte gives the length of the padding, 1 to 8. For "abc" in one block of 8 bytes it
    // must be 5, which leaves 3 characters. The empty check comes first because back() needs an
    // element.
    if (data.empty() || data.back() < 1 || data.back() > 8)
        return "<bad padding>";
    return std::string(data.begin(), data.end() - data.back());
}

std::string AesDecipher(const std::string& hex, const char* useSpecialKey)
{
    const std::vector<uint8_t> data = FromHex(hex);
    const JobNoteKeySet keys = JobNoteKeys(useSpecialKey);
    std::vector<uint8_t> plain(data.size());
    // The length goes in as the room in plain, which is as large as the cipher text.
    std::size_t length = plain.size();
    if (!AES256CBC::DoAES256Decrypt(keys.key.data(), keys.vector.data(), data.data(), data.size(),
                                    plain.data(), &length))
        return "<not deciphered>";
    return std::string(reinterpret_cast<const char*>(plain.data()));
}

// The hexadecimal text of a comment line "<prefix><hex>\n".
std::string HexOf(const std::string& line, const std::string& prefix)
{
    // Searching backwards from position 0 can match only at the start, so this tests for a leading
    // prefix. A failed expectation does not stop the function, and substr throws if the line is
    // shorter than the prefix.
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    EXPECT_EQ(line.back(), '\n');
    return line.substr(prefix.size(), line.size() - prefix.size() - 1);
}

// A list whose buffers for long code cannot be had.
class ListWithoutMemory : public QuarnJobNoteList
{
public:
    using QuarnJobNoteList::QuarnJobNoteList;

protected:
    // Stands in for exhausted memory. The pass is expected to catch the exception and report
    // MemoryFull, not let it reach the caller.
    std::unique_ptr<char[]> AllocateCodeBuffer(std::size_t) override { throw std::bad_alloc(); }
};

} // namespace

TEST(JobNoteOutput, TwoAndSixUpTurnThePage)
{
    struct Case
    {
        int32_t orientation;
        int64_t rows;
        int64_t columns;
        const char* line;
    };
    // Layouts of two or six pages swap the orientation, whichever way the rows and columns lie: 1
    // with 1x2 becomes Landscape, and 2 with 2x1 becomes Portrait. 1x1 and 2x2 keep it, so 4 with
    // 1x1 stays Landscape. The reverse forms 3 and 4 count as 1 and 2.
    const Case cases[] = {
        {1, 1, 2, "%%Orientation: Landscape\n"}, {1, 2, 2, "%%Orientation: Portrait\n"},
        {3, 2, 3, "%%Orientation: Landscape\n"}, {2, 2, 1, "%%Orientation: Portrait\n"},
        {4, 1, 1, "%%Orientation: Landscape\n"}, {2, 3, 2, "%%Orientation: Portrait\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.rows << "x" << c.columns);
        NotesPass pass("");
        pass.settings.SetInteger("com.apple.print.PrintSettings.PMLayoutNUp", 1);
        pass.settings.SetInteger("com.apple.print.PrintSettings.PMLayoutRows", c.rows);
        pass.settings.SetInteger("com.apple.print.PrintSettings.PMLayoutColumns", c.columns);
        QuarnJobNoteList list(*pass.model, false);
        list.SetOrientation(c.orientation);
        ASSERT_EQ(pass.Run(list), JobNoteStatus::Ok);
        // The comparison covers order too: the N-up line has to come before the orientation.
        EXPECT_EQ(AtSite(pass.ticket.Entries(), 504),
                  (std::vector<std::string>{"%%MacCoreNUp: true\n", c.line}));
    }
}

TEST(JobNoteOutput, WithoutTicketThePassIsRefused)
{
    NotesPass pass("");
    QuarnJobNoteList list(*pass.model, false);
    // The settings are valid here, so the missing ticket alone accounts for the refusal.
    EXPECT_EQ(list.outInjectionData(nullptr, &pass.settings), JobNoteStatus::ParameterError);
}

TEST(JobNoteOutput, DirectoryAuthenticationSendsOneTokenThatReadsBack)
{
    NotesPass pass(Special("*QuarnAuthenticateWithLDAP", "True") +
                   Special("*CopierUserAuth", "False") +
                   Note("*QnUserAuthName", "127", "%%User: <*QnUserAuthName>") +
                   Note("*QnUserAuthPwd", "127|Password", "%%Pwd: <*QnUserAuthPwd>"));
    pass.SetNote("*QnUserAuthName", "alice");
    pass.SetNote("*QnUserAuthPwd", "s3cret");
    const std::vector<InjectionEntry> entries = pass.Run();
    // Both notes define code, yet none may go out here: name and password travel only inside the
    // token.
    EXPECT_TRUE(AtSite(entries, 81).empty());
    const std::vector<std::string> comments = AtSite(entries, 30);
    ASSERT_EQ(comments.size(), 2u);
    // Both notes leave an entry at site 30. The first is empty, and the second carries name and
    // password together.
    EXPECT_EQ(comments[0], "");
    const std::string token = HexOf(comments[1], "%%QuarnUATag: ");
    // The unpacking call allocates these three strings, and AUTH_freeBuffer releases them through
    // their addresses. The result is asserted before the strings are read, so a failed call does
    // not lead to comparing null pointers.
    char* user = nullptr;
    char* password = nullptr;
    char* domain = nullptr;
    UAL_DomainType type = 0;
    uint8_t guid[16];
    ASSERT_EQ(UAL_UnpackAndDecrypt(token.c_str(), &user, &password, &domain, &type, guid), 0);
    EXPECT_STREQ(user, "alice");
    EXPECT_STREQ(password, "s3cret");
    EXPECT_EQ(type, UAL_DomainDirectory);
    AUTH_freeBuffer(&user);
    AUTH_freeBuffer(&password);
    AUTH_freeBuffer(&domain);
}

TEST(JobNoteOutput, APasswordWithoutUserNameBeforeItIsAnEmptyCommentAndNoCode)
{
    // No note for the user name exists, so there is nothing to pair the password with. The note
    // has code of its own and *CopierUserAuth is True, but the password must appear at neither
    // site.
    NotesPass pass(Special("*QuarnAuthenticateWithLDAP", "True") +
                   Special("*CopierUserAuth", "True") +
                   Note("*QnUserAuthPwd", "127|Password", "%%Pwd: <*QnUserAuthPwd>"));
    pass.SetNote("*QnUserAuthPwd", "s3cret");
    const std::vector<InjectionEntry> entries = pass.Run();
    EXPECT_EQ(AtSite(entries, 30), std::vector<std::string>{""});
    EXPECT_TRUE(AtSite(entries, 81).empty());
}

TEST(JobNoteOutput, TheDomainSeparatorInAUserNameIsDoubled)
{
    struct Case
    {
        const char* name;
        const char* sent;
    };
    // Only the slash of the first "/:" is doubled: "a/b/:c/:d" becomes "a/b//:c/:d", with the
    // second "/:" left alone. The name "a//b/:c", which already has a double slash, goes out
    // unchanged.
    const Case cases[] = {
        {"a/:b", "a//:b"}, {"a//b/:c", "a//b/:c"}, {"a/b/:c/:d", "a/b//:c/:d"}, {"ab", "ab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotesPass pass(Special("*QuarnAuthenticateWithLDAP", "True") +
                       Note("*QnUserAuthName", "127") + Note("*QnUserAuthPwd", "127|Password"));
        pass.SetNote("*QnUserAuthName", c.name);
        pass.SetNote("*QnUserAuthPwd", "pw");
        const std::vector<std::string> comments = AtSite(pass.Run(), 30);
        ASSERT_EQ(comments.size(), 2u);
        char* user = nullptr;
        char* password = nullptr;
        char* domain = nullptr;
        UAL_DomainType type = 0;
        uint8_t guid[16];
        const std::string token = HexOf(comments[1], "%%QuarnUATag: ");
        ASSERT_EQ(UAL_UnpackAndDecrypt(token.c_str(), &user, &password, &domain, &type, guid), 0);
        EXPECT_STREQ(user, c.sent);
        AUTH_freeBuffer(&user);
        AUTH_freeBuffer(&password);
        AUTH_freeBuffer(&domain);
    }
}

TEST(JobNoteOutput, EncryptedNotesDecipherWithTheChosenAlgorithmAndKeySet)
{
    struct Case
    {
        const char* specials;
        const char* flags;
        const char* useSpecialKey;
        bool aes;
        std::size_t hexDigits;
    };
    // These strings are named because the cases keep only pointers from c_str(); the text of a
    // temporary would be gone once the array is initialized.
    const std::string algorithm2 = Special("*UseSpecialAlgorithm", "2");
    const std::string key3 = Special("*UseSpecialKey", "3");
    // The digits follow from the block size: "abc" with its padding fills one block, 8 bytes or 16
    // digits for DES and 16 bytes or 32 digits for AES. Algorithm 2 turns the plain Encrypt flag
    // into AES, while key 3 keeps DES and changes only the key set.
    const Case cases[] = {
        {"", "127|Encrypt", nullptr, false, 16},
        {"", "127|AESEncrypt", nullptr, true, 32},
        {algorithm2.c_str(), "127|Encrypt", nullptr, true, 32},
        {key3.c_str(), "127|Encrypt", "3", false, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.specials);
        // The special options go before the note, since a line put after it could be taken as its
        // default or code.
        NotesPass pass(c.specials + Note("*Notes1", c.flags));
        pass.SetNote("*Notes1", "abc");
        const std::vector<InjectionEntry> entries = pass.Run();
        const std::vector<std::string> comments = AtSite(entries, 30);
        ASSERT_EQ(comments.size(), 1u);
        const std::string hex = HexOf(comments[0], "%%QuarnCustom1: ");
        EXPECT_EQ(hex.size(), c.hexDigits);
        // Only upper-case digits are accepted.
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(c.aes ? AesDecipher(hex, c.useSpecialKey) : DesDecipher(hex, c.useSpecialKey),
                  "abc");
        // The note's code carries the cipher too, and the note keeps its text.
        const std::vector<std::string> code = AtSite(entries, 81);
        ASSERT_EQ(code.size(), 1u);
        EXPECT_NE(code[0].find(hex), std::string::npos);
        EXPECT_STREQ(pass.model->GetControls()->FindJobNote("*Notes1", true)->GetNotes(), "abc");
    }
}

TEST(JobNoteOutput, AnOverlongEncryptedNoteIsCutToFitTheServersField)
{
    // 60 two-byte characters: 120 bytes, one more than DES may take.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "\xC3\xA9";
    for (const char* flags : {"255|Encrypt", "255|AESEncrypt"}) {
        SCOPED_TRACE(flags);
        NotesPass pass(Note("*Notes1", flags));
        pass.SetNote("*Notes1", text.c_str());
        const std::string hex = HexOf(AtSite(pass.Run(), 30).at(0), "%%QuarnCustom1: ");
        EXPECT_LE(hex.size(), 2u * QuarnJobNote::MaxCipherBytes);
        const bool aes = std::string(flags).find("AES") != std::string::npos;
        const std::string plain = aes ? AesDecipher(hex, nullptr) : DesDecipher(hex, nullptr);
        // Both cuts fall between characters. DES padding takes at least one byte, so 119 bytes of
        // text fit into 120; the 119th would split the 60th character, so 59 characters or 118
        // bytes remain. For AES 55 characters or 110 bytes remain.
        EXPECT_EQ(plain, text.substr(0, aes ? 110 : 118));
    }
}

TEST(JobNoteOutput, AUtf8NoteIsSentPrecomposed)
{
    NotesPass pass(Note("*Notes2", "127|UTF8"));
    // The text ends in a plain e followed by the combining acute accent U+0301, six bytes in all.
    // It is sent with the single character U+00E9, which makes five.
    pass.SetNote("*Notes2", "Cafe\xCC\x81");
    EXPECT_EQ(AtSite(pass.Run(), 30), std::vector<std::string>{"%%QuarnCustom2: Caf\xC3\xA9\n"});
}

TEST(JobNoteOutput, EmptyNotesAreSkipped)
{
    // Neither note is given a text. *QnAccount has code, so the second check shows that an empty
    // note leaves out its code along with its comment.
    NotesPass pass(Note("*Notes2", "127") + Note("*QnAccount", "32", "/Acct (<*QnAccount>) def"));
    EXPECT_TRUE(AtSite(pass.Run(), 30).empty());
    EXPECT_TRUE(AtSite(pass.ticket.Entries(), 81).empty());
}

TEST(JobNoteOutput, CodeThatCannotBeBufferedEndsThePassWithMemoryFull)
{
    // Six placeholders of a text whose first 511 characters are written as 1,022 hexadecimal
    // digits each.
    NotesPass pass(Note("*Notes2", "127") +
                   Note("*QnAccount", "700",
                        "<*QnAccount> <*QnAccount> <*QnAccount> <*QnAccount> <*QnAccount> <*QnAccount>") +
                   Note("*Notes3", "127"));
    pass.SetNote("*Notes2", "first");
    pass.SetNote("*QnAccount", std::string(700, 'x').c_str());
    pass.SetNote("*Notes3", "never");
    ListWithoutMemory list(*pass.model, false);
    EXPECT_EQ(pass.Run(list), JobNoteStatus::MemoryFull);
    const std::vector<InjectionEntry>& entries = pass.ticket.Entries();
    // The first note is out before the failure. The one that fails adds no comment and leaves an
    // empty code entry, and *Notes3 is not reached.
    EXPECT_EQ(AtSite(entries, 30), std::vector<std::string>{"%%QuarnCustom2: first\n"});
    const std::vector<std::string> code = AtSite(entries, 81);
    ASSERT_EQ(code.size(), 2u);
    EXPECT_EQ(code[1], "");
}

TEST(JobNoteOutput, TextAndTitleAreHandedOutWholeOrNotAtAllAndTheKeywordCutToFit)
{
    NotesPass pass(Note("*Notes1", "127") + Note("*Notes2", "127"));
    pass.SetNote("*Notes1", "abc");
    QuarnJobNoteList list(*pass.model, /*forceOn=*/false);
    const QuarnJobNote& note = *list.find("*Notes1");
    char buffer[8] = "stale";
    // The returned size counts the terminator, so "abc" needs 4. A null buffer with no room serves
    // to ask for that size.
    EXPECT_EQ(note.getUserData(nullptr, 0), 4u);
    EXPECT_EQ(note.getUserData(buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "abc");
    // Three bytes cannot hold "abc" and its terminator. The size needed is still returned, and the
    // buffer is emptied instead of receiving part of the text.
    EXPECT_EQ(note.getUserData(buffer, 3), 4u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(note.getTitle(buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "Note");
    // "*Notes1" and its terminator fill the 8 bytes exactly. Unlike the text and title, the
    // keyword is shortened when room is lacking: 4 bytes give "*No".
    EXPECT_EQ(note.getKeyword(buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "*Notes1");
    EXPECT_STREQ(note.getKeyword(buffer, 4), "*No");

    // Old content is put back so that the clearing can be seen. A note without text returns 0, not
    // 1 for a lone terminator.
    std::strcpy(buffer, "stale");
    EXPECT_EQ(list.find("*Notes2")->getUserData(buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "");
}

// A note flagged TwoCharField takes lists of fields of one or two characters: "01,02-05 AB"; a
// range of numbers must not run backwards. Other notes take any text.
TEST(JobNoteOutput, TwoCharacterFieldsTakeShortFieldsAndRangesThatRunForwards)
{
    struct Case
    {
        const char* text;
        bool suits;
    };
    // Length is counted in characters, not bytes: two accented letters take four bytes and suit,
    // three do not. Range ends compare as numbers, so "9-10" runs forwards although "9" sorts
    // after "10" as text, and equal ends are allowed. Spaces may separate fields but not surround
    // a hyphen, and a comma needs a field on both sides.
    const Case cases[] = {
        {"", true},          {"  ", true},         {"7", true},         {"01,02,12", true},
        {"1, 2 3", true},    {"01-05", true},      {"05-05", true},     {"AB-CD", true},
        {"9-10", true},      {"\xC3\xA9\xC3\xA9", true},
        {"123", false},      {"05-01", false},     {"1-2-3", false},    {"1-", false},
        {"-1", false},       {"1,,2", false},      {",1", false},       {"1,", false},
        {"1 - 2", false},    {"\xC3\xA9\xC3\xA9\xC3\xA9", false},
    };
    NotesPass pass(Note("*Notes1", "127|TwoCharField") + Note("*Notes2", "127"));
    QuarnJobNoteList list(*pass.model, /*forceOn=*/false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(list.find("*Notes1")->checkRangeValues(c.text), c.suits);
        // Without the flag a note accepts even the texts that *Notes1 refuses.
        EXPECT_TRUE(list.find("*Notes2")->checkRangeValues(c.text));
    }
}
