/*
 * Builds the text of a printer description in memory, so that a caller can choose how many groups,
 * popups and shortcuts it has. The text grows strictly in order: a fixed header with the page and
 * its hidden pane, the group declarations, the popups that name those groups, and last the
 * shortcut lines. Popups and shortcuts both spell their keywords through one helper, so a shortcut
 * names a popup written earlier.
 */
#include "QuickAccessPPD.h"

#include <vector>

namespace {

// Gives the keyword without its leading asterisk, which callers add where the syntax wants one:
// Keyword(3, 19) is QnG3C19.
std::string Keyword(int group, int control)
{
    return "QnG" + std::to_string(group) + "C" + std::to_string(control);
}

} // namespace

std::string MakeQuickAccessPPD(int groups, int controls, int shortcuts)
{
    std::string ppd = "*PPD-Adobe: \"4.3\"\n"
                      "*% Generated: a quick-access tree of many groups and controls.\n"
                      "*FormatVersion: \"4.3\"\n*LanguageVersion: English\n"
                      "*LanguageEncoding: ISOLatin1\n*PCFileName: \"QNQUICK.PPD\"\n"
                      "*ModelName: \"Quarn Quick Access\"\n*%QnVersion: 4.1\n"
                      "*%QuarnPropPage: QPMain/Main: True\n"
                      // Hidden, so that QG1 is the first group the pane may show.
                      "*%QuarnGroupName: QnScrollPane/Scroll Pane: False\n"
                      "*%QuarnParent: QnScrollPane/QPMain: False|Scrollpane\n";
    std::vector<std::string> groupNames;
    // QGEmpty goes in right after QG1 and no popup names it, so a reader that kept empty groups
    // would show it between QG1 and QG2.
    for (int g = 1; g <= groups; ++g) {
        groupNames.push_back("QG" + std::to_string(g));
        if (g == 1)
            groupNames.push_back("QGEmpty");
    }
    for (const std::string& name : groupNames)
        ppd += "*%QuarnGroupName: " + name + "/Group " + name +
               ": True\n"
               "*%QuarnParent: " +
               name + "/QnScrollPane: True|Rolldown\n";
    for (int g = 1; g <= groups; ++g) {
        for (int c = 1; c <= controls; ++c) {
            const std::string keyword = Keyword(g, c);
            ppd += "*%QuarnFlags *" + keyword + "\n*%QuarnGroup *" + keyword + ": QG" +
                   std::to_string(g) + "/\n*OpenUI *" + keyword + "/Option " + keyword +
                   ": PickOne\n*Default" + keyword + ": On\n*" + keyword + " On/On: \"\"\n*" +
                   keyword + " Off/Off: \"\"\n*CloseUI: *" + keyword + "\n";
        }
    }
    // The count runs across both loops: with 40 controls and 120 shortcuts, groups 1 to 3 are used
    // up. Asking for more than there are popups ends at the last popup.
    int made = 0;
    for (int g = 1; g <= groups && made < shortcuts; ++g)
        for (int c = 1; c <= controls && made < shortcuts; ++c, ++made)
            ppd += "*%QnShortcut: *" + Keyword(g, c) + "\n";
    return ppd;
}
