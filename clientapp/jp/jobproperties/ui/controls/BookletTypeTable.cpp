/*
 * Translates between booklet option keys, type and binding names, and the numbered cells of a
 * type-by-binding grid. The static functions read a key against the fixed terms alone, while the
 * member functions use a table that Init fills with what the printer offers. Init has to run
 * before the member lookups by name can find a type. Types and bindings keep fixed positions in
 * that table, because a cell number is BindingCount times the type plus the binding.
 */
#include "BookletTypeTable.h"

#include <algorithm>

namespace {

// One word of the vocabulary: key is the fragment searched for inside an option key, name is the
// text that stands for it in the table and in comparisons.
struct Term
{
    const wchar_t* key;
    const wchar_t* name;
};

// In the order GetType tries them and the cells number them.
constexpr Term TypeTerms[BookletTypeTable::TypeCount] = {
    {L"TwoUp", L"Saddle"},
    {L"NestSaddle", L"Nested Saddle"},
    {L"Perfect", L"Perfect"},
    {L"WrapCoverBook", L"Perfect With Cover"},
};
constexpr Term BindingTerms[BookletTypeTable::BindingCount] = {
    {L"Left", L"Left Binding"},
    {L"Top", L"Top Binding"},
    {L"Right", L"Right Binding"},
};
constexpr int SaddleType = 0;
constexpr int NestedSaddleType = 1;
constexpr int PerfectType = 2;
constexpr int WrapCoverType = 3;
constexpr int LeftBinding = 0;
constexpr int TopBinding = 1;
constexpr int RightBinding = 2;

constexpr int FinishedPictures = 31; // 31 + cell, perfect with cover excluded
constexpr int CoverPictures = 52;    // saddles 52 to 54, perfect 55 to 57

bool Contains(const CStdStr<wchar_t>& text, const std::wstring& part)
{
    // An empty part is refused because find() reports it in every text. Init empties the keys of
    // bindings not offered, and those would otherwise match any option key.
    return !part.empty() && text.find(part) != CStdStr<wchar_t>::npos;
}

KeyValue Pair(const Term& term)
{
    return KeyValue(term.key, term.name);
}

// The binding a key's last letter stands for: 'T' top, 'R' right, else left.
int BindingOfLastLetter(const CStdStr<wchar_t>& optionKey)
{
    // Must come first, as back() on an empty string is undefined.
    if (optionKey.empty())
        return LeftBinding;
    // Case matters: "Perfect" ends in a small t and so counts as left binding.
    if (optionKey.back() == L'T')
        return TopBinding;
    if (optionKey.back() == L'R')
        return RightBinding;
    return LeftBinding;
}

bool HasName(const std::vector<KeyValue>& table, const CStdStr<wchar_t>& name)
{
    return std::any_of(table.begin(), table.end(),
                       [&name](const KeyValue& entry) { return entry.value == name; });
}

// The entry with the key gets the name, unless some entry already carries that name.
void NameOnce(std::vector<KeyValue>& table, const KeyValue& offered)
{
    if (HasName(table, offered.value))
        return;
    for (KeyValue& entry : table) {
        if (entry.key == offered.key) {
            entry.value = offered.value;
            return;
        }
    }
}

} // namespace

// --- The vocabulary ---

void BookletTypeTable::GetType(const CStdStr<wchar_t>& optionKey, KeyValue& type)
{
    for (const Term& term : TypeTerms) {
        if (Contains(optionKey, term.key)) {
            type = Pair(term);
            return;
        }
    }
}

void BookletTypeTable::GetBinding(const CStdStr<wchar_t>& optionKey, KeyValue& binding)
{
    // Whole words go before the last letter: "PerfectTop" matches "Top", while "NestSaddleT" has
    // no such word and is settled by its final T. Left is the fallback and needs no search.
    if (Contains(optionKey, BindingTerms[TopBinding].key))
        binding = Pair(BindingTerms[TopBinding]);
    else if (Contains(optionKey, BindingTerms[RightBinding].key))
        binding = Pair(BindingTerms[RightBinding]);
    else
        binding = Pair(BindingTerms[BindingOfLastLetter(optionKey)]);
}

