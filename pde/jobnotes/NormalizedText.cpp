/*
 * Converts UTF-8 to UTF-16, composes it with ICU's NFC normalizer and converts it back. One status
 * runs through the steps, and a failure in any of them returns the input as it came. For example,
 * "e" followed by U+0301 is two UTF-16 units, composes to the single unit U+00E9 and comes back as
 * two bytes.
 */
#include "jobnotes/NormalizedText.h"

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <vector>

namespace {

std::vector<UChar> ToUtf16(const std::string& utf8, UErrorCode& status)
{
    int32_t length = 0;
    // The first call only measures the text: without a buffer it sets the length and reports an
    // overflow.
    u_strFromUTF8WithSub(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()),
                         0xFFFD, nullptr, &status);
    // The expected overflow has to be cleared, since ICU functions do nothing when they are handed
    // a failed status. Other failures stay for the caller to see.
    if (status == U_BUFFER_OVERFLOW_ERROR)
        status = U_ZERO_ERROR;
    std::vector<UChar> text(static_cast<std::size_t>(length) + 1);
    u_strFromUTF8WithSub(text.data(), length + 1, &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace

std::string ToNormalizedUtf8(const std::string& utf8)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    // If the normalizer could not be had, the failed status passes through ToUtf16 unchanged, so
    // the one check below covers both calls.
    const std::vector<UChar> text = ToUtf16(utf8, status);
    if (U_FAILURE(status))
        return utf8;
    const auto length = static_cast<int32_t>(text.size());
    // Composition never lengthens a text beyond three times its UTF-16 length.
    std::vector<UChar> composed(static_cast<std::size_t>(length) * 3 + 1);
    const int32_t composedLength = unorm2_normalize(nfc, text.data(), length, composed.data(),
                                                    static_cast<int32_t>(composed.size()), &status);
    if (U_FAILURE(status))
        return utf8;
    // A UTF-16 unit takes at most three UTF-8 bytes; a surrogate pair takes four for its two
    // units.
    std::string result(static_cast<std::size_t>(composedLength) * 3 + 1, '\0');
    int32_t resultLength = 0;
    u_strToUTF8(result.data(), static_cast<int32_t>(result.size()), &resultLength,
                composed.data(), composedLength, &status);
    if (U_FAILURE(status))
        return utf8;
    result.resize(static_cast<std::size_t>(resultLength));
    return result;
}
