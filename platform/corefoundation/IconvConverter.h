#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <iconv.h>

// One iconv conversion descriptor, owned. Not thread-safe: one converter belongs to one thread.
class IconvConverter
{
public:
    // How a conversion treats input it cannot convert: that many input bytes are skipped and the
    // replacement (already in the target encoding) is written in their place.
    struct Substitution
    {
        std::size_t skipBytes;
        std::string_view replacement;
    };

    IconvConverter(const char* toName, const char* fromName);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool IsOpen() const { return m_descriptor != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole input and appends the result to output. Without a substitution, input
    // that cannot be converted fails the call (output then holds what came before it).
    bool Convert(std::string_view input, std::string& output,
                 const Substitution* substitution = nullptr);

private:
    iconv_t m_descriptor;
};
