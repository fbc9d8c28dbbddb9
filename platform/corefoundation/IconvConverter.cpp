/*
 * Wraps one iconv descriptor and drives it in a loop until the input is used up and a last
 * flushing call has succeeded. The output string is grown ahead of what is written, with used
 * marking its real end, and is trimmed to that on return.
 */
#include "IconvConverter.h"

#include <cerrno>

IconvConverter::IconvConverter(const char* toName, const char* fromName)
    : m_descriptor(iconv_open(toName, fromName))
{
}

IconvConverter::~IconvConverter()
{
    if (IsOpen())
        iconv_close(m_descriptor);
}

bool IconvConverter::Convert(std::string_view input, std::string& output,
                             const Substitution* substitution)
{
    if (!IsOpen())
        return false;
    iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state

    char* in = const_cast<char*>(input.data());  // iconv's signature; it never writes the input
    std::size_t inLeft = input.size();
    std::size_t used = output.size();
    output.resize(used + input.size() * 4 + 16);
    for (;;) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        // With no input left, a null input makes iconv write any closing shift sequence.
        const bool flushing = inLeft == 0;
        const std::size_t result = flushing ? iconv(m_descriptor, nullptr, nullptr, &out, &outLeft)
                                            : iconv(m_descriptor, &in, &inLeft, &out, &outLeft);
        // Taken before the result is looked at, because a failing call may have written output
        // too.
        used = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            if (flushing)
                break;
            continue;
        }
        if (errno == E2BIG) {
            // in and inLeft have already moved past what was converted, so the next round resumes
            // there.
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: a byte sequence that is invalid or cut off at the end.
        if (substitution == nullptr || flushing) {
            output.resize(used);
            return false;
        }
        // skipBytes must be at least 1 for the loop to advance; a skip of 4 with 1 byte left takes
        // just that byte.
        const std::size_t skip = substitution->skipBytes < inLeft ? substitution->skipBytes : inLeft;
        in += skip;
        inLeft -= skip;
        output.resize(used);
        output.append(substitution->replacement);
        used = output.size();
        output.resize(used + inLeft * 4 + 16);
    }
    output.resize(used);
    return true;
}
