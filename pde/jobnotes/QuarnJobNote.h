#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class PPDXJobNote;
class QuarnPPD;

// A job note as the PostScript pass sees it: the PPD's job-note control (not owned), its
// on-state at the start of the pass and what the pass needs of it: its place in the table of
// notes the print server knows, and its text enciphered for the server. Main thread only.
class QuarnJobNote
{
public:
    // Cipher text that fits the server's 255-character hexadecimal field.
    static constexpr std::size_t MaxCipherBytes = 127;
    static constexpr std::size_t MaxCipherHexDigits = 2 * MaxCipherBytes;

    QuarnJobNote(PPDXJobNote& note, bool forceOn);

    PPDXJobNote& Control() const { return m_note; }
    bool IsOn() const { return m_on; }
    // Whether the note is in the table of notes the print server knows (exact keyword); index
    // becomes its place there, -1 when it has none.
    bool specialKeyword(int16_t& index) const;
    // The note's text with its terminator into the buffer when it fits whole there (otherwise
    // the buffer is left empty); the bytes it needs (length + 1), 0 when the note has no text.
    // Without a buffer only the size is answered.
    std::size_t getUserData(char* buffer, std::size_t size) const;
    // The display name, as getUserData gives the text.
    std::size_t getTitle(char* buffer, std::size_t size) const;
    // The keyword (ASCII) into the buffer, cut to fit; returns the buffer.
    char* getKeyword(char* buffer, std::size_t size) const;
    // Whether the text suits a note flagged TwoCharField (any text suits another note): a list
    // of items separated by commas or blanks, each a field or two fields joined by a hyphen, each
    // field of one or two characters; a range of two numbers does not run backwards. The empty
    // text suits.
    bool checkRangeValues(const char* text) const;
    // The text enciphered as the PPD's "*UseSpecialKey" and "*UseSpecialAlgorithm" choose, as
    // upper-case hexadecimal. The text is first cut at a character boundary so that the cipher
    // stays within MaxCipherBytes.
    std::string encryptNote(const QuarnPPD& ppd, const std::string& text) const;

private:
    PPDXJobNote& m_note; // not owned: the PPD model's
    bool m_on = false;
};
