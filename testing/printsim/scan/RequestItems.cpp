/*
 * Writes the values of a request as plain strings, one item per call, in the order of the calls.
 * The adding methods return the object, so a handler can chain them in the order it wants the
 * tests to see. A null pointer becomes a marker text and arrays become one bracketed item, so the
 * number of items does not depend on what was sent.
 */
#include "printsim/scan/RequestItems.h"

#include <cstring>

namespace printsim::scan {

namespace {

// Keeps a null pointer apart from an empty text, which gives an empty item.
constexpr const char* Absent = "<absent>";

std::string TextItem(const char* text)
{
    return text != nullptr ? std::string(text) : std::string(Absent);
}

// The search for the NUL stops at N, so a field filled to its last byte is taken whole without
// reading past it.
template <std::size_t N> std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

} // namespace

RequestItems& RequestItems::Number(int32_t value)
{
    m_items.push_back(std::to_string(value));
    return *this;
}

RequestItems& RequestItems::Flag(bool value)
{
    m_items.emplace_back(value ? "true" : "false");
    return *this;
}

RequestItems& RequestItems::Text(const char* text)
{
    m_items.push_back(TextItem(text));
    return *this;
}

RequestItems& RequestItems::Bytes(const char* bytes, std::size_t size)
{
    // The size alone decides the length, so NUL bytes inside the data are kept.
    m_items.emplace_back(bytes, size);
    return *this;
}

RequestItems& RequestItems::Numbers(const int32_t* values, int32_t count)
{
    if (values == nullptr) {
        m_items.emplace_back(Absent);
        return *this;
    }
    // The values 4, 5 and 6 give "[4,5,6]"; a count of 0 with an array present gives "[]", which
    // differs from the marker for a null array.
    std::string text = "[";
    for (int32_t i = 0; i < count; ++i)
        text += (i != 0 ? "," : "") + std::to_string(values[i]);
    m_items.push_back(text + "]");
    return *this;
}

RequestItems& RequestItems::Texts(char* const* texts, int32_t count)
{
    if (texts == nullptr) {
        m_items.emplace_back(Absent);
        return *this;
    }
    std::string text = "[";
    for (int32_t i = 0; i < count; ++i)
        text += (i != 0 ? "," : "") + TextItem(texts[i]);
    m_items.push_back(text + "]");
    return *this;
}

RequestItems& RequestItems::Attributes(const ScanAttributes* attributes)
{
    if (attributes == nullptr) {
        m_items.emplace_back(Absent);
        return *this;
    }
    std::string text = "{";
    for (int32_t i = 0; i < attributes->count; ++i) {
        text += i != 0 ? "," : "";
        // Two pairs may read "{A=1,B=<absent>}". A null keys or values array makes that side of
        // each pair absent instead of being indexed.
        text += TextItem(attributes->keys != nullptr ? attributes->keys[i] : nullptr) + "=" +
                TextItem(attributes->values != nullptr ? attributes->values[i] : nullptr);
    }
    m_items.push_back(text + "}");
    return *this;
}

RequestItems& RequestItems::Rule(const MailboxSearchRule& rule)
{
    m_items.push_back(FieldText(rule.text1) + "|" + FieldText(rule.text2) + "|" +
                      FieldText(rule.text3) + "|" + FieldText(rule.text4) + "|" +
                      FieldText(rule.text5) + "|" + FieldText(rule.text6) + "|" +
                      FieldText(rule.text7));
    return *this;
}

} // namespace printsim::scan
