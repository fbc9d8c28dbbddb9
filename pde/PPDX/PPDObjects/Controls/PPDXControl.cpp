/*
 * Provides what the option kinds share: flag words, storage of the common items and the building
 * of PostScript text. A value's output runs from ValuePostScript through Inject, which puts the
 * value into the control's code, to GeneratePSOutputData, which wraps the result in a feature
 * block. Callers ask twice, first with a null buffer for the length and then with a buffer to
 * fill, so the value must not change in between. Changes of value are passed on to the constraint
 * store when the control has one.
 */
#include "PPDXControl.h"

#include "MacStatus.h"
#include "PostScriptText.h"
#include "Settings.h"
#include "UIConstraints.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Controls that the quick-access pane may not offer.
constexpr const char* kInvalidKeywords[] = {
    "*QnTintwell",
    "*Qn_PROP_COLORMODE",
    "*Qn_PROP_TW_PURE_BLACK",
    "*Qn_PROP_TW_OVER_PRINT",
    "*Qn_PROP_TW_RGB_SEPARATION",
    "*Qn_PROP_TW_SOURCE_PROFILES",
    "*Qn_PROP_TW_SIMULATION",
    "*Qn_PROP_TW_SPOTCOLORS",
    "*Qn_PROP_TW_OUTPUT_PROFILE",
    "*Qn_PROP_TW_SIM_SPEED",
    "*Qn_PROP_TW_COLOR_SMART",
    "*Qn_PROP_TW_GAMMA",
    "*Qn_PROP_TW_WHITEPOINT",
    "*Qn_PROP_TW_PHOSPHORS",
    "*Qn_PROP_TW_CRD",
    "*Qn_PROP_TW_CRD_IMAGES",
    "*Qn_PROP_TW_CRD_GRAPHICS",
    "*Qn_PROP_TW_CRD_TEXT",
    "*Qn_PROP_TW_CRD_IMAGES_HT",
    "*Qn_PROP_TW_CRD_GRAPHICS_HT",
    "*Qn_PROP_TW_CRD_TEXT_HT",
    "*Qn_LOCAL_PROP_FIRSTPAGESOURCE",
    "*Qn_LOCAL_PROP_FIRSTPAGEMEDIA",
    "*Qn_LOCAL_PROP_BACKPAGESOURCE",
    "*Qn_LOCAL_PROP_BACKPAGEMEDIA",
    "*Qn_PROP_WATERMARK_FIRSTPAGEONLY",
    "*Qn_PROP_WATERMARK_FOREGROUND",
    "*Qn_PROP_WATERMARK_OUTLINE",
    "*Qn_PROP_WATERMARK",
    "*Qn_PROP_LOCAL_QnLANDSCAPE",
};

constexpr char BeginFeature[] = "%%BeginFeature: ";
constexpr char EndFeature[] = "%%EndFeature\n";
constexpr char FlagSeparator = '|';

void ReplaceAll(std::string& text, const std::string& search, const std::string& with)
{
    // An empty search string matches at every position, so the loop below would never end.
    if (search.empty())
        return;
    // The search resumes behind the inserted text, so a replacement may contain the search string:
    // a backslash at position 1 becomes two, and the search goes on at 3.
    for (std::size_t at = text.find(search); at != std::string::npos;
         at = text.find(search, at + with.size()))
        text.replace(at, search.size(), with);
}

std::string HexString(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex = "<";
    // As unsigned char, bytes from 0x80 up stay positive and index the table correctly: 0xE9 gives
    // "E9".
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex + ">";
}

// Text in the system encoding as Mac OS Roman bytes; a character Mac OS Roman lacks becomes '?'.
std::string ToMacRoman(const std::string& text)
{
    // ASCII characters have the same bytes in Mac OS Roman, so such text needs no conversion.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; }))
        return text;
    std::string roman;
    const CFString wide = CFString::FromBytes(text, TextEncodings::System);
    // Converting one character at a time confines the "?" to the character that has no Mac OS
    // Roman form.
    for (wchar_t c : wide.Text()) {
        const std::optional<std::string> byte =
            CFString(std::wstring(1, c)).ToBytes(TextEncodings::MacRoman);
        roman += byte ? *byte : std::string("?");
    }
    return roman;
}

} // namespace

