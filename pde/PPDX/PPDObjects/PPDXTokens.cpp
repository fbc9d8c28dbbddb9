/*
 * Cuts PPD text into keywords, translations and blank-separated words, and recognises the keywords
 * that open and close UI blocks. The view-returning functions first try to point into the stream's
 * own bytes and copy through PPDX::NextToken only when that fails. Each reader moves the stream it
 * is given, so consecutive calls continue along the line.
 */
#include "PPDXTokens.h"

#include "ShortText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

std::string_view NextKeyword(PPDStream& stream, char (&copied)[kLineSizeLimit])
{
    std::string_view inPlace;
    if (TokenInPlace(stream, Delimiters::MainKeyword, inPlace))
        return inPlace;
    // A failed TokenInPlace leaves the stream where it was, so the copying tokenizer starts at the
    // same byte.
    std::size_t length = 0;
    if (!PPDX::NextToken(stream, copied, Delimiters::MainKeyword, /*trim=*/true, length))
        return std::string_view();
    return std::string_view(copied, length);
}

bool NextTokenOnLine(PPDStream& line, char (&token)[kLineSizeLimit],
                     const TokenDelimiters& delimiters)
{
    for (;;) {
        const bool read = PPDX::NextToken(line, token, delimiters, /*trim=*/true);
        // The token is tested before the result, so text delivered together with a false result
        // still counts. Empty tokens are passed over until the stream is at its end.
        if (token[0] != '\0')
            return true;
        if (!read && line.EndOfFile())
            return false;
    }
}

bool NextKeywordAndTranslation(PPDStream& line, char (&keyword)[kLineSizeLimit],
                               char (&translation)[kLineSizeLimit])
{
    // Looks ahead on a copy to see which separator comes first, leaving line at the keyword.
    // "Letter/US Letter:" stops at '/', so a translation is read; "Letter:" stops at ':', so it
    // stays empty.
    PPDStream scan(line);
    char ended = '\0';
    while (scan.GetChar(ended) && ended != '/' && ended != ':') {
    }
    translation[0] = '\0';
    if (!PPDX::NextToken(line, keyword, Delimiters::OptionKeyword, /*trim=*/true) ||
        keyword[0] == '\0')
        return false;
    if (ended == '/')
        PPDX::NextToken(line, translation, Delimiters::TranslationString, /*trim=*/true);
    return true;
}

bool NextBlankSeparated(PPDStream& line, char (&token)[kLineSizeLimit])
{
    line.SkipWhiteSpace();
    std::size_t length = 0;
    return PPDX::NextToken(line, token, Delimiters::Constraint, /*trim=*/true, length) &&
           length > 0;
}

bool NextBlankSeparated(PPDStream& line, char (&token)[kLineSizeLimit], std::string_view& view)
{
    // Runs of blanks must go first, since a blank ends a token and would yield an empty one, which
    // counts as no more words.
    line.SkipWhiteSpace();
    if (TokenInPlace(line, Delimiters::Constraint, view))
        return !view.empty();
    std::size_t length = 0;
    const bool read = PPDX::NextToken(line, token, Delimiters::Constraint, /*trim=*/true, length);
    view = std::string_view(token, length);
    return read && length > 0;
}

bool IsUIOpener(std::string_view keyword)
{
    return SameText(keyword, "*OpenUI") || SameText(keyword, "*QnOpenUI") ||
           SameText(keyword, "*BeginUI");
}

bool IsBlockCloser(std::string_view keyword)
{
    return SameText(keyword, "*CloseUI") || SameText(keyword, "*QnCloseUI") ||
           SameText(keyword, "*CloseUIQuarn") || SameText(keyword, "*EndUI");
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}
