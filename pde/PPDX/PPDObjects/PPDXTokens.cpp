#include "PPDXTokens.h"

#include <cstring>
#include <string_view>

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
    std::string_view view;
    return NextBlankSeparated(line, token, view);
}

bool NextBlankSeparated(PPDStream& line, char (&token)[kLineSizeLimit], std::string_view& view)
{
    line.SkipWhiteSpace();
    std::size_t length = 0;
    const bool read = PPDX::NextToken(line, token, Delimiters::Constraint, /*trim=*/true, length);
    view = std::string_view(token, length);
    return read && length > 0;
}

bool IsUIOpener(const char* keyword)
{
    const std::string_view name(keyword);
    return name == "*OpenUI" || name == "*QnOpenUI" || name == "*BeginUI";
}

bool IsBlockCloser(const char* keyword)
{
    const std::string_view name(keyword);
    return name == "*CloseUI" || name == "*QnCloseUI" || name == "*CloseUIQuarn" ||
           name == "*EndUI";
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
