#include "Charset.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace {

constexpr wchar_t ReplacementCharacter = 0xFFFD;

struct IconvClose
{
    void operator()(iconv_t converter) const { iconv_close(converter); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

Converter OpenDecoder(const char* charset)
{
    const iconv_t converter = iconv_open("WCHAR_T", charset);
    return Converter(converter == reinterpret_cast<iconv_t>(-1) ? nullptr : converter);
}

// ISO-8859-1 maps each byte to the code point of its value: no converter needed.
std::size_t DecodeLatin1(std::string_view bytes, wchar_t* dest, std::size_t capacity)
{
    // Blocks of a fixed size, copied out first so that the compiler widens them as vectors.
    constexpr std::size_t Block = 16;
    const std::size_t count = std::min(bytes.size(), capacity);
    std::size_t i = 0;
    for (; i + Block <= count; i += Block) {
        unsigned char block[Block];
        std::memcpy(block, bytes.data() + i, Block);
        for (std::size_t j = 0; j < Block; ++j)
            dest[i + j] = block[j];
    }
    for (; i < count; ++i)
        dest[i] = static_cast<unsigned char>(bytes[i]);
    return count;
}

} // namespace

std::size_t DecodeCharset(const char* charset, std::string_view bytes, wchar_t* dest,
                          std::size_t capacity)
{
    if (std::strcmp(charset, "ISO-8859-1") == 0)
        return DecodeLatin1(bytes, dest, capacity);
    const Converter converter = OpenDecoder(charset);
    if (!converter)
        return 0;
    char* in = const_cast<char*>(bytes.data()); // iconv does not write through it
    std::size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(dest);
    std::size_t outLeft = capacity * sizeof(wchar_t);
    while (inLeft > 0 && outLeft >= sizeof(wchar_t)) {
        if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break; // E2BIG: the destination is full
        *reinterpret_cast<wchar_t*>(out) = ReplacementCharacter;
        out += sizeof(wchar_t);
        outLeft -= sizeof(wchar_t);
        ++in;
        --inLeft;
    }
    return (capacity * sizeof(wchar_t) - outLeft) / sizeof(wchar_t);
}
