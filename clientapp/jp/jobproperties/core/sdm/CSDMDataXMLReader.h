#pragma once

#include "CStdString.h"

#include <string_view>

class CSDMData;
struct CPCData;
struct SDMDeviceData;
class XMLParser;
class XMLTag;

// Reads an "SDMData" document into a server-data set with the module's own parser, element by
// element by name and depth (the parent's name is not examined). A reader is bound to one set,
// which it does not own, for one text.
class CSDMDataXMLReader
{
public:
    explicit CSDMDataXMLReader(CSDMData* data) : m_data(data) {}

    // Clears the set (CSDMData::Clear) and fills it from `text`. Returns kSDMDocumentOk,
    // kSDMDocumentNoSet without a set, or kSDMDocumentParseError when the text is not a
    // complete document; the set is then left as it was.
    int ReadXML(const CStdStr<wchar_t>& text);
    // ReadXML on the text StrFmt::string2String decodes from UTF-8 `bytes`, without decoding
    // the whole text first (XMLParser's UTF-8 entry).
    int ReadXMLFromUtf8(std::string_view bytes);

private:
    int Fill(const XMLParser& parser, int parseResult);
    void ReadNodeInfo(const XMLTag& tag, int depth);
    void SaveXMLNode(const XMLTag& tag, int depth);
    void ReadConfiguration(const XMLTag& tag);
    void ReadDevice(const XMLTag& tag);
    void ReadMedium(const XMLTag& tag);
    void ReadMaster(const XMLTag& tag);
    void ReadColumnValue(const XMLTag& tag);
    void ReadMediumKeyValue(const XMLTag& tag);
    void ReadInstalledOption(const XMLTag& tag);
    void ReadDefault(const XMLTag& tag);
    void ReadKeyword(const XMLTag& tag);
    void ReadKeywordValue(const XMLTag& tag);
    SDMDeviceData* CurrentDevice() const;

    CSDMData* m_data;
    CPCData* m_currentMedium = nullptr; // the filed record the medium-level elements add to
    CStdStr<wchar_t> m_currentKeyword;
    int m_currentDevice = -1; // index of the device the device-level elements belong to
};
