/*
 * Keeps print settings in a libplist dictionary and converts them to and from XML. Typed reads
 * start from Value and typed writes end in SetValue, so a key's presence and the ownership of its
 * node are handled in one place. Copies duplicate the whole node tree, so two settings objects
 * never share nodes.
 */
#include "PrintSettings.h"

#include <cstdlib>

namespace {

PropertyList Copy(const PropertyList& dictionary)
{
    return PropertyList(plist_copy(static_cast<plist_t>(dictionary.get())));
}

} // namespace

PrintSettings::PrintSettings() : m_dictionary(plist_new_dict()) {}

PrintSettings::PrintSettings(const PrintSettings& other) : m_dictionary(Copy(other.m_dictionary)) {}

PrintSettings& PrintSettings::operator=(const PrintSettings& other)
{
    if (this != &other)
        m_dictionary = Copy(other.m_dictionary);
    return *this;
}

std::optional<PrintSettings> PrintSettings::FromXml(std::string_view xml)
{
    // plist_from_xml takes a 32-bit length, so a longer text would be cut by the cast.
    if (xml.empty() || xml.size() > UINT32_MAX)
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    // The wrapper takes the root before the type check, so the early return need not free it. A
    // failed parse leaves the root null, which has no dictionary type and is rejected too.
    PropertyList owned(root);
    if (plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;
    return PrintSettings(std::move(owned));
}

std::string PrintSettings::ToXml() const
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(m_dictionary.get()), &xml, &length);
    // The text is copied before libplist's buffer is freed; a null buffer gives an empty string.
    std::string text(xml != nullptr ? xml : "", xml != nullptr ? length : 0);
    plist_to_xml_free(xml);
    return text;
}

plist_t PrintSettings::Value(const std::string& key) const
{
    return plist_dict_get_item(static_cast<plist_t>(m_dictionary.get()), key.c_str());
}

void PrintSettings::SetValue(const std::string& key, plist_t value)
{
    plist_t dictionary = static_cast<plist_t>(m_dictionary.get());
    if (value == nullptr) {
        if (Value(key) != nullptr)
            plist_dict_remove_item(dictionary, key.c_str());
        return;
    }
    // The dictionary takes over the node and frees the one it replaces, so a pointer got earlier
    // from Value for this key is dead afterwards.
    plist_dict_set_item(dictionary, key.c_str(), value);
}

std::optional<std::string> PrintSettings::String(const std::string& key) const
{
    return PropertyListString(Value(key));
}

std::optional<int64_t> PrintSettings::Number(const std::string& key) const
{
    plist_t value = Value(key);
    // An absent key gives a null node, which falls to the default case.
    switch (plist_get_node_type(value)) {
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(value, &number);
        // Undoes the cast in SetInteger: -1 is stored as 2^64-1 and reads back as -1.
        return static_cast<int64_t>(number);
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(value, &number);
        // Converting a double outside the int64_t range is undefined. The negated test also
        // rejects NaN, for which both comparisons are false.
        if (!(number > -9.2e18 && number < 9.2e18))
            return std::nullopt;
        return static_cast<int64_t>(number);
    }
    default:
        return std::nullopt;
    }
}

void PrintSettings::SetString(const std::string& key, const std::string& value)
{
    SetValue(key, plist_new_string(value.c_str()));
}

void PrintSettings::SetInteger(const std::string& key, int64_t value)
{
    SetValue(key, plist_new_uint(static_cast<uint64_t>(value)));
}

PropertyList PrintSettings::CopyDictionary() const
{
    return Copy(m_dictionary);
}

uint32_t PrintSettings::Copies() const
{
    const std::optional<int64_t> copies = Number(CopiesKey);
    if (!copies || *copies < 1)
        return 1;
    // Clamps instead of wrapping: 5000000000 gives 4294967295.
    return *copies > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(*copies);
}

void PrintSettings::ForEach(const std::function<void(const std::string&, plist_t)>& visit) const
{
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(m_dictionary.get(), &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(m_dictionary.get(), iterator, &key, &value);
        if (key == nullptr)
            break;
        // libplist allocates the key for the caller, so it is copied and freed before visit runs.
        const std::string name(key);
        std::free(key);
        visit(name, value);
    }
    std::free(iterator);
}
