/*
 * Searches lists of key/value pairs and of strings by linear scan, and trims, prefixes and decodes
 * single strings. Where a key occurs more than once, the first occurrence answers. GetValue rests
 * on FindKey, while FindFirstValues resolves several keys in one pass and hands out pointers into
 * the caller's list, so they hold only while that list lives unchanged.
 */
#include "StrUtl.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

struct Entity
{
    std::wstring_view name; // what follows the '&', with its ';'
    wchar_t character;
};

// In the order they are tried.
constexpr Entity PredefinedEntities[] = {
    {L"quot;", L'"'}, {L"apos;", L'\''}, {L"lt;", L'<'}, {L"gt;", L'>'}, {L"amp;", L'&'},
};

bool Contains(const std::vector<CStdStr<wchar_t>>& list, const std::wstring& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

int StrUtl::FindKey(const std::vector<KeyValue>& list, const wchar_t* text, bool byValue)
{
    // The view measures up to the terminating NUL, so `text` must not be null.
    const std::wstring_view wanted(text); // measured once, not once a pair
    const auto found = std::find_if(list.begin(), list.end(), [&](const KeyValue& pair) {
        return std::wstring_view(byValue ? pair.value : pair.key) == wanted;
    });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

CStdStr<wchar_t> StrUtl::GetValue(const std::vector<KeyValue>& list, const wchar_t* key)
{
    const int index = FindKey(list, key, /*byValue=*/false);
    // A missing key and a key with an empty value both come back as an empty string; FindKey tells
    // them apart.
    return index < 0 ? CStdStr<wchar_t>() : list[static_cast<std::size_t>(index)].value;
}

void StrUtl::FindFirstValues(const std::vector<KeyValue>& list, const std::wstring_view* keys,
                             std::size_t count, const CStdStr<wchar_t>** values)
{
    // A key of a length none of the keys has is passed over without a character compared (the
    // lengths from 63 on share a bit).
    uint64_t lengths = 0;
    const auto lengthBit = [](std::size_t length) {
        return uint64_t{1} << std::min<std::size_t>(length, 63);
    };
    for (std::size_t key = 0; key < count; ++key) {
        values[key] = nullptr;
        lengths |= lengthBit(keys[key].size());
    }
    // Lets the scan stop once every key has its value; one absent key keeps it above zero and the
    // whole list is read.
    std::size_t missing = count;
    for (const KeyValue& pair : list) {
        if (missing == 0)
            return;
        if ((lengths & lengthBit(pair.key.size())) == 0)
            continue;
        for (std::size_t key = 0; key < count; ++key) {
            // The null test keeps the first value of a key that the list repeats. A pair fills one
            // slot at most, so the keys are expected to be distinct.
            if (values[key] == nullptr && std::wstring_view(pair.key) == keys[key]) {
                values[key] = &pair.value;
                --missing;
                break;
            }
        }
    }
}

int StrUtl::FindString(const std::vector<CStdStr<wchar_t>>& list, const wchar_t* text)
{
    const std::wstring_view wanted(text);
    const auto found = std::find_if(list.begin(), list.end(), [wanted](const auto& string) {
        return std::wstring_view(string) == wanted;
    });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void StrUtl::GetStringArray(const std::vector<KeyValue>& list,
                            std::vector<CStdStr<wchar_t>>& strings, bool values)
{
    strings.reserve(strings.size() + list.size());
    for (const KeyValue& pair : list)
        strings.push_back(values ? pair.value : pair.key);
}

void StrUtl::AppendKeys(const std::vector<CStdStr<wchar_t>>& from,
                        std::vector<CStdStr<wchar_t>>& to, bool skipPresent)
{
    // Contains looks at `to` as it grows, so with `skipPresent` repeats within `from` are dropped
    // as well: {a, a} adds one a. The two lists must be different objects, because push_back may
    // move the elements being iterated.
    for (const CStdStr<wchar_t>& text : from) {
        if (!skipPresent || !Contains(to, text))
            to.push_back(text);
    }
}

CStdStr<wchar_t> StrUtl::WithStar(const std::wstring& key)
{
    return CStdStr<wchar_t>(!key.empty() && key[0] == L'*' ? key : L"*" + key);
}

CStdStr<wchar_t> StrUtl::RemoveSpace(const CStdStr<wchar_t>& text)
{
    const auto first = text.find_first_not_of(L' ');
    if (first == CStdStr<wchar_t>::npos)
        return CStdStr<wchar_t>();
    const auto last = text.find_last_not_of(L' ');
    // For two spaces, "ab" and one space, first is 2 and last is 3, which gives length 2. Tabs and
    // inner spaces stay.
    return text.substr(first, last - first + 1);
}

CStdStr<wchar_t> StrUtl::ConvertFromXML(const CStdStr<wchar_t>& text)
{
    const std::wstring_view source(text.c_str()); // an embedded NUL ends the text
    CStdStr<wchar_t> decoded;
    decoded.reserve(source.size());
    for (std::size_t at = 0; at < source.size(); ++at) {
        // Stored first and overwritten on a match, so an '&' that starts no known entity stays as
        // it is.
        decoded.push_back(source[at]);
        if (source[at] != L'&')
            continue;
        const std::wstring_view rest = source.substr(at + 1);
        for (const Entity& entity : PredefinedEntities) {
            if (rest.substr(0, entity.name.size()) == entity.name) {
                decoded.back() = entity.character;
                // Moves onto the ';', and the loop's increment steps past it. Decoded output is
                // not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
                at += entity.name.size();
                break;
            }
        }
    }
    return decoded;
}
