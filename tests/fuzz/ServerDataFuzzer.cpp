// libFuzzer target: the XML parser and the server-data reader. The input is read as UTF-8 (and,
// when it is not, byte for byte as Latin-1) by the parser alone and as a server-data document;
// the parser's UTF-8 entry reads the bytes themselves and must agree with the wide entry on
// well-formed UTF-8, and the wide entry on the whole text (which may hold NULs) must agree with
// the one on the C string.
// A document that reads is written; the first writing may drop what XML cannot carry (which can
// move a keyword block, as keywords are kept sorted), but from then on a document this writer
// wrote must read back and write as itself. A crash, leak, overflow, hang or broken round trip
// is a finding.
#include "FuzzInputText.h"

#include "CSDMData.h"
#include "CSDMDataXMLReader.h"
#include "CSDMDataXMLWriter.h"
#include "SDMDataSections.h"
#include "SDMDocumentResults.h"
#include "StrFmt.h"
#include "XMLParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

CStdStr<wchar_t> Written(const CSDMData& data)
{
    CStdStr<wchar_t> text;
    if (CSDMDataXMLWriter(&data).WriteXMLChanges(text, kSDMFullDocument, kSDMAllDevices) !=
        kSDMDocumentOk)
        std::abort();
    return text;
}

CSDMData ReadBack(const CStdStr<wchar_t>& document)
{
    CSDMData data;
    if (CSDMDataXMLReader(&data).ReadXML(document) != kSDMDocumentOk)
        std::abort();
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const CStdStr<wchar_t> text = WideText(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool decodeEntities : {false, true}) {
        XMLParser parser;
        const int result = parser.Translate(text.c_str(), decodeEntities);
        XMLParser utf8Parser;
        if (utf8Parser.Translate(bytes, decodeEntities) != result && StrFmt::IsUtf8(bytes))
            std::abort();
        XMLParser viewParser;
        if (viewParser.Translate(std::wstring_view(text), decodeEntities) != result)
            std::abort();
    }
    CSDMData first;
    if (CSDMDataXMLReader(&first).ReadXML(text) != kSDMDocumentOk)
        return 0;
    const CStdStr<wchar_t> written = Written(ReadBack(Written(first)));
    if (Written(ReadBack(written)) != written)
        std::abort();
    return 0;
}
