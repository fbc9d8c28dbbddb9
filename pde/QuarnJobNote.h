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
    // The note's index in the table of known notes (exact keyword), -1 when it has none.
    int16_t SpecialIndex() const;
    // The text enciphered as the PPD's "*UseSpecialKey" and "*UseSpecialAlgorithm" choose, as
    // upper-case hexadecimal. The text is first cut at a character boundary so that the cipher
    // stays within MaxCipherBytes.
    std::string encryptNote(const QuarnPPD& ppd, const std::string& text) const;

private:
    PPDXJobNote& m_note; // not owned: the PPD model's
    bool m_on = false;
};
