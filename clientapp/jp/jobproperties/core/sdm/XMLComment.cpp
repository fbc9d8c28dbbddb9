/*
 * Builds a comment's framed text in the node's own string.
 */
#include "XMLComment.h"

void XMLComment::Value(std::wstring_view text)
{
    m_framed.assign(L"<!--").append(text).append(L"-->");
    // The base holds just a view, so it is set anew after each change to m_framed, whose buffer
    // may have moved.
    XMLContent::operator=(XMLContent(m_framed));
}