PPDXControl::PPDXControl(const char* keyword, const CFString& displayName, ControlFlags flags,
                         PostScriptCode code, bool visible, UIConstraints* constraints)
    : PPDXElement(keyword, displayName, visible), m_flags(std::move(flags)),
      m_code(std::move(code)), m_constraints(constraints)
{}

PPDXControl::PPDXControl(Settings& store, int32_t id, UIConstraints* constraints)
    : PPDXElement(store, id), m_code(GetSettingsBytes(store, tagControlPostScript, id)),
      m_constraints(constraints)
{
    GetSettingsNumber(store, tagControlOrder, id, m_order);
    if (std::unique_ptr<CString> flags = GetSettingsString(store, tagControlFlags, id)) {
        std::string_view words(*flags);
        // Empty words are skipped and the last bar is optional: "Dynamic||Setup|" gives Dynamic
        // and Setup. Both min calls cover a last word without a bar, where find returns npos.
        while (!words.empty()) {
            const std::size_t bar = std::min(words.find(FlagSeparator), words.size());
            if (bar > 0)
                m_flags.emplace_back(std::string(words.substr(0, bar)).c_str());
            words.remove_prefix(std::min(bar + 1, words.size()));
        }
    }
}

// The destructor is pure virtual, which keeps the class abstract, but derived destructors still
// call it, so it needs a body.
PPDXControl::~PPDXControl() = default;

int32_t PPDXControl::Save(Settings& store, int32_t id) const
{
    int32_t status = PPDXElement::Save(store, id);
    if (status == MacStatus::NoErr)
        status = AddSettingsNumber(store, tagControlOrder, id, m_order);
    if (status == MacStatus::NoErr && !m_code.empty())
        status = store.Add(tagControlPostScript, id, m_code.data(), m_code.size());
    if (status == MacStatus::NoErr && !m_flags.empty()) {
        std::string words;
        // Every word is followed by a bar, the last one too, which is the form the constructor
        // splits. An empty flag leaves nothing before its bar and is dropped on reading.
        for (const CString& flag : m_flags)
            words.append(flag.Empty() ? "" : static_cast<const char*>(flag)) += FlagSeparator;
        status = store.Add(tagControlFlags, id, words.data(), words.size());
    }
    return status;
}

// The base version gives the bare code without a feature block, and 0 when there is no code.
std::size_t PPDXControl::PostScript(char* buffer)
{
    if (buffer != nullptr && !m_code.empty())
        std::memcpy(buffer, m_code.data(), m_code.size());
    return m_code.size();
}

const char* PPDXControl::FirstControlFlag()
{
    return FirstString(m_flags, m_flagCursor);
}

const char* PPDXControl::NextControlFlag()
{
    return NextString(m_flags, m_flagCursor);
}

const char* PPDXControl::FirstString(const std::vector<CString>& list, std::size_t& cursor)
{
    cursor = 0;
    return list.empty() ? nullptr : static_cast<const char*>(list.front());
}

const char* PPDXControl::NextString(const std::vector<CString>& list, std::size_t& cursor)
{
    // The cursor stops at the list's size, so further calls keep returning null. With two words it
    // goes 0, 1, 2, and null is returned at 2.
    if (cursor < list.size())
        ++cursor;
    return cursor < list.size() ? static_cast<const char*>(list[cursor]) : nullptr;
}

bool PPDXControl::FindControlFlag(const char* word) const
{
    return word != nullptr && std::any_of(m_flags.begin(), m_flags.end(),
                                          [word](const CString& flag) { return flag == word; });
}

