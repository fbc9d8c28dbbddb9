#pragma once

#include "XMLContent.h"

#include <string>
#include <string_view>

// A comment as a content node, its text framed as "<!--", the text, "-->". The parser drops
// comments, so no parsed tree holds one. The node keeps its framed text itself and is therefore
// neither copied nor moved.
class XMLComment : public XMLContent
{
public:
    XMLComment() : XMLContent(std::wstring_view()) {}
    XMLComment(const XMLComment&) = delete;
    XMLComment& operator=(const XMLComment&) = delete;

    using XMLContent::Value;
    // Replaces the text by `text` framed.
    void Value(std::wstring_view text);

private:
    std::wstring m_framed;
};
