// The booklet maker's summary page in the wizard: its lines and fonts by type and cover.
#include "BookletDialogs.h"

#include "BmSummaryGroupControl.h"

#include "CNText.h"

namespace {

const wchar_t* const Booklet = L"*QnRIPBooklet";
const wchar_t* const CoverOn = L"*QnBookCoverEnabled";

} // namespace

class BookletSummaryTest : public BookletDialogTest
{
protected:
    // The summary's lines as the wizard shows them.
    std::vector<std::string> SummaryLines(BmDlgBookletMaker& dialog)
    {
        auto* summary = static_cast<BmSummaryGroupControl*>(dialog.GetWizardPages()[6]);
        int current = -1;
        dialog.SelectBasicGroup(6, dialog.GetCurrentBasicUI(current));
        std::vector<std::string> lines;
        for (const wxString& line : summary->GetTextView()->m_lines)
            lines.push_back(line.ToStdString());
        return lines;
    }
};

TEST_F(BookletSummaryTest, Explore)
{
    OpenDialogs({{Booklet, L"TwoUp"}, {CoverOn, L"True"}});
    SetDocumentSizes({L"Letter"});
    BmDlgBookletMaker dialog(Id(), &Frame());
    for (const std::string& line : SummaryLines(dialog))
        std::cout << "[" << line << "]\n";
}
