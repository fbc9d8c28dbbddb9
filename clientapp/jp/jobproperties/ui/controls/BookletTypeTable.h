#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <vector>

// The vocabulary of booklet types and bindings, and the types and bindings one printer offers.
// The booklet option ("*QnRIPBooklet") carries both in its option key ("NestSaddleL",
// "TwoUpTop", "WrapCoverBookR"); its other keys ("False", "Speed", "Double") name no type. A
// booklet cell is numbered 3 x type + binding: types 0 "Saddle", 1 "Nested Saddle", 2 "Perfect",
// 3 "Perfect With Cover"; bindings 0 left, 1 top, 2 right. Plain data, no toolkit: the
// booklet control holds one; the static rules serve anyone.
class BookletTypeTable
{
public:
    static constexpr int TypeCount = 4;
    static constexpr int BindingCount = 3;
    static constexpr int CellCount = TypeCount * BindingCount;

    // --- The vocabulary, independent of a printer ---

    // (type key, type name) of the first type the option key contains; a key without one leaves
    // the pair as it was.
    static void GetType(const CStdStr<wchar_t>& optionKey, KeyValue& type);
    // (binding key, binding name): "Top" or "Right" when the key contains it, else by the key's
    // last character ('T' top, 'R' right), else left.
    static void GetBinding(const CStdStr<wchar_t>& optionKey, KeyValue& binding);
    static bool IsSaddleType(const CStdStr<wchar_t>& optionKey);
    // Whether the option key makes a perfect-bound booklet ("Perfect" or "Perfect With Cover"),
    // and whether it binds at the top.
    static void GetTypeBinding(const CStdStr<wchar_t>& optionKey, bool& perfect, bool& topBinding);

    // --- The printer's offer ---

    // All four types and three bindings, none offered.
    BookletTypeTable();
    // Names the types and bindings that the option keys offer; a binding nobody offers keeps an
    // empty key as well as an empty name.
    void Init(const std::vector<CStdStr<wchar_t>>& optionKeys);

    const std::vector<KeyValue>& Types() const { return m_types; }
    const std::vector<KeyValue>& Bindings() const { return m_bindings; }

    // The name of the first type whose key the option key contains (empty when that type is not
    // offered or none matches).
    CStdStr<wchar_t> GetTypeFromOptionKey(const CStdStr<wchar_t>& optionKey) const;
    // The first offered binding whose key the option key contains, else the last-character rule
    // of GetBinding: its key with wantKey, else its name.
    CStdStr<wchar_t> GetBindingFromOptionKey(const CStdStr<wchar_t>& optionKey, bool wantKey) const;
    // The cell of an option key; a key without a booklet type is a left saddle, 0.
    int GetIndexFromOptionKey(const CStdStr<wchar_t>& optionKey) const;
    // Keys of a cell; empty outside 0 to 11.
    CStdStr<wchar_t> GetTypeOptionKeyFromUI(int index) const;
    CStdStr<wchar_t> GetBindingOptionKeyFromUI(int index) const;
    // The option key of a cell: "NestSaddle" and "WrapCoverBook" take the binding's first letter,
    // the others the binding's key unless it is "Left".
    CStdStr<wchar_t> GetOptionKeyFromUI(int index) const;
    // The type names without "Perfect With Cover" (empty for types not offered), and the
    // bindings' keys (withKeys) or names.
    void GetTypeAndBindingNames(std::vector<CStdStr<wchar_t>>& types,
                                std::vector<CStdStr<wchar_t>>& bindings, bool withKeys) const;

    bool IsWrapCoverAvailable() const;
    bool IsNestedSaddleType(const CStdStr<wchar_t>& optionKey) const;
    bool IsPerfectType(const CStdStr<wchar_t>& optionKey) const;
    bool IsWrapCoverType(const CStdStr<wchar_t>& optionKey) const;
    bool IsLeftBinding(const CStdStr<wchar_t>& optionKey) const;
    bool IsTopBinding(const CStdStr<wchar_t>& optionKey) const;
    bool IsRightBinding(const CStdStr<wchar_t>& optionKey) const;
    // Whether a booklet of the key may have a cover: saddles, perfect with cover, and perfect
    // where the printer offers a wrap cover.
    bool IsCoverEnabled(const CStdStr<wchar_t>& optionKey) const;
    // The index of the finished booklet's picture in the booklet bitmap table: 31 to 39 without
    // a cover, 52 to 57 with one (saddle and nested saddle share theirs). A perfect booklet with
    // cover shows as perfect.
    int GetBitmapIndex(const CStdStr<wchar_t>& optionKey, bool coverDefined) const;

private:
    std::vector<KeyValue> m_types;    // (type key, name), always TypeCount entries in order
    std::vector<KeyValue> m_bindings; // (binding key, name), always BindingCount entries
};
