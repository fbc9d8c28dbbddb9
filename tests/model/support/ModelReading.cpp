/*
 * Turns a model's option controls and a parser's constraint pairs into lines of text, so that a
 * test can compare what was read from a file as a list of strings. The two functions share no
 * state.
 */
#include "ModelReading.h"

#include "QnControlInfo.h"
#include "QnGroupControl.h"
#include "QnOptionControl.h"
#include "QnParser.h"

std::vector<std::wstring> ModelOptionLines(const QnControlInfo& model)
{
    std::vector<QnControl*> controls;
    model.GetGroupControl().GetMapControls(controls);
    std::vector<std::wstring> lines;
    for (const QnControl* control : controls) {
        // A control of another kind fails the cast and gives no line.
        const auto* options = dynamic_cast<const QnOptionControl*>(control);
        if (options == nullptr)
            continue;
        CStdStr<wchar_t> defaultKey;
        options->GetPPDDefaultKey(defaultKey);
        std::wstring line = control->GetKeyword() + L" \"" + control->GetDisplayName() +
                            L"\" default " + (defaultKey.empty() ? L"(none)" : defaultKey) + L":";
        // A blank goes before the first option and a comma before later ones, as in: a "A", b "B".
        const wchar_t* separator = L" ";
        for (const auto& option : options->GetOptions()) {
            line += separator + option->GetKey() + L" \"" + option->GetDisplayName() + L"\"";
            separator = L", ";
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::wstring> ModelConstraintLines(const QnParser& parser)
{
    const std::vector<KeyValue> pairs = parser.GetConstraintPairs();
    std::vector<std::wstring> lines;
    // Entries i and i + 1 make one constraint. Testing i + 1 keeps an unpaired last entry out and
    // holds for an empty list, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        lines.push_back(L"constraint " + pairs[i].key + L" " + pairs[i].value + L" / " +
                        pairs[i + 1].key + L" " + pairs[i + 1].value);
    return lines;
}
