/*
 * Turns the bytes of a strings file into a table in two steps: TextOf settles the encoding, then
 * StringsReader walks the UTF-8 text once with a single cursor. Each read method leaves the cursor
 * just past what it consumed, except ReadEscape, and a missing token travels up as an empty
 * optional that ends the reading.
 */
#include "StringsTable.h"

#include "CFString.h"

#include <cctype>
#include <optional>

namespace {

// The file's text as UTF-8: UTF-16 by its byte-order mark, else UTF-8 (a UTF-8 mark dropped).
std::string TextOf(const std::vector<uint8_t>& bytes)
{
    const bool utf16 = bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) ||
                                             (bytes[0] == 0xFE && bytes[1] == 0xFF));
    if (utf16)
        return CFString::FromExternalRepresentation(bytes.data(), bytes.size()).ToUtf8();
    std::string text(bytes.begin(), bytes.end());
    // Comparing a text shorter than three bytes is harmless: it just doesn't match.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return CFString::FromUtf8(text).ToUtf8();
}

void AppendUtf8(std::string& text, uint32_t code)
{
    // The code comes from four hex digits, so it is at most 0xFFFF and fits even a 16-bit wchar_t.
    std::wstring wide(1, static_cast<wchar_t>(code));
    text += CFString(wide).ToUtf8();
}

bool IsWordCharacter(char c)
{
    // The cast matters because isalnum is undefined for negative char values. As '/' counts as a
    // word character, a//b is one word; comments are recognised only between tokens.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' ||
           c == ':' || c == '/' || c == '-';
}

class StringsReader
{
public:
    explicit StringsReader(std::string text) : m_text(std::move(text)) {}

    StringsTable ReadAll()
    {
        StringsTable table;
        for (SkipSpaceAndComments(); m_at < m_text.size(); SkipSpaceAndComments()) {
            std::optional<std::string> key = ReadToken();
            if (!key)
                break;
            SkipSpaceAndComments();
            // A lone key keeps this value; after '=' it is replaced, possibly by nothing, which
            // ends the reading below.
            std::optional<std::string> value = key;
            if (Peek() == '=') {
                ++m_at;
                SkipSpaceAndComments();
                value = ReadToken();
                SkipSpaceAndComments();
            }
            // Peek gives '\0' at the end of the text, so a last entry without its semicolon is
            // dropped as well.
            if (!value || Peek() != ';')
                break;
            ++m_at;
            // A repeated key takes its latest value.
            table[*key] = *value;
        }
        return table;
    }

private:
    char Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    void SkipSpaceAndComments()
    {
        while (m_at < m_text.size()) {
            if (std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
                ++m_at;
            } else if (m_text.compare(m_at, 2, "//") == 0) {
                const std::size_t end = m_text.find('\n', m_at);
                m_at = end == std::string::npos ? m_text.size() : end + 1;
            } else if (m_text.compare(m_at, 2, "/*") == 0) {
                const std::size_t end = m_text.find("*/", m_at + 2);
                m_at = end == std::string::npos ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    std::optional<std::string> ReadToken()
    {
        if (Peek() == '"')
            return ReadQuoted();
        const std::size_t start = m_at;
        while (m_at < m_text.size() && IsWordCharacter(m_text[m_at]))
            ++m_at;
        // No word character here means no token, and the cursor hasn't moved.
        if (m_at == start)
            return std::nullopt;
        return m_text.substr(start, m_at - start);
    }

    std::optional<std::string> ReadQuoted()
    {
        std::string text;
        // Starts by stepping over the opening quote. Running out of text before the closing quote
        // gives nothing, not the partial text.
        for (++m_at; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return text;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (++m_at >= m_text.size())
                break;
            // ReadEscape stops on the escape's last character because the loop's own increment
            // then moves past it.
            if (!ReadEscape(text))
                return std::nullopt;
        }
        return std::nullopt;
    }

    // The escape whose letter is at the cursor; leaves the cursor on its last character.
    bool ReadEscape(std::string& text)
    {
        switch (const char letter = m_text[m_at]) {
        case 'n':
            text += '\n';
            return true;
        case 't':
            text += '\t';
            return true;
        case 'r':
            text += '\r';
            return true;
        case 'U':
        case 'u': {
            uint32_t code = 0;
            for (int digit = 0; digit < 4; ++digit) {
                // Exactly four digits are required; looking one ahead keeps the cursor on the last
                // character consumed.
                if (m_at + 1 >= m_text.size() ||
                    !std::isxdigit(static_cast<unsigned char>(m_text[m_at + 1])))
                    return false;
                code = code * 16 +
                       static_cast<uint32_t>(std::stoul(m_text.substr(++m_at, 1), nullptr, 16));
            }
            AppendUtf8(text, code);
            return true;
        }
        // Covers the quotes and the backslash; an unknown escape such as \q simply yields its
        // letter.
        default:
            text += letter;
            return true;
        }
    }

    std::string m_text;
    std::size_t m_at = 0;
};

} // namespace

StringsTable ParseStringsFile(const std::vector<uint8_t>& bytes)
{
    return StringsReader(TextOf(bytes)).ReadAll();
}
