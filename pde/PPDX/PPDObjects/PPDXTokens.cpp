#include "PPDXTokens.h"

#include <cstring>

bool NextTokenOnLine(PPDStream& line, char (&token)[kLineSizeLimit], const char* delimiters)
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
    if (!PPDX::NextToken(line, keyword, kOptionKeywordDelimiters, /*trim=*/true) ||
        keyword[0] == '\0')
        return false;
    if (ended == '/')
        PPDX::NextToken(line, translation, kTranslationStringDelimiters, /*trim=*/true);
    return true;
}

bool NextBlankSeparated(PPDStream& line, char (&token)[kLineSizeLimit])
{
    line.SkipWhiteSpace();
    return PPDX::NextToken(line, token, kConstraintDelimiters, /*trim=*/true) && token[0] != '\0';
}

bool IsUIOpener(const char* keyword)
{
    return std::strcmp(keyword, "*OpenUI") == 0 || std::strcmp(keyword, "*QnOpenUI") == 0 ||
           std::strcmp(keyword, "*BeginUI") == 0;
}

bool IsBlockCloser(const char* keyword)
{
    return std::strcmp(keyword, "*CloseUI") == 0 || std::strcmp(keyword, "*QnCloseUI") == 0 ||
           std::strcmp(keyword, "*CloseUIQuarn") == 0 || std::strcmp(keyword, "*EndUI") == 0;
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
