#pragma once

#include "PPDStream.h"
#include "PPDX.h"

#include <string_view>

// Token helpers of the PPD parser, over PPDX::NextToken.

// The next non-empty token of the line (trimmed), passing over empty ones; false at the end of
// the line.
bool NextTokenOnLine(PPDStream& line, char (&token)[kLineSizeLimit],
                     const TokenDelimiters& delimiters);
// The keyword of "keyword[/translation]:" and its translation, both trimmed; the translation is
// empty when no '/' comes before the ':'. False when there is no keyword.
bool NextKeywordAndTranslation(PPDStream& line, char (&keyword)[kLineSizeLimit],
                               char (&translation)[kLineSizeLimit]);
// The next token after any number of blanks and tabs; false when the line has no more.
bool NextBlankSeparated(PPDStream& line, char (&token)[kLineSizeLimit]);
// The same as a view of token.
bool NextBlankSeparated(PPDStream& line, char (&token)[kLineSizeLimit], std::string_view& view);

// Calls visit with each flag word (separated by bars, colons or double quotes) up to the end of
// the line.
template <typename Visit> void ForEachFlag(PPDStream& line, Visit&& visit)
{
    char flag[kLineSizeLimit];
    while (NextTokenOnLine(line, flag, Delimiters::FlagKeyword))
        visit(static_cast<const char*>(flag));
}

// *OpenUI, *QnOpenUI or *BeginUI.
bool IsUIOpener(const char* keyword);
// *CloseUI, *QnCloseUI, *CloseUIQuarn or *EndUI.
bool IsBlockCloser(const char* keyword);
bool StartsWith(const char* text, const char* prefix);
