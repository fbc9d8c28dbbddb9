#pragma once

#include "PropertyList.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The print settings of one print dialog: a dictionary of typed values (the property-list
// types: strings, integers, reals, booleans, data, dates, arrays and dictionaries) under text
// keys, standing in for the printing system's print-settings object. Copies are deep. Not
// thread-safe.
class PrintSettings
{
public:
    // Keys of the two settings the printing system gives calls of their own.
    static constexpr char CopiesKey[] = "com.apple.print.PrintSettings.PMCopies";
    static constexpr char JobNameKey[] = "com.apple.print.JobInfo.PMJobName";

    PrintSettings();
    PrintSettings(const PrintSettings& other);
    PrintSettings& operator=(const PrintSettings& other);
    PrintSettings(PrintSettings&&) noexcept = default;
    PrintSettings& operator=(PrintSettings&&) noexcept = default;

    // Settings from an XML property list whose root is a dictionary; nothing for other text.
    static std::optional<PrintSettings> FromXml(std::string_view xml);
    // The settings as an XML property list.
    std::string ToXml() const;

    // The value under the key, owned by the settings; null when there is none.
    plist_t Value(const std::string& key) const;
    // Replaces the value under the key; the settings take the node (null removes the key).
    void SetValue(const std::string& key, plist_t value);
    void Remove(const std::string& key) { SetValue(key, nullptr); }

    // Typed reads: nothing when the key is absent or holds another type. A number reads an
    // integer, or a real cut toward zero.
    std::optional<std::string> String(const std::string& key) const;
    std::optional<int64_t> Number(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInteger(const std::string& key, int64_t value);

    // A deep copy of the whole dictionary.
    PropertyList CopyDictionary() const;
    // Calls visit(key, value) for every entry in the dictionary's order; the values stay the
    // settings' and must not be changed meanwhile.
    void ForEach(const std::function<void(const std::string&, plist_t)>& visit) const;

    // The copy count (1 when unset or below 1) and the job name ("" when unset).
    uint32_t Copies() const;
    void SetCopies(uint32_t copies) { SetInteger(CopiesKey, copies); }
    std::string JobName() const { return String(JobNameKey).value_or(""); }
    void SetJobName(const std::string& name) { SetString(JobNameKey, name); }

private:
    explicit PrintSettings(PropertyList dictionary) : m_dictionary(std::move(dictionary)) {}

    PropertyList m_dictionary;
};