void BookletTypeTable::GetTypeBinding(const CStdStr<wchar_t>& optionKey, bool& perfect,
                                      bool& topBinding)
{
    // A key without a known type leaves the pair empty, which gives perfect as false.
    KeyValue type;
    GetType(optionKey, type);
    KeyValue binding;
    GetBinding(optionKey, binding);
    perfect = type.value == L"Perfect" || type.value == L"Perfect With Cover";
    topBinding = binding.value == L"Top Binding";
}

bool BookletTypeTable::IsSaddleType(const CStdStr<wchar_t>& optionKey)
{
    // Goes by the fixed terms, so the answer does not depend on the printer's offer. Nested saddle
    // does not count.
    KeyValue type;
    GetType(optionKey, type);
    return type.value == TypeTerms[SaddleType].name;
}

// --- The printer's offer ---

BookletTypeTable::BookletTypeTable()
{
    // Enters every key in term order with no name yet. An empty name later means that the printer
    // does not offer the entry.
    for (const Term& term : TypeTerms)
        m_types.emplace_back(term.key);
    for (const Term& term : BindingTerms)
        m_bindings.emplace_back(term.key);
}

void BookletTypeTable::Init(const std::vector<CStdStr<wchar_t>>& optionKeys)
{
    *this = BookletTypeTable();
    for (const CStdStr<wchar_t>& optionKey : optionKeys) {
        KeyValue type;
        GetType(optionKey, type);
        if (type.key.empty())
            continue; // "False", "Speed", "Double"
        NameOnce(m_types, type);
        KeyValue binding;
        GetBinding(optionKey, binding);
        NameOnce(m_bindings, binding);
    }
    // Done only after the loop, since NameOnce finds its entry by the key. An emptied key matches
    // nothing in Contains and adds nothing in GetOptionKeyFromUI, yet the entry keeps its place in
    // the table.
    for (KeyValue& binding : m_bindings) {
        if (binding.value.empty())
            binding.key.clear();
    }
}

CStdStr<wchar_t> BookletTypeTable::GetTypeFromOptionKey(const CStdStr<wchar_t>& optionKey) const
{
    for (const KeyValue& type : m_types) {
        // A type that is known but not offered returns its empty name, so the type tests built on
        // this are false for it.
        if (Contains(optionKey, type.key))
            return type.value;
    }
    return {};
}

CStdStr<wchar_t> BookletTypeTable::GetBindingFromOptionKey(const CStdStr<wchar_t>& optionKey,
                                                           bool wantKey) const
{
    for (const KeyValue& binding : m_bindings) {
        if (Contains(optionKey, binding.key))
            return wantKey ? binding.key : binding.value;
    }
    // Falls back on the fixed terms, so "NestSaddleT" gives top binding whatever the printer
    // offers. "PerfectTop" without an offered top binding ends in p and becomes left.
    const Term& term = BindingTerms[BindingOfLastLetter(optionKey)];
    return wantKey ? term.key : term.name;
}

int BookletTypeTable::GetIndexFromOptionKey(const CStdStr<wchar_t>& optionKey) const
{
    // An unknown type, or one not offered, stays in the saddle row.
    int type = SaddleType;
    if (IsNestedSaddleType(optionKey))
        type = NestedSaddleType;
    else if (IsPerfectType(optionKey))
        type = PerfectType;
    else if (IsWrapCoverType(optionKey))
        type = WrapCoverType;
    int binding = LeftBinding;
    if (IsTopBinding(optionKey))
        binding = TopBinding;
    else if (IsRightBinding(optionKey))
        binding = RightBinding;
    // With nested saddle offered, "NestSaddleT" is type 1 and binding 1, so 3 * 1 + 1 gives cell
    // 4.
    return BindingCount * type + binding;
}

CStdStr<wchar_t> BookletTypeTable::GetTypeOptionKeyFromUI(int index) const
{
    if (index < 0 || index >= CellCount)
        return {};
    // Undoes the cell formula: the quotient is the type and, in GetBindingOptionKeyFromUI, the
    // remainder is the binding. Cell 7 is type 2, binding 1.
    return m_types[static_cast<std::size_t>(index / BindingCount)].key;
}

CStdStr<wchar_t> BookletTypeTable::GetBindingOptionKeyFromUI(int index) const
{
    if (index < 0 || index >= CellCount)
        return {};
    return m_bindings[static_cast<std::size_t>(index % BindingCount)].key;
}

