/*
 * Gives access to a PPD job note's text, title and keyword, checks lists of short fields, and
 * enciphers a note's text as hexadecimal digits. For enciphering, the PPD's special options choose
 * the key set and, when present, the algorithm; the text is cut to that algorithm's limit, padded,
 * enciphered and written out by Hex. The getters share CopyWhole's size convention, except
 * getKeyword, which truncates.
 */
#include "jobnotes/QuarnJobNote.h"

#include "GcryptStart.h"
#include "PPDXControls.h"
#include "PPDXJobNote.h"
#include "PPDXSpecialOption.h"
#include "QuarnPPD.h"
#include "jobnotes/AES256CBC.h"
#include "jobnotes/JobNoteKeys.h"
#include "jobnotes/JobNoteTable.h"
#include "support/Utf8Text.h"

#include <gcrypt.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

constexpr std::size_t DesBlockBytes = 8;
// DES pads with 1 to 8 bytes; AES adds the terminator and 1 to 16 bytes of padding.
constexpr std::size_t MaxDesTextBytes = 119;
// At the limits, 110 + 1 bytes pad to 112 (224 hex digits) for AES, and 119 bytes pad to 120 (240
// digits) for DES. One more byte of text would add a whole block in either case.
constexpr std::size_t MaxAesTextBytes = 110;

// Null means that the PPD has no controls or no such option; callers treat that as a choice of the
// default.
const char* SpecialOptionValue(const QuarnPPD& ppd, const char* keyword)
{
    PPDXControls* controls = ppd.GetControls();
    const PPDXSpecialOption* option =
        controls != nullptr ? controls->FindSpecialOption(keyword, /*exact=*/true) : nullptr;
    return option != nullptr ? static_cast<const char*>(option->GetValue()) : nullptr;
}

std::string Hex(const uint8_t* bytes, std::size_t length)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(2 * length);
    for (std::size_t i = 0; i < length; ++i) {
        hex += Digits[bytes[i] >> 4];
        hex += Digits[bytes[i] & 0x0F];
    }
    return hex;
}

std::vector<uint8_t> DesEcb(const JobNoteKeySet& keys, const std::string& text)
{
    // A text of 5 bytes gets 3 bytes of value 3; one of 8 bytes gets a full block of value 8, so
    // the last byte gives the amount of padding.
    const std::size_t padding = DesBlockBytes - text.size() % DesBlockBytes;
    std::vector<uint8_t> data(text.begin(), text.end());
    data.insert(data.end(), padding, static_cast<uint8_t>(padding));
    // libgcrypt has to be initialised before a cipher is opened.
    StartGcrypt();
    gcry_cipher_hd_t cipher = nullptr;
    if (gcry_cipher_open(&cipher, GCRY_CIPHER_DES, GCRY_CIPHER_MODE_ECB, 0) != 0)
        return {};
    // A weak key is still set (and reported); the server uses the same key.
    const gcry_error_t keyed = gcry_cipher_setkey(cipher, keys.key.data(), DesBlockBytes);
    const bool ready = keyed == 0 || gcry_err_code(keyed) == GPG_ERR_WEAK_KEY;
    // With a null input and length 0, libgcrypt enciphers the buffer in place.
    const bool enciphered =
        ready && gcry_cipher_encrypt(cipher, data.data(), data.size(), nullptr, 0) == 0;
    gcry_cipher_close(cipher);
    return enciphered ? data : std::vector<uint8_t>();
}

std::vector<uint8_t> Aes256Cbc(const JobNoteKeySet& keys, const std::string& text)
{
    // The terminator and 1 to 16 bytes of padding.
    std::size_t length = text.size() + 1 + AES256CBC::BlockBytes;
    std::vector<uint8_t> cipher(length);
    if (!AES256CBC::DoAES256Encrypt(keys.key.data(), keys.vector.data(), text.c_str(),
                                    cipher.data(), &length))
        return {};
    // The buffer was sized for the most padding possible: 110 bytes of text reserve 127, of which
    // the cipher text takes 112.
    cipher.resize(length);
    return cipher;
}

// Copies the text completely or not at all, and returns the size needed with the terminator, or 0
// for a null or empty text. "ABC" needs 4: a buffer of 3 receives an empty string and the call
// still returns 4, so a caller can ask for the size with a null buffer first.
std::size_t CopyWhole(const char* text, char* buffer, std::size_t size)
{
    const std::size_t needed = text != nullptr && text[0] != '\0' ? std::strlen(text) + 1 : 0;
    if (buffer == nullptr || size == 0)
        return needed;
    if (needed > 0 && needed <= size)
        std::memcpy(buffer, text, needed);
    else
        buffer[0] = '\0';
    return needed;
}

constexpr std::size_t MaxFieldCharacters = 2;

