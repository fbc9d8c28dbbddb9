// Loading a description file (or a presets file) into the model, and the preferred-printer
// constraints a relay table calls for.

#include "QnControlInfo.h"

#include "QnGroupControl.h"
#include "QnOptionControl.h"
#include "QnParser.h"

#include <string_view>

using namespace std::string_view_literals;

namespace {

constexpr int32_t PpdFile = 1;
constexpr int32_t PddFile = 2;
constexpr int32_t XmlFile = 3;

} // namespace

int32_t QnControlInfo::LoadFile(const CStdStr<wchar_t>& path)
{
    QnParser parser(this);
    const int32_t fileType = GetFileType(path);
    if (fileType == XmlFile)
        return parser.ParseXMLFile(path); // a presets file, into the current template store
    if (fileType != PpdFile && fileType != PddFile)
        return kModelResultFailed;
    if (fileType == PddFile)
        m_pdl = PdlPcl;
    const int32_t result = parser.ParseFile(path);
    if (result < 0)
        return result;
    return SetUpAfterReading(parser);
}

int32_t QnControlInfo::LoadDescription(const std::string& bytes)
{
    QnParser parser(this);
    const int32_t result = parser.ParseBytes(bytes);
    if (result < 0)
        return result;
    return SetUpAfterReading(parser);
}

int32_t QnControlInfo::SetUpAfterReading(const QnParser& parser)
{
    InitSpecialControls();
    const int32_t handled = HandleConstraintSides(parser.GetConstraintSides());
    if (parser.HasRelayTable())
        (void)HandleRelayConstraints();
    return handled;
}

// Option n of "*QnVVPreference" (n from 1; option 0 is "no preference") stands for printer n, as
// row n of the relay table does.
int32_t QnControlInfo::HandleRelayConstraints()
{
    QnOptionControl* preference = FindOptionControl(L"*QnVVPreference");
    if (preference == nullptr)
        return kModelResultFailed;
    std::vector<QnControl*> controls;
    m_groupControl->GetAllControls(controls);
    const std::vector<std::unique_ptr<QnOption>>& printers = preference->GetOptions();
    for (std::size_t printer = 1; printer < printers.size(); ++printer) {
        for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
            if ((*control)->GetKeyword() == L"*QnPCInUse"sv)
                continue;
            std::vector<QnOption*> blocked;
            (*control)->GetBlockedOptions(blocked, static_cast<int32_t>(printer));
            for (QnOption* option : blocked)
                (void)AddConstraint(*control, option, preference, printers[printer].get(),
                                    /*bothWays=*/false, /*autoSolved=*/false);
        }
    }
    return kModelResultOk;
}