bool PPDXControl::ValidKeyword(const char* keyword)
{
    // The comparison is exact, so case and the leading asterisk count.
    return keyword != nullptr &&
           std::none_of(
               std::begin(kInvalidKeywords), std::end(kInvalidKeywords),
               [keyword](const char* invalid) { return std::strcmp(invalid, keyword) == 0; });
}

std::size_t PPDXControl::GeneratePSOutputData(char* buffer, const char* code,
                                              std::size_t codeLength, const char* optionText,
                                              bool bracket) const
{
    // Null code and zero length are treated alike. With bracket, keyword "*Duplex", option "True"
    // and no code, the block has 16 + 7 + 1 + 4 + 1 bytes for the first line, 1 for the line feed
    // and 13 for the end: 43 in all.
    const bool hasCode = code != nullptr && codeLength > 0;
    std::string block;
    if (bracket) {
        const char* keyword = Keyword();
        block.append(BeginFeature).append(keyword ? keyword : "").append(" ");
        block.append(WithoutLineBreaks(optionText ? optionText : "")).append("\n");
    }
    if (hasCode)
        block.append(code, codeLength);
    else
        block.append("\n");
    if (bracket)
        block.append(EndFeature);
    if (buffer != nullptr)
        std::memcpy(buffer, block.data(), block.size());
    return block.size();
}

std::string PPDXControl::Inject(const char* keyword, const char* code, std::size_t codeLength,
                                const char* valueText) const
{
    const std::string placeholder = std::string("<") + (keyword ? keyword : "") + ">";
    const bool isComment = codeLength >= 2 && code[0] == '%' && code[1] == '%';
    // In a comment a line break would start PostScript of the user's own.
    const std::string value = isComment ? WithoutLineBreaks(valueText ? valueText : "")
                                        : std::string(valueText ? valueText : "");
    // An empty value is not turned into "<>", so "(<*Key>)" becomes the empty PostScript string
    // "()".
    const bool asHex = !value.empty() && Type() == kCntlJobNote && !isComment;
    std::string replacement = asHex ? HexString(value) : value;
    // A backslash starts an escape inside a PostScript string, so it is doubled to stand for
    // itself. Hexadecimal text contains none and passes unchanged.
    if (!isComment)
        ReplaceAll(replacement, "\\", "\\\\");

    std::string text = code != nullptr ? std::string(code, codeLength) : std::string();
    ReplaceAll(text, placeholder, replacement);
    // Inside parentheses the hexadecimal form would be read as literal text, so they are removed.
    // For a job note "Hi", "(<*Key>)" first becomes "(<4869>)" and then "<4869>".
    if (asHex)
        ReplaceAll(text, "(" + replacement + ")", replacement);
    return ToMacRoman(text);
}

std::size_t PPDXControl::ValuePostScript(char* buffer, const std::string& valueText,
                                         std::optional<std::string>& cache) const
{
    if (Keyword() == nullptr)
        return 0;
    // The length pass fills the cache and the filling pass reuses it. The cache does not know
    // which value it was made for: if it is kept after a change, the old code appears under the
    // new option text.
    if (!cache && !m_code.empty())
        cache = Inject(Keyword(), m_code.data(), m_code.size(), valueText.c_str());
    // A control without code leaves the cache unset; the block then holds just a line feed between
    // its first and last lines.
    const std::string code = cache.value_or(std::string());
    return GeneratePSOutputData(buffer, code.data(), code.size(), valueText.c_str(),
                                /*bracket=*/true);
}

void PPDXControl::UpdateKVCache(const char* keyword, const char* optionKeyword)
{
    // Without a store this does nothing, so derived controls can report each change without
    // checking first.
    if (m_constraints != nullptr)
        m_constraints->UpdateKVCache(keyword, optionKeyword);
}

void PPDXControl::UpdateKVCache(int64_t keyId, int64_t optionId)
{
    if (m_constraints != nullptr)
        m_constraints->UpdateKVCache(keyId, optionId);
}
