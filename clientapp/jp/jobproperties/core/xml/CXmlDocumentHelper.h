#pragma once

#include "CStdString.h"

#include <memory>

class wxXmlDocument;

class CXmlDocumentHelper
{
public:
    // A document loaded from the file in the given encoding; null when the file does not exist
    // or does not load (then after logging "Cannot load Strings from file '%s'.").
    static std::unique_ptr<wxXmlDocument> Load(const CStdStr<wchar_t>& path,
                                               const CStdStr<wchar_t>& encoding);
};
