#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstddef>
#include <string_view>
#include <vector>

// Helpers over settings lists, string lists and XML text. Keys and strings compare exactly and
// case-sensitively; every lookup takes the first match.
class StrUtl
{
public:
    StrUtl() = delete;

    // Index of the first pair whose key (with `byValue`: whose value) equals the text, or -1.
    static int FindKey(const std::vector<KeyValue>& list, const wchar_t* text, bool byValue);
    // Value of the first pair with the key; empty when there is none.
    static CStdStr<wchar_t> GetValue(const std::vector<KeyValue>& list, const wchar_t* key);
    // For each of `count` keys, the value of the first pair with it (null when there is none), in
    // one pass over the list however long it is.
    static void FindFirstValues(const std::vector<KeyValue>& list, const std::wstring_view* keys,
                                std::size_t count, const CStdStr<wchar_t>** values);
    // Index of the first string equal to the text, or -1.
    static int FindString(const std::vector<CStdStr<wchar_t>>& list, const wchar_t* text);

    // Appends every pair's key (with `values`: every value) to `strings`, in list order.
    static void GetStringArray(const std::vector<KeyValue>& list,
                               std::vector<CStdStr<wchar_t>>& strings, bool values);
    // Appends every string of `from` to `to`; with `skipPresent`, a string `to` already holds
    // (also one appended earlier in this call) is skipped.
    static void AppendKeys(const std::vector<CStdStr<wchar_t>>& from,
                           std::vector<CStdStr<wchar_t>>& to, bool skipPresent);

    // The keyword form of a key: the key with a leading '*' (the key itself when it has one).
    static CStdStr<wchar_t> WithStar(const std::wstring& key);
    // Copy without leading and trailing blanks (U+0020 only).
    static CStdStr<wchar_t> RemoveSpace(const CStdStr<wchar_t>& text);
    // Copy with the five predefined XML entities decoded in one pass; character references stay.
    static CStdStr<wchar_t> ConvertFromXML(const CStdStr<wchar_t>& text);
};
