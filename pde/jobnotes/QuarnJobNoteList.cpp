/*
 * Turns the PPD's job notes into ticket entries: the page layout comments first, then note by note
 * in PPD order a comment line for the print server, where the note is in its table, and the note's
 * own code. CommentLine has to run before AddCode, because it may rewrite the text held by the
 * control and records in Pass the user name that later steps rely on. A password note can
 * therefore give a token only when the user name note stands before it in the PPD. A note whose
 * code cannot be buffered ends the pass, while entries already added stay in the ticket.
 */
#include "jobnotes/QuarnJobNoteList.h"

#include "IPrintHost.h"
#include "PPDXControls.h"
#include "PPDXJobNote.h"
#include "PPDXSpecialOption.h"
#include "PostScriptText.h"
#include "PrintSettings.h"
#include "QuarnPPD.h"
#include "UserAuthToken.h"
#include "jobnotes/JobNoteTable.h"
#include "jobnotes/NormalizedText.h"
#include "output/QuarnJobTicket.h"
#include "support/UserAccount.h"

#include <cstring>
#include <new>

namespace {

constexpr char LayoutNUpKey[] = "com.apple.print.PrintSettings.PMLayoutNUp";
constexpr char LayoutRowsKey[] = "com.apple.print.PrintSettings.PMLayoutRows";
constexpr char LayoutColumnsKey[] = "com.apple.print.PrintSettings.PMLayoutColumns";

// The value is compared with its case, so "true" counts as false, as does a PPD without controls
// or without the option.
bool SpecialOptionIsTrue(const QuarnPPD& ppd, const char* keyword)
{
    PPDXControls* controls = ppd.GetControls();
    const PPDXSpecialOption* option =
        controls != nullptr ? controls->FindSpecialOption(keyword, /*exact=*/true) : nullptr;
    return option != nullptr && std::strcmp(option->GetValue(), "True") == 0;
}

bool IsPortrait(int32_t orientation)
{
    return orientation == PageOrientation::Portrait ||
           orientation == PageOrientation::ReversePortrait;
}

// A second '/' before the first "/:", unless a "//" comes first: the server reads "/:" as a
// domain separator.
std::string EscapeDomainSeparator(const std::string& name)
{
    // The bound i + 1 < size keeps name[i + 1] inside the text and also holds for an empty name.
    // "a/b/:c" becomes "a/b//:c", while "a//b/:c" is returned unchanged because its "//" comes
    // first.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] != '/')
            continue;
        if (name[i + 1] == '/')
            return name;
        if (name[i + 1] == ':')
            return name.substr(0, i) + "/" + name.substr(i);
    }
    return name;
}

// An empty result means that no token could be made; CommentLine then writes no password line. The
// text is copied before AUTH_freeBuffer releases the library's buffer.
std::string Token(const std::string& userName, const std::string& password)
{
    char* token = nullptr;
    if (AUTH_packAndEncrypt(userName.c_str(), password.c_str(), "", UAL_DomainDirectory, 0,
                            &token) != 0 ||
        token == nullptr)
        return std::string();
    std::string text(token);
    AUTH_freeBuffer(&token);
    return text;
}

} // namespace

// What one run of outInjectionData carries from note to note.
struct QuarnJobNoteList::Pass
{
    explicit Pass(QuarnJobTicket& target) : ticket(target) {}

    QuarnJobTicket& ticket;
    bool ldap = false;
    // Under LDAP this decides whether the code of the user name and password notes goes out as
    // well.
    bool copierUserAuth = false;
    // Set only under LDAP, and not by a user name note that was enciphered, since CommentLine
    // returns before reaching it.
    bool userNameSeen = false;
    std::string userName;
};

QuarnJobNoteList::QuarnJobNoteList(QuarnPPD& ppd, bool forceOn)
    : m_ppd(ppd), m_userNameWasInited(!forceOn)
{
    PPDXControls* controls = ppd.GetControls();
    if (controls == nullptr)
        return;
    // Each entry keeps a reference to its control, so the PPD's controls must outlive this list.
    for (PPDXJobNote* note = controls->FirstJobNote(); note != nullptr;
         note = controls->NextJobNote())
        m_notes.emplace_back(*note, forceOn);
}

