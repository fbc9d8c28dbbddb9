#pragma once

#include "PPDStream.h"
#include "PPDX.h"

#include <optional>
#include <string_view>

// Token helpers of the PPD parser, over PPDX::NextToken.

// PPDX::NextToken's token as a view of the stream's own bytes, for a delimiter set that holds
// the blank and the tab, so that trimming has nothing to take. When the token ends at a
// delimiter or at the end of the bytes, before a line end, a NUL or the token size, the stream
// moves on as NextToken moves it and the view comes back (empty where NextToken gives false);
// otherwise the stream stays where it was and nothing comes back.
std::optional<std::string_view> TokenInPlace(PPDStream& stream, const TokenDelimiters& delimiters);
// The next keyword token (up to a blank, a tab or a colon) as PPDX::NextToken takes it: a view
// of the stream's bytes where it stands in them, else of copied, which then holds it
// NUL-terminated. Empty when NextToken gives false or an empty token.
std::string_view NextKeyword(PPDStream& stream, char (&copied)[kLineSizeLimit]);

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
// The same as a view: of the line's own bytes where the token stands in them as the tokenizer
// would give it, else of token. The view lives as long as both.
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
bool IsUIOpener(std::string_view keyword);
// *CloseUI, *QnCloseUI, *CloseUIQuarn or *EndUI.
bool IsBlockCloser(std::string_view keyword);
bool StartsWith(std::string_view text, std::string_view prefix);
