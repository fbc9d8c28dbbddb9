/*
 * Decides, for each edit of a job-note field, what the field shows and what the note stores. Edit
 * checks the length first and the character class after it; a text that gets through both steps is
 * recorded by Accept with its tag, as the fallback for a later over-long edit of the same field.
 */
#include "jobnotes/JobNoteTextRules.h"

#include "PPDXJobNote.h"
#include "support/DisplayText.h"

void JobNoteTextRules::BeginEditing(int32_t tag, const std::string& text)
{
    // An empty text is not recorded, so the earlier text and tag stay in place.
    if (!text.empty())
        Accept(tag, text);
}

void JobNoteTextRules::Accept(int32_t tag, const std::string& text)
{
    m_lastText = text;
    m_lastTag = tag;
}

std::optional<std::size_t> JobNoteTextRules::LastForbiddenCharacter(const std::string& text,
                                                                    bool commas, bool hyphens)
{
    // Scans bytes from the end, so for a multi-byte character the index is that of its last byte.
    for (std::size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        const bool allowed = (c >= '0' && c <= '9') || (commas && c == ',') || (hyphens && c == '-');
        if (!allowed)
            return i;
    }
    return std::nullopt;
}

JobNoteTextRules::Result JobNoteTextRules::Edit(const PPDXJobNote& note, int32_t tag,
                                                const std::string& text, bool japanese)
{
    const bool digitsOnly = note.IsNumeric() && !note.IsAlpha();
    const auto maxLength = static_cast<std::size_t>(note.MaxLength() > 0 ? note.MaxLength() : 0);
    if (CharacterCount(text) > maxLength) {
        // A note without a positive maximum stores nothing, though the field keeps what was typed.
        if (maxLength == 0)
            return {text, std::nullopt};
        // With a maximum of 4 and "1234" accepted, typing "12345" shows "1234" again. The cut is
        // needed because BeginEditing may have recorded a longer text.
        if (tag == m_lastTag && !japanese)
            return {FirstCharacters(m_lastText, maxLength), std::nullopt};
        const std::string cut = FirstCharacters(text, maxLength);
        return {cut, cut};
    }
    std::string field = text;
    if (digitsOnly) {
        if (const std::optional<std::size_t> at =
                LastForbiddenCharacter(field, note.IsMultiComma(), note.IsHyphen())) {
            // Widens the byte index to the whole UTF-8 character: in "12é" the index is 3, start
            // moves back to 2, and both bytes go, leaving "12".
            std::size_t end = *at + 1;
            while (end < field.size() && (static_cast<unsigned char>(field[end]) & 0xC0) == 0x80)
                ++end;
            std::size_t start = *at;
            while (start > 0 && (static_cast<unsigned char>(field[start]) & 0xC0) == 0x80)
                --start;
            field.erase(start, end - start);
        }
    }
    Accept(tag, field);
    return {field, field};
}
