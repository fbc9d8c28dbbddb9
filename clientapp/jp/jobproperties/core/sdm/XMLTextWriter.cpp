/*
 * Builds the document by appending to one string, while a stack of open elements tells what markup
 * is still owed. Open leaves its start tag unfinished so that Attribute can append to it; the
 * first child then supplies the '>', or Close the "/>". Attribute values go through an escaping
 * loop that reports dropped characters, which the writer remembers in a flag. Calls must nest,
 * with one Close for each Open.
 */
#include "XMLTextWriter.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

const wchar_t* Reference(wchar_t c, bool referenceBreaks)
{
    switch (c) {
    case L'&':
        return L"&amp;";
    case L'<':
        return L"&lt;";
    case L'>':
        return L"&gt;";
    case L'"':
        return L"&quot;";
    case L'\t':
        return referenceBreaks ? L"&#x9;" : nullptr;
    case L'\n':
        return referenceBreaks ? L"&#xA;" : nullptr;
    case L'\r':
        return referenceBreaks ? L"&#xD;" : nullptr;
    default:
        return nullptr;
    }
}

// Has to reject whatever Reference may replace or CanCarry may refuse, since runs of plain
// characters are copied without asking either.
bool IsPlain(wchar_t c)
{
    return c >= 0x20 && c < 0x7F && c != L'&' && c != L'<' && c != L'>' && c != L'"';
}

// Appends the value with markup escaped; a character XML cannot carry is left out. Returns
// whether every character was written.
bool AppendEscaped(CStdStr<wchar_t>& text, std::wstring_view value, bool referenceBreaks)
{
    bool isWhole = true;
    const wchar_t* at = value.data();
    const wchar_t* const end = at + value.size();
    while (at < end) {
        // For a<b, the run "a" is copied whole, '<' becomes "&lt;", and the next round starts at
        // b.
        const wchar_t* plainEnd = std::find_if_not(at, end, IsPlain);
        text.append(at, plainEnd);
        if (plainEnd == end)
            break;
        if (const wchar_t* reference = Reference(*plainEnd, referenceBreaks))
            text.append(reference);
        else if (XMLTextWriter::CanCarry(*plainEnd))
            text.push_back(*plainEnd);
        else
            isWhole = false;
        at = plainEnd + 1;
    }
    return isWhole;
}

} // namespace

XMLTextWriter::XMLTextWriter(bool referenceBreaksInValues)
    : m_text(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"),
      m_referenceBreaksInValues(referenceBreaksInValues)
{}

void XMLTextWriter::Open(std::wstring_view name)
{
    if (!m_open.empty()) {
        OpenElement& parent = m_open.back();
        if (!parent.hasChildren)
            m_text.push_back(L'>');
        parent.hasChildren = true;
        // The new element is not on the stack yet, so the size is its depth: a child of the root
        // gets 1, hence two blanks.
        BreakLine(m_open.size());
    }
    m_text.push_back(L'<');
    m_text.append(name);
    m_open.push_back({name});
}

void XMLTextWriter::Attribute(std::wstring_view name, std::wstring_view value)
{
    m_text.push_back(L' ');
    m_text.append(name);
    m_text.append(L"=\"");
    if (!AppendEscaped(m_text, value, m_referenceBreaksInValues))
        m_hasUnwritableCharacter = true;
    m_text.push_back(L'"');
}

void XMLTextWriter::Attribute(std::wstring_view name, int32_t value)
{
    Attribute(name, std::to_wstring(value));
}

void XMLTextWriter::Close()
{
    // A copy, because pop_back destroys the entry. Popping before BreakLine indents the end tag
    // like its start tag. The stack must not be empty here.
    const OpenElement element = m_open.back();
    m_open.pop_back();
    if (!element.hasChildren) {
        m_text.append(L"/>");
    } else {
        BreakLine(m_open.size());
        m_text.append(L"</");
        m_text.append(element.name);
        m_text.push_back(L'>');
    }
    if (m_open.empty())
        m_text.push_back(L'\n');
}

bool XMLTextWriter::CanCarry(wchar_t c)
{
    // Where wchar_t is signed and 32 bits wide, a negative value becomes a huge code and fails the
    // last test.
    const auto code = static_cast<uint32_t>(c);
    if (code < 0x20)
        return c == L'\t' || c == L'\n' || c == L'\r';
    if (code < 0xD800)
        return true;
    if (code < 0xE000)
        return false;
    if (code < 0x10000)
        return code < 0xFFFE;
    return code <= 0x10FFFF;
}

CStdStr<wchar_t> XMLTextWriter::Take()
{
    // The declaration is not put back, and the unwritable-character flag keeps its value.
    return std::exchange(m_text, CStdStr<wchar_t>());
}

void XMLTextWriter::BreakLine(std::size_t depth)
{
    m_text.push_back(L'\n');
    m_text.append(2 * depth, L' ');
}
