#pragma once

#include <cstdint>
#include <optional>
#include <string>

class PPDXJobNote;

// The rules a job-note field of the quick-access grid applies to each edit: the note's maximum
// length, and for a digits-only note (Numeric without Alpha) its character class (digits, plus
// commas with MultiComma and hyphens with Hyphen). An over-long edit of the field being edited
// falls back to the text it had (not on a Japanese PPD); in another field it is cut and stored.
// Texts are UTF-8 and lengths count characters. Holds the last accepted text of the grid's
// fields; main thread only.
class JobNoteTextRules
{
public:
    struct Result
    {
        std::string fieldText;             // what the field shows after the edit
        std::optional<std::string> stored; // what the note takes; nothing leaves it unchanged
    };

    // Editing of the field began: a non-empty text becomes the one to fall back to.
    void BeginEditing(int32_t tag, const std::string& text);
    Result Edit(const PPDXJobNote& note, int32_t tag, const std::string& text, bool japanese);
    // The index of the last character outside the note's class, nothing when every one is in it.
    static std::optional<std::size_t> LastForbiddenCharacter(const std::string& text,
                                                             bool commas, bool hyphens);

private:
    void Accept(int32_t tag, const std::string& text);

    std::string m_lastText;  // the last accepted text ...
    int32_t m_lastTag = -1;  // ... of the field with this tag
};
