/*
 * Finds cut points in UTF-8 text by counting only the bytes that start a character, so a cut falls
 * between code points.
 */
#include "support/DisplayText.h"

namespace {

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset where character number count starts (the text's size past its end).
std::size_t OffsetOfCharacter(const std::string& text, std::size_t count)
{
    // With "aéb" and count 2, é starts at offset 1, its second byte is skipped, and b at offset 3
    // is the answer.
    std::size_t offset = 0;
    for (std::size_t seen = 0; offset < text.size(); ++offset) {
        if (IsContinuationByte(text[offset]))
            continue;
        if (seen == count)
            return offset;
        ++seen;
    }
    return text.size();
}

} // namespace

std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        if (!IsContinuationByte(c))
            ++count;
    return count;
}

std::string FirstCharacters(const std::string& text, std::size_t count)
{
    return text.substr(0, OffsetOfCharacter(text, count));
}

std::string CutAtLastBlank(const std::string& text, std::size_t maxCharacters)
{
    if (CharacterCount(text) <= maxCharacters)
        return text;
    const std::string head = FirstCharacters(text, maxCharacters);
    // "Office Printer" with a limit of 10 gives the head "Office Pri" and returns "Office"; a head
    // whose only blank is its first byte yields an empty text.
    const std::size_t blank = head.rfind(' ');
    return blank == std::string::npos ? head : head.substr(0, blank);
}
