/*
 * Inserts extra lines before each *OpenUI line of a PPD text, using one line scanner for both
 * public functions, which differ only in the head they make from the option's keyword.
 */
#include "MakerFlags.h"

#include <cstring>

namespace {

constexpr char OpenUI[] = "*OpenUI";

// The option keyword of an *OpenUI line: from its '*' up to '/', ':' or a blank.
std::string OptionKeyword(const std::string& line)
{
    std::size_t from = std::strlen(OpenUI);
    while (from < line.size() && (line[from] == ' ' || line[from] == '\t'))
        ++from;
    std::size_t to = from;
    while (to < line.size() && std::strchr("/: \t\r", line[to]) == nullptr)
        ++to;
    return line.substr(from, to - from);
}

// The text with head(keyword) put before every *OpenUI line.
template <typename Head> std::string WithBlockHeads(const std::string& ppd, Head&& head)
{
    std::string out;
    out.reserve(ppd.size() + ppd.size() / 8);
    std::size_t start = 0;
    while (start < ppd.size()) {
        std::size_t end = ppd.find('\n', start);
        // Keeps the newline with its line, so the original text is copied unchanged, including a
        // last line without one.
        end = end == std::string::npos ? ppd.size() : end + 1;
        const std::string line = ppd.substr(start, end - start);
        // The character after the word must be a blank, tab or colon, so a longer keyword that
        // merely begins with *OpenUI gets no head.
        if (line.compare(0, std::strlen(OpenUI), OpenUI) == 0 &&
            line.size() > std::strlen(OpenUI) && std::strchr(" \t:", line[std::strlen(OpenUI)]))
            out += head(OptionKeyword(line));
        out += line;
        start = end;
    }
    return out;
}

} // namespace

std::string WithMakerFlags(const std::string& ppd)
{
    return WithBlockHeads(ppd, [](const std::string& keyword) {
        return "*%QuarnFlags " + keyword + "\n";
    });
}

std::string WithMakerBlocks(const std::string& ppd)
{
    return WithBlockHeads(ppd, [](const std::string& keyword) {
        return "*%QuarnFlags " + keyword + ": Command\n*%QuarnGroup " + keyword +
               ": FPOptions/Options\n";
    });
}