CStdStr<wchar_t> BookletTypeTable::GetOptionKeyFromUI(int index) const
{
    const CStdStr<wchar_t> type = GetTypeOptionKeyFromUI(index);
    const CStdStr<wchar_t> binding = GetBindingOptionKeyFromUI(index);
    // Nested and wrap-cover keys take only the binding's first letter, so cell 4 becomes
    // "NestSaddleT" and cell 3 "NestSaddleL".
    if (Contains(type, L"Nest") || Contains(type, L"Wrap"))
        return binding.empty() ? type : CStdStr<wchar_t>(type + binding.substr(0, 1));
    // The other types write left binding as the bare type, "Perfect" for cell 6, and append the
    // whole word otherwise, "PerfectTop" for cell 7. An index out of range leaves both parts empty
    // and so the result too.
    if (binding == BindingTerms[LeftBinding].key)
        return type;
    return type + binding;
}

void BookletTypeTable::GetTypeAndBindingNames(std::vector<CStdStr<wchar_t>>& types,
                                              std::vector<CStdStr<wchar_t>>& bindings,
                                              bool withKeys) const
{
    types.clear();
    bindings.clear();
    for (const KeyValue& type : m_types) {
        // Entries not offered come through as empty strings, which keeps each position equal to
        // the type or binding number.
        if (type.value != TypeTerms[WrapCoverType].name)
            types.push_back(type.value);
    }
    for (const KeyValue& binding : m_bindings)
        bindings.push_back(withKeys ? binding.key : binding.value);
}

bool BookletTypeTable::IsWrapCoverAvailable() const
{
    // The name is filled in only when Init met a wrap-cover key.
    return !m_types[WrapCoverType].value.empty();
}

bool BookletTypeTable::IsNestedSaddleType(const CStdStr<wchar_t>& optionKey) const
{
    return GetTypeFromOptionKey(optionKey) == TypeTerms[NestedSaddleType].name;
}

bool BookletTypeTable::IsPerfectType(const CStdStr<wchar_t>& optionKey) const
{
    return GetTypeFromOptionKey(optionKey) == TypeTerms[PerfectType].name;
}

bool BookletTypeTable::IsWrapCoverType(const CStdStr<wchar_t>& optionKey) const
{
    return GetTypeFromOptionKey(optionKey) == TypeTerms[WrapCoverType].name;
}

bool BookletTypeTable::IsLeftBinding(const CStdStr<wchar_t>& optionKey) const
{
    return GetBindingFromOptionKey(optionKey, /*wantKey=*/false) == BindingTerms[LeftBinding].name;
}

bool BookletTypeTable::IsTopBinding(const CStdStr<wchar_t>& optionKey) const
{
    return GetBindingFromOptionKey(optionKey, /*wantKey=*/false) == BindingTerms[TopBinding].name;
}

bool BookletTypeTable::IsRightBinding(const CStdStr<wchar_t>& optionKey) const
{
    return GetBindingFromOptionKey(optionKey, /*wantKey=*/false) == BindingTerms[RightBinding].name;
}

bool BookletTypeTable::IsCoverEnabled(const CStdStr<wchar_t>& optionKey) const
{
    // Nested saddle gets no cover; plain perfect binding gets one only if the printer also offers
    // the wrap-cover type.
    return IsSaddleType(optionKey) || IsWrapCoverType(optionKey) ||
           (IsPerfectType(optionKey) && IsWrapCoverAvailable());
}

int BookletTypeTable::GetBitmapIndex(const CStdStr<wchar_t>& optionKey, bool coverDefined) const
{
    int cell = GetIndexFromOptionKey(optionKey);
    // Perfect with cover shares the pictures of plain perfect, one row up: cells 9 to 11 become 6
    // to 8.
    if (IsWrapCoverType(optionKey))
        cell -= BindingCount;
    if (!coverDefined)
        return FinishedPictures + cell;
    // Both saddle rows share the first three cover pictures. "NestSaddleT", cell 4, gives 52 + 1 =
    // 53, and "WrapCoverBookT", moved from cell 10 to 7, gives 52 + 4 = 56.
    return CoverPictures + (cell >= BindingCount ? cell - BindingCount : cell);
}
