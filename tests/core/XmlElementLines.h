/*
 * Flattens XML into lists of lines so that two readings of one text can be compared element by
 * element. ExpatElements builds its list from expat's start-tag events, CollectElements from a
 * finished XMLTag tree. Both write the name, then the attributes as " name=value", so <a
 * x="1"><b/></a> gives "a x=1" and "b".
 */
#pragma once

#include "StrFmt.h"
#include "XMLTag.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// One line per element in document order: its name and its attributes as written, as expat and
// the module's parser read the same bytes.
using ElementLines = std::vector<std::wstring>;

namespace element_lines_detail {

struct ExpatReading
{
    XML_Parser parser;
    ElementLines lines;
};

inline void OnExpatStart(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto& reading = *static_cast<ExpatReading*>(userData);
    std::string line = name;
    // The count covers names and values together, two for each attribute, hence the step of 2.
    const int specified = XML_GetSpecifiedAttributeCount(reading.parser); // no DTD defaults
    for (int i = 0; i < specified; i += 2)
        line += std::string(" ") + attributes[i] + "=" + attributes[i + 1];
    reading.lines.push_back(StrFmt::string2String(line));
}

} // namespace element_lines_detail

inline ElementLines ExpatElements(const std::string& bytes)
{
    element_lines_detail::ExpatReading reading{XML_ParserCreate(nullptr), {}};
    XML_SetUserData(reading.parser, &reading);
    XML_SetStartElementHandler(reading.parser, element_lines_detail::OnExpatStart);
    const auto status = XML_Parse(reading.parser, bytes.data(), static_cast<int>(bytes.size()), 1);
    // Does not return on failure, so the parser is still freed.
    EXPECT_EQ(status, XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(reading.parser));
    XML_ParserFree(reading.parser);
    return reading.lines;
}

inline void CollectElements(const XMLTag& tag, ElementLines& lines)
{
    std::wstring line(tag.Name());
    for (const XMLAttribute& attribute : tag.Attributes())
        line.append(L" ").append(attribute.Name()).append(L"=").append(attribute.Value());
    lines.push_back(line);
    // Adding the parent before its children gives the order of start tags, which is expat's order.
    for (const XMLTag* child = tag.Child(); child != nullptr; child = child->Sibling())
        CollectElements(*child, lines);
}
