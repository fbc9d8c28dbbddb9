/*
 * Reads the option groups and choices of a PPD file straight from its lines, by matching how each
 * line starts. One reader collects every option under its group, the other the choices of a single
 * option; both split names with NameOf. A file that cannot be opened yields an empty result, not
 * an error.
 */
#include "SamplePpdGroups.h"

#include <fstream>

namespace {

// The sample's files are ISO Latin 1; every byte is its own code point.
std::wstring Latin1(const std::string& text)
{
    std::wstring wide;
    // Unsigned, so that a byte such as 0xE9 becomes U+00E9 and is not sign-extended.
    for (unsigned char c : text)
        wide += static_cast<wchar_t>(c);
    return wide;
}

// "Keyword/Translation" up to the first ':' of what follows the main keyword; the keyword when
// there is no translation.
KeyValue NameOf(const std::string& entry)
{
    // For example, "Duplex/Two-Sided: PickOne" gives the key "Duplex" and the value "Two-Sided".
    const std::string head = entry.substr(0, entry.find(':'));
    const std::size_t slash = head.find('/');
    const std::string keyword = head.substr(0, slash);
    const std::string shown = slash == std::string::npos ? keyword : head.substr(slash + 1);
    return KeyValue(Latin1(keyword), Latin1(shown));
}

bool StartsWith(const std::string& line, const std::string& prefix)
{
    return line.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::vector<SampleGroup> ReadSampleGroups(const std::string& path)
{
    std::ifstream file(path);
    std::vector<SampleGroup> groups;
    SampleGroup general{L"General", {}};
    bool inGroup = false; // the options go to groups.back()
    for (std::string line; std::getline(file, line);) {
        if (StartsWith(line, "*OpenGroup:")) {
            const std::string entry = line.substr(line.find(':') + 1);
            groups.push_back({NameOf(entry.substr(entry.find_first_not_of(' '))).value, {}});
            inGroup = true;
        } else if (StartsWith(line, "*CloseGroup")) {
            inGroup = false;
        } else if (StartsWith(line, "*OpenUI *")) {
            KeyValue option = NameOf(line.substr(std::string("*OpenUI *").size()));
            // NameOf received the text after the asterisk, so the key gets it back.
            option.key = L"*" + option.key;
            (inGroup ? groups.back() : general).options.push_back(option);
        }
    }
    // Options outside a group come last, wherever they stood in the file, and add no group when
    // there are none.
    if (!general.options.empty())
        groups.push_back(general);
    return groups;
}

SampleGroup ReadSampleChoices(const std::string& path, const std::string& keyword)
{
    std::ifstream file(path);
    SampleGroup group;
    const std::string openUI = "*OpenUI *" + keyword;
    const std::string choice = "*" + keyword + " ";
    for (std::string line; std::getline(file, line);) {
        // The character after the keyword must match too, so "Duplex" does not pick up an option
        // named "DuplexUnit". Choices count from this line until the next "*CloseUI".
        if (StartsWith(line, openUI + "/") || StartsWith(line, openUI + ":"))
            group.name = NameOf(line.substr(std::string("*OpenUI *").size())).value;
        else if (!group.name.empty() && StartsWith(line, choice))
            group.options.push_back(NameOf(line.substr(choice.size())));
        else if (!group.name.empty() && StartsWith(line, "*CloseUI"))
            break;
    }
    return group;
}

std::string SamplePpdPath(const std::string& relative)
{
    return std::string(DECK_PPD_SAMPLE_DIR) + "/" + relative;
}