// The pointer leads into m_notes, which is filled only in the constructor, so it stays valid as
// long as the list.
QuarnJobNote* QuarnJobNoteList::find(const char* keyword)
{
    if (keyword == nullptr)
        return nullptr;
    for (QuarnJobNote& note : m_notes) {
        const char* own = note.Control().Keyword();
        if (own != nullptr && std::strcmp(own, keyword) == 0)
            return &note;
    }
    return nullptr;
}

int32_t QuarnJobNoteList::outInjectionData(QuarnJobTicket* ticket, const PrintSettings* settings)
{
    if (ticket == nullptr)
        return JobNoteStatus::ParameterError;
    AddPageLayout(*ticket, settings);
    Pass pass(*ticket);
    pass.ldap = SpecialOptionIsTrue(m_ppd, "*QuarnAuthenticateWithLDAP");
    pass.copierUserAuth = SpecialOptionIsTrue(m_ppd, "*CopierUserAuth");
    bool buffered = true;
    for (auto note = m_notes.begin(); buffered && note != m_notes.end(); ++note)
        buffered = AddNote(pass, *note);
    // Cleared whatever the result: a second pass over the same list fills an empty user name from
    // the account under LDAP.
    m_userNameWasInited = false;
    return buffered ? JobNoteStatus::Ok : JobNoteStatus::MemoryFull;
}

std::unique_ptr<char[]> QuarnJobNoteList::AllocateCodeBuffer(std::size_t bytes)
{
    return std::make_unique<char[]>(bytes);
}

void QuarnJobNoteList::AddPageLayout(QuarnJobTicket& ticket, const PrintSettings* settings) const
{
    int64_t rows = 1;
    int64_t columns = 1;
    // Rows and columns count only when the N-up entry is present and both are numbers; otherwise
    // the layout stays 1 × 1.
    if (settings != nullptr && settings->Value(LayoutNUpKey) != nullptr) {
        const std::optional<int64_t> settingRows = settings->Number(LayoutRowsKey);
        const std::optional<int64_t> settingColumns = settings->Number(LayoutColumnsKey);
        if (settingRows && settingColumns) {
            rows = static_cast<int32_t>(*settingRows);
            columns = static_cast<int32_t>(*settingColumns);
        }
    }
    int32_t orientation = m_orientation;
    // Two or six pages on a sheet turn it: 1 × 2 in portrait gives "%%Orientation: Landscape",
    // while 2 × 2 keeps the orientation. Both factors were narrowed to 32 bits, so the 64-bit
    // product cannot overflow.
    const int64_t pages = rows * columns;
    if (pages == 2 || pages == 6)
        orientation = IsPortrait(orientation) ? PageOrientation::ReverseLandscape
                                              : PageOrientation::Portrait;
    ticket.Add(InjectionSite::PageLayout, std::string("%%MacCoreNUp: true\n"));
    ticket.Add(InjectionSite::PageLayout, std::string(IsPortrait(orientation)
                                                          ? "%%Orientation: Portrait\n"
                                                          : "%%Orientation: Landscape\n"));
}

bool QuarnJobNoteList::AddNote(Pass& pass, QuarnJobNote& note)
{
    PPDXJobNote& control = note.Control();
    int16_t index = -1;
    const bool special = note.specialKeyword(index);
    const char* text = control.GetNotes();
    const bool empty = text == nullptr || *text == '\0';
    // An empty user name may still be filled from the account, and an empty password can still
    // give a token, so these two go on.
    if (empty && index != SpecialJobNotes::UserAuthName &&
        index != SpecialJobNotes::UserAuthPassword)
        return true;
    bool encrypted = false;
    if (special) {
        const std::string line = CommentLine(pass, note, index, encrypted);
        // These entries get no line break. They are added even when CommentLine returns nothing,
        // as an empty entry.
        const bool bare = index == SpecialJobNotes::UserAuthName ||
                          (index == SpecialJobNotes::UserAuthPassword && line.empty());
        pass.ticket.Add(InjectionSite::JobNoteComment, bare ? line : line + "\n");
    }
    return AddCode(pass, note, index, encrypted);
}

