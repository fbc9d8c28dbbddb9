/*
 * Sorts PPD controls by keyword and parent group to decide what the quick-access pane shows.
 * IsValidBasicPanelControl combines the other tests, except the one for special Tintwell keywords,
 * which stands alone. Keywords are compared with case, including their leading asterisk, and the
 * tests keep no state.
 */
#include "support/PanelControlRules.h"

#include "PPDXControl.h"

#include <cstring>

namespace {

constexpr const char* ExpertTintwellKeywords[] = {
    "*QnRGBOverride", "*QnColorRendDict", "*QnRGBSep",       "*QnSimulation",
    "*QnSimSpeed",    "*QnOutProfile",    "*QnSpotColors",   "*QnPureBlack",
    "*QnBlkOvpCtrl",  "*QnKOnlyGrayCMYK", "*QnKOnlyGrayRGB", "*QnPaperSim",
};

// Controls the helper application's window edits; the quick-access pane leaves them out.
constexpr const char* KeywordsOffThePane[] = {
    "*QnMMInUse",       "*QnMMInsType",     "*QnMMCover",       "*QnImageUnit",
    "*QnImageFlag",     "*QnImageAlign",    "*QnRIPBooklet",    "*QnBookCoverEnabled",
    "*QnBookCoverTray", "*QnBookFrCover",   "*QnBookBkCover",   "*QnBookCoverInType",
    "*QnBookletCreep",  "*QnBookletReduce", "*QnBookAutoSpine", "*QnBookNumSheetPerSubset",
    "*QnBookCentering", "*QnNUpOption",     "*QuarnPrintTime",
};

constexpr char BidiSuffix[] = "Bidi";

// The list's length is deduced from the array, so entries can be added without changing a count.
// The keyword must not be null, since strcmp reads it.
template <std::size_t N> bool IsOneOf(const char* keyword, const char* const (&list)[N])
{
    for (const char* entry : list)
        if (std::strcmp(keyword, entry) == 0)
            return true;
    return false;
}

} // namespace

bool isBidiKeyword(const char* keyword)
{
    if (keyword == nullptr)
        return false;
    const std::size_t length = std::strlen(keyword);
    const std::size_t suffixLength = sizeof BidiSuffix - 1;
    // A bare "Bidi" is refused because the length must exceed 4; "*QnXBidi" has 8 characters, so
    // the comparison starts at offset 4 and matches.
    return length > suffixLength && std::strcmp(keyword + length - suffixLength, BidiSuffix) == 0;
}

bool isExpertTintwellControl(const char* keyword)
{
    return keyword != nullptr && IsOneOf(keyword, ExpertTintwellKeywords);
}

bool isSpecialTintwellControl(const char* keyword)
{
    if (keyword == nullptr)
        return false;
    // Matches anywhere in the keyword, so a longer one that contains "*QnSimulation" counts too,
    // unlike the exact match for expert keywords.
    for (const char* entry : SpecialTintwellKeywords)
        if (std::strstr(keyword, entry) != nullptr)
            return true;
    return false;
}

bool IsInInstallableOptionsGroup(const PPDXControl& control)
{
    const PPDXElement* group = control.GetParent();
    return group != nullptr && *group == InstallableOptionsGroup;
}

bool IsValidBasicPanelControl(const PPDXControl* control)
{
    // The null test must stay first, because the group test dereferences the control.
    if (control == nullptr || IsInInstallableOptionsGroup(*control))
        return false;
    const char* keyword = control->Keyword();
    if (keyword == nullptr)
        return false;
    return !isBidiKeyword(keyword) && !isExpertTintwellControl(keyword) &&
           !control->IsNoCalderDriverUI() && !IsOneOf(keyword, KeywordsOffThePane);
}
