#pragma once

class wxXmlNode;

// Receives the element a search found (or null) from CXmlFile::ReadConfig.
class CXmlFileVisitor
{
public:
    virtual ~CXmlFileVisitor() = default;
    virtual void Visit(wxXmlNode* node) = 0;
};
