#include "PPDXTokens.h"

#include <algorithm>
#include <cstring>
#include <string_view>

std::optional<std::string_view> TokenInPlace(PPDStream& stream, const TokenDelimiters& delimiters)
{
    constexpr std::size_t capacity = kLineSizeLimit - 1;
    const char* const from = stream.Position();
    const std::size_t available = static_cast<std::size_t>(stream.End() - from);
    const std::size_t limit = std::min(available, capacity);
    std::size_t length = 0;
    while (length < limit && !delimiters.Stops(from[length]))
        ++length;
    if (length == available && length < capacity) {
        stream.Advance(stream.End(), /*ranOut=*/true);
        return std::string_view(from, length);
    }
    if (length < limit && delimiters.Contains(from[length])) {
        stream.Advance(from + length + 1, /*ranOut=*/false);
        return std::string_view(from, length);
    }
    return std::nullopt;
}

std::string_view NextKeyword(PPDStream& stream, char (&copied)[kLineSizeLimit])
{
    if (const std::optional<std::string_view> inPlace =
            TokenInPlace(stream, Delimiters::MainKeyword))
        return *inPlace;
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
        if (token[0] != '\0')
            return true;
        if (!read && line.EndOfFile())
            return false;
    }
}

bool NextKeywordAndTranslation(PPDStream& line, char (&keyword)[kLineSizeLimit],
                               char (&translation)[kLineSizeLimit])
{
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
    line.SkipWhiteSpace();
    if (const std::optional<std::string_view> inPlace =
            TokenInPlace(line, Delimiters::Constraint)) {
        view = *inPlace;
        return !view.empty();
    }
    std::size_t length = 0;
    const bool read = PPDX::NextToken(line, token, Delimiters::Constraint, /*trim=*/true, length);
    view = std::string_view(token, length);
    return read && length > 0;
}

bool IsUIOpener(std::string_view keyword)
{
    return keyword == "*OpenUI" || keyword == "*QnOpenUI" || keyword == "*BeginUI";
}

bool IsBlockCloser(std::string_view keyword)
{
    return keyword == "*CloseUI" || keyword == "*QnCloseUI" || keyword == "*CloseUIQuarn" ||
           keyword == "*EndUI";
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}
