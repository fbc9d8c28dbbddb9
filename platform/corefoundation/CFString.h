#pragma once

#include "TextEncodings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An immutable Unicode string that may be null, standing in for the platform's reference-counted
// string: copies share the text ("retain"), the last copy frees it ("release"). The text is
// UTF-32 wchar_t. Any thread may use its own copies.
class CFString
{
public:
    CFString() = default;  // the null string
    explicit CFString(std::wstring text);

    // The bytes read in the given encoding; null for an encoding without a converter. A byte
    // sequence that the encoding does not define becomes U+FFFD.
    static CFString FromBytes(std::string_view bytes, TextEncoding encoding);
    static CFString FromUtf8(std::string_view bytes) { return FromBytes(bytes, TextEncodings::Utf8); }

    // The external representation: UTF-16 in host byte order after a byte-order mark. Reading
    // honours either mark and takes text without one as big-endian; a lone surrogate becomes
    // U+FFFD and an odd last byte is ignored. Null bytes give the null string.
    std::vector<uint8_t> ExternalRepresentation() const;
    static CFString FromExternalRepresentation(const uint8_t* bytes, std::size_t length);

    bool IsNull() const { return m_text == nullptr; }
    explicit operator bool() const { return m_text != nullptr; }
    const std::wstring& Text() const;  // empty for the null string
    std::size_t Length() const { return Text().size(); }
    bool IsEmpty() const { return Text().empty(); }

    // The text in the given encoding, or nothing when a character cannot be represented there.
    std::optional<std::string> ToBytes(TextEncoding encoding) const;
    std::string ToUtf8() const;

    // The leading decimal integer after optional blanks and sign; 0 when there is none, clamped
    // to the 32-bit range.
    int32_t IntValue() const;
    // The leading decimal real number after optional blanks (sign, digits, '.', exponent; the
    // decimal point is '.' in every locale); 0 when there is none.
    double DoubleValue() const;

    friend bool operator==(const CFString& a, const CFString& b);
    friend bool operator!=(const CFString& a, const CFString& b) { return !(a == b); }

private:
    std::shared_ptr<const std::wstring> m_text;
};
