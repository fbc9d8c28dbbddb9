#pragma once

#include "ByteWords.h"
#include "PPDStream.h"
#include "PPDX.h"
#include "TokenDelimiters.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Token helpers of the PPD parser, over PPDX::NextToken.

// Where a token from text stops: at the first of limit bytes that the delimiter set stops at,
// else at limit.
inline std::size_t StopAt(const char* text, std::size_t limit, const TokenDelimiters& delimiters)
{
    std::size_t at = 0;
    if (ByteWords::Scans && delimiters.Screens()) {
        for (; at + ByteWords::Size <= limit; at += ByteWords::Size) {
            if (const uint64_t candidates = delimiters.Candidates(ByteWords::Load(text + at))) {
                at += ByteWords::FirstFlagged(candidates);
                break;
            }
        }
    }
    while (at < limit && !delimiters.Stops(text[at]))
        ++at;
    return at;
}

// PPDX::NextToken's token as a view of the stream's own bytes, for a delimiter set that holds
// the blank and the tab, so that trimming has nothing to take. When the token ends at a
// delimiter or at the end of the bytes, before a line end, a NUL or the token size, the stream
// moves on as NextToken moves it, the view goes to token (empty where NextToken gives false)
// and the result is true; otherwise the stream stays where it was and the result is false.
inline bool TokenInPlace(PPDStream& stream, const TokenDelimiters& delimiters,
                         std::string_view& token)
{
    constexpr std::size_t capacity = kLineSizeLimit - 1;
    const char* const from = stream.Position();
    const std::size_t available = static_cast<std::size_t>(stream.End() - from);
    const std::size_t limit = std::min(available, capacity);
    const std::size_t length = StopAt(from, limit, delimiters);
    const bool ranOut = length == available && length < capacity;
    if (!ranOut && !(length < limit && delimiters.Contains(from[length])))
        return false;
    stream.Advance(ranOut ? from + length : from + length + 1, ranOut);
    token = std::string_view(from, length);
    return true;
}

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
