// The gang-up print dialog run modally.
#include "BookletDialogs.h"
#include "Screenshot.h"

#include "BmDlgGangupPrint.h"

TEST_F(BookletDialogTest, GangupExplore)
{
    OpenDialogs({{L"*QnRIPBooklet", L"Speed"}});
    Model().SetControlOptionName(L"*PageSize", L"CustomPageSize0", L"Custom 8 x 10 in");
    BmDlgGangupPrint dialog(Id(), &Frame(), L"Gang-up Print");
    auto* paper = dynamic_cast<JPUIComboBox*>(dialog.GetUIBaseFromKeyword(L"*PageSize", 0));
    ASSERT_NE(paper, nullptr);
    for (unsigned i = 0; i < paper->GetComboBoxHandle()->GetCount(); ++i)
        std::cout << "[" << paper->GetComboBoxHandle()->GetString(i) << "]\n";
    auto* duplex = dynamic_cast<JPUIComboBox*>(dialog.GetUIBaseFromKeyword(L"*QnDuplex", 0));
    ASSERT_NE(duplex, nullptr);
    for (unsigned i = 0; i < duplex->GetComboBoxHandle()->GetCount(); ++i)
        std::cout << "{" << duplex->GetComboBoxHandle()->GetString(i) << "}\n";
    std::cout << dialog.GetPictureIndex() << "\n";
    RunModal(dialog, [&] {
        SaveScreenshot(dialog, "gangup-explore");
        ClickButton(dialog, wxID_CANCEL);
    });
}
