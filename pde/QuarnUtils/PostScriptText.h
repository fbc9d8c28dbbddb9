#pragma once

#include <string>

// User text on its way into PostScript.

// The text without CR and LF: on a comment or "%%BeginFeature:" line a line break would start
// PostScript of the user's own.
std::string WithoutLineBreaks(const std::string& text);
// The body of a PostScript string literal "(...)" that reads back as the text: '\', '(' and ')'
// escaped, CR and LF as \r and \n.
std::string EscapePostScriptString(const std::string& text);