std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx; leaving them out counts each character
    // once.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

bool IsTwoCharField(const std::string& field)
{
    // The hyphen test also refuses a second hyphen in a range: "1-2-3" splits into "1" and "2-3",
    // and the latter fails here.
    const std::size_t characters = CharacterCount(field);
    return characters >= 1 && characters <= MaxFieldCharacters &&
           field.find('-') == std::string::npos;
}

bool IsDecimalField(const std::string& field)
{
    return field.find_first_not_of("0123456789") == std::string::npos;
}

// A field, or two fields joined by a hyphen that do not run backwards when both are numbers.
bool IsTwoCharItem(const std::string& item)
{
    const std::size_t hyphen = item.find('-');
    if (hyphen == std::string::npos)
        return IsTwoCharField(item);
    const std::string from = item.substr(0, hyphen);
    const std::string to = item.substr(hyphen + 1);
    if (!IsTwoCharField(from) || !IsTwoCharField(to))
        return false;
    // Both fields hold one or two characters by now, so std::stoi gets a short, non-empty number.
    // "05-12" passes, "12-5" does not, and "A1-3" passes because its ends are not compared.
    return !IsDecimalField(from) || !IsDecimalField(to) || std::stoi(from) <= std::stoi(to);
}

// Items are separated by commas; blanks separate items too and are not part of them. A comma
// with no item before or after it leaves the list broken.
bool IsTwoCharList(const std::string& text)
{
    // "1, 3-5 AB" holds the items "1", "3-5" and "AB". In "1,,2" the middle part has no item,
    // which breaks the list.
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) {
        std::istringstream words(part);
        std::size_t items = 0;
        for (std::string word; words >> word; ++items)
            if (!IsTwoCharItem(word))
                return false;
        if (items == 0)
            return false;
    }
    // std::getline yields no empty part after a final comma, so "1,2," has to be caught here.
    return text.empty() || text.back() != ',';
}

bool UsesAes(const QuarnPPD& ppd, const PPDXJobNote& note)
{
    // The PPD option overrides the note's own flag: when it has a value, anything but "2" selects
    // DES.
    if (const char* algorithm = SpecialOptionValue(ppd, "*UseSpecialAlgorithm"))
        return std::strcmp(algorithm, "2") == 0;
    return note.IsAESEncrypt();
}

} // namespace

QuarnJobNote::QuarnJobNote(PPDXJobNote& note, bool forceOn)
    : m_note(note), m_on(forceOn || note.GetNotesOnValue())
{
    // Switches the note itself on too, so that it agrees with m_on.
    if (forceOn)
        note.SetNotesOnValue(true);
}

bool QuarnJobNote::specialKeyword(int16_t& index) const
{
    // The index is written even when the keyword is not in the table; it is then -1.
    index = SpecialJobNoteIndex(m_note.Keyword());
    return index >= 0;
}

std::size_t QuarnJobNote::getUserData(char* buffer, std::size_t size) const
{
    return CopyWhole(m_note.GetNotes(), buffer, size);
}

std::size_t QuarnJobNote::getTitle(char* buffer, std::size_t size) const
{
    return CopyWhole(m_note.UserName(), buffer, size);
}

char* QuarnJobNote::getKeyword(char* buffer, std::size_t size) const
{
    if (buffer != nullptr && size > 0) {
        const char* keyword = m_note.Keyword();
        // A keyword too long for the buffer is cut to fit and still terminated.
        std::snprintf(buffer, size, "%s", keyword != nullptr ? keyword : "");
    }
    return buffer;
}

bool QuarnJobNote::checkRangeValues(const char* text) const
{
    if (!m_note.IsTwoCharFields() || text == nullptr)
        return true;
    const std::string list(text);
    // A blank text is accepted here, before IsTwoCharList, which would refuse it for having no
    // item.
    return list.find_first_not_of(" \t") == std::string::npos || IsTwoCharList(list);
}

std::string QuarnJobNote::encryptNote(const QuarnPPD& ppd, const std::string& text) const
{
    // Without the option the value is null, and JobNoteKeys chooses the default set.
    const JobNoteKeySet keys = JobNoteKeys(SpecialOptionValue(ppd, "*UseSpecialKey"));
    const bool aes = UsesAes(ppd, m_note);
    // The cut stops at the first NUL as the C text would.
    const std::string plain =
        CutUtf8(std::string(text.c_str()), aes ? MaxAesTextBytes : MaxDesTextBytes);
    const std::vector<uint8_t> cipher = aes ? Aes256Cbc(keys, plain) : DesEcb(keys, plain);
    // A cipher that could not be opened or keyed gives no bytes and so an empty string. A
    // successful call never does, since padding makes at least one block even of an empty text.
    return Hex(cipher.data(), cipher.size());
}
