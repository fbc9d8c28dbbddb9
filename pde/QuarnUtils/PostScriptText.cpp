/*
 * Copies text character by character for PostScript, either dropping line breaks or escaping what
 * a string literal cannot hold as it is.
 */
#include "PostScriptText.h"

std::string WithoutLineBreaks(const std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text)
        if (c != '\r' && c != '\n')
            kept += c;
    return kept;
}

std::string EscapePostScriptString(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        // A bare backslash would alter the character after it and an unbalanced parenthesis the
        // literal's end; a(b becomes a\(b.
        case '\\':
        case '(':
        case ')':
            escaped += '\\';
            escaped += c;
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
