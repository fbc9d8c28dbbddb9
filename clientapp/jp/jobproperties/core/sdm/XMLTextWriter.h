#pragma once

#include "CStdString.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Writes an XML document of elements and attributes as wide text, in the layout the toolkit's
// XML document saves: the UTF-8 declaration on its own line, each child element on a line of
// its own indented by two blanks per level, an element without children as "<name .../>", and
// a line break after the root. Attribute values are escaped with the references the module's
// reader decodes ("&amp;" "&lt;" "&gt;" "&quot;"); tabs and line breaks stay as they are (or, when
// asked, become "&#x9;" "&#xA;" "&#xD;" as the toolkit writes them, so that a reader that
// normalises whitespace in attribute values keeps them). Every other character XML 1.0 allows is
// written as it is; one it forbids (see CanCarry) is left out, and the writer says so, so that a
// caller can refuse the document rather than hand on a changed value. Names are written as given.
// One writer builds one document on one thread.
class XMLTextWriter
{
public:
    explicit XMLTextWriter(bool referenceBreaksInValues = false);

    // Starts an element inside the open one (the first starts the root).
    void Open(std::wstring_view name);
    // Adds an attribute to the element just opened, before any child of it.
    void Attribute(std::wstring_view name, std::wstring_view value);
    void Attribute(std::wstring_view name, int32_t value);
    // Ends the innermost open element.
    void Close();

    // Whether a value written so far held a character XML 1.0 forbids, which the document lacks.
    [[nodiscard]] bool HasUnwritableCharacter() const { return m_hasUnwritableCharacter; }

    // The document, once the root is closed; the writer is empty afterwards.
    CStdStr<wchar_t> Take();

    // Whether an XML 1.0 document can hold the character: tab, line feed, carriage return, and
    // U+0020 to U+10FFFF apart from the surrogates, U+FFFE and U+FFFF.
    static bool CanCarry(wchar_t c);

private:
    struct OpenElement
    {
        std::wstring_view name; // the caller's text, alive until the element is closed
        bool hasChildren = false;
    };

    void BreakLine(std::size_t depth);

    CStdStr<wchar_t> m_text;
    bool m_referenceBreaksInValues;
    bool m_hasUnwritableCharacter = false;
    std::vector<OpenElement> m_open;
};
