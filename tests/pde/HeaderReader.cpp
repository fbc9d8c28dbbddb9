/*
 * Accepts a file only when it starts with *PPD-Adobe and the quoted version 4.3, then hands the
 * first token of each further non-blank line to the base's keyword parser and collects the outcome
 * in m_errors.
 */
#include "HeaderReader.h"

#include "PPDFileStream.h"
#include "PPDXErrors.h"
#include "PPDXResultCodes.h"

#include <cstring>

void HeaderReader::Parse()
{
    PPDFileStream stream(GetFile());
    if (stream.Bad()) {
        m_errors->Add(std::make_unique<PPDXErrorObj>(PPDErr_FileError, /*fatal=*/true));
        return;
    }
    SetCurrentStream(&stream);
    char token[kLineSizeLimit];
    char version[kLineSizeLimit];
    // The tests run left to right on one stream, so version is compared only after GetQuotedString
    // has filled it.
    if (!NextToken(stream, token, kMainKeywordDelimiters, /*trim=*/true) ||
        std::strcmp(token, "*PPD-Adobe") != 0 ||
        GetQuotedString(stream, version, sizeof version) == 0 || std::strcmp(version, "4.3") != 0) {
        m_errors->Add(std::make_unique<PPDXErrorObj>(PPDErr_NotPPDFile, /*fatal=*/true));
        SetCurrentStream(nullptr);
        return;
    }
    m_validPPD = true;
    char line[kLineSizeLimit];
    while (stream.GetLine(line)) {
        PPDStream lineStream(line, std::strlen(line));
        if (!NextToken(lineStream, token, kMainKeywordDelimiters, /*trim=*/true) || token[0] == '\0')
            continue;
        m_errors->Add(ParsePSKeywords(lineStream, token));
    }
    // The stream is a local of this method, so the pointer must be cleared on each way out.
    SetCurrentStream(nullptr);
}