std::string QuarnJobNoteList::CommentLine(Pass& pass, QuarnJobNote& note, int16_t index,
                                          bool& encrypted)
{
    PPDXJobNote& control = note.Control();
    // The normalised text is written back to the control, so AddCode works from it too.
    if (control.IsUTF8() && control.GetNotes() != nullptr)
        control.SetNotes(ToNormalizedUtf8(control.GetNotes()).c_str());
    const std::string text = control.GetNotes() != nullptr ? control.GetNotes() : "";
    const std::string prefix = gKeywordMap[index].commentPrefix;
    // The password is left out here because it goes into the token instead.
    if (!text.empty() && (control.IsEncrypt() || control.IsAESEncrypt()) &&
        index != SpecialJobNotes::UserAuthPassword) {
        encrypted = true;
        return prefix + note.encryptNote(m_ppd, text);
    }
    if (index == SpecialJobNotes::UserAuthName) {
        if (pass.ldap) {
            pass.userName = UserName(text);
            // A name taken from the account stays in the pass for the token; the control's empty
            // text is not replaced by it.
            if (!text.empty())
                control.SetNotes(pass.userName.c_str());
            pass.userNameSeen = true;
        }
        return std::string();
    }
    if (index == SpecialJobNotes::UserAuthPassword) {
        const std::string token = pass.userNameSeen ? Token(pass.userName, text) : std::string();
        return token.empty() ? std::string() : prefix + token;
    }
    // A line break in the text would end the PostScript comment and leave the rest to be run as
    // code.
    return prefix + WithoutLineBreaks(text);
}

std::string QuarnJobNoteList::UserName(const std::string& text) const
{
    if (!text.empty())
        return ToNormalizedUtf8(EscapeDomainSeparator(text));
    if (m_userNameWasInited)
        return std::string();
    return ToNormalizedUtf8(UserFullName());
}

bool QuarnJobNoteList::AddCode(Pass& pass, QuarnJobNote& note, int16_t index, bool encrypted)
{
    // Notes outside the table (-1), at places 0 to 5 or 8, or already enciphered give their code
    // in any case. Another place, such as 7, depends on the two conditions below. With LDAP on and
    // copierUserAuth off, neither of these lets code through.
    const bool ordinary = index < 0 || index <= 5 || index == 8 || encrypted;
    const bool follows =
        ordinary ||
        (index == SpecialJobNotes::UserAuthName && (!pass.ldap || pass.copierUserAuth)) ||
        (index == SpecialJobNotes::UserAuthPassword && pass.userNameSeen && pass.copierUserAuth);
    if (!follows)
        return true;
    PPDXJobNote& control = note.Control();
    const std::string text = control.GetNotes() != nullptr ? control.GetNotes() : "";
    const bool encipherCode = control.IsEncrypt() || control.IsAESEncrypt();
    // The control builds its code from the text it holds, so the cipher takes the text's place
    // until the code is made. The size has to be asked after the exchange, since the cipher
    // differs in length.
    if (encipherCode)
        control.SetNotes(note.encryptNote(m_ppd, text).c_str());
    const std::size_t length = control.PostScript(nullptr);
    std::string code;
    bool buffered = true;
    if (length > SharedCodeBufferBytes) {
        try {
            std::unique_ptr<char[]> buffer = AllocateCodeBuffer(length);
            code.assign(buffer.get(), control.PostScript(buffer.get()));
        } catch (const std::bad_alloc&) {
            // Only noted here, not returned, so that the plain text is still put back below.
            buffered = false;
        }
    } else if (length > 0) {
        char shared[SharedCodeBufferBytes];
        code.assign(shared, control.PostScript(shared));
    }
    if (encipherCode)
        control.SetNotes(text.c_str());
    // Code of length 0 is left out except for the password note, which then gives an empty entry,
    // as does a note that could not be buffered.
    if (!buffered || length > 0 || index == SpecialJobNotes::UserAuthPassword)
        pass.ticket.Add(InjectionSite::FeatureBlock, code);
    return buffered;
}
