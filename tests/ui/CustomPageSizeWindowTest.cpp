// The custom page size dialog as the job window opens it, over tests/fixtures/ui/job-dialogs.ppd
// (a custom page size of 72 to 1224 by 72 to 1728 points), in the window's language. Saved as
// test-artifacts/CustomPageSizeWindowTest/custom-page-size-<language>.png.
#include "JobWindow.h"
#include "LayoutCheck.h"
#include "Screenshot.h"
#include "StringTables.h"

#include "CNFloatSpinCtrl.h"
#include "JPDlgCustomPageSize.h"
#include "JPJobMediaDialogs.h"
#include "JPUIPageSize.h"
#include "JPUIRadioButton.h"
#include "JPUIUnitSize.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

// The labels of the control's radio buttons, in order, as UTF-8.
std::vector<std::string> RadioLabels(const UIBase& control)
{
    std::vector<std::string> labels;
    for (int i = 0; i < control.GetUIIdCount(); ++i) {
        if (const auto* radio =
                dynamic_cast<const wxRadioButton*>(control.FindWindow(control.GetUIId() + i)))
            labels.push_back(radio->GetLabelText().utf8_string());
    }
    return labels;
}

class CustomPageSizeWindow : public JobWindowTest
{
protected:
    JPJobMediaDialogs m_mediaDialogs; // the module's dialogs, installed as the module installs them
};

} // namespace

// The unit names are made by the option model, in English, but they are the module's own texts:
// the window shows them in its language, in the dialog's unit choice and in the page size's
// custom item, which still reads back as the size entered.
TEST_F(CustomPageSizeWindow, TheUnitNamesShowInTheWindowsLanguage)
{
    struct Case
    {
        wxLanguage language;
        const char* name;
        std::vector<std::string> units; // inch, millimetre, point (UTF-8)
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, "english", {"Inch", "Millimeter", "Point"}},
        {wxLANGUAGE_GERMAN, "german", {"Zoll", "Millimeter", "Punkt"}},
        {wxLANGUAGE_FRENCH, "french", {"Pouces", "Millimètres", "Point"}},
        {wxLANGUAGE_SPANISH, "spanish", {"Pulgadas", "Milímetros", "Punto"}},
        {wxLANGUAGE_JAPANESE, "japanese", {"インチ", "ミリ", "ポイント"}},
        {wxLANGUAGE_RUSSIAN, "russian", {"Дюймы", "Миллиметры", "Пункт"}},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, "chinese", {"英寸", "毫米", "点"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedStringTable table(c.language, TableSource::Shipped);
        Begin({{L"101", L"Poster", {}}}, L"KRD", UIFixture("job-dialogs.ppd"));
        JPFrame& frame = Build(1, {}, c.language);
        auto* pageSize = dynamic_cast<JPUIPageSize*>(PanelControl(frame, L"*PageSize"));
        ASSERT_NE(pageSize, nullptr);
        frame.SelectGroupPanel(pageSize);
        PumpEvents();
        const CStdStr<wchar_t> unitKey = Model().GetCustomPageSizeUnitKey();
        const CStdStr<wchar_t> widthKey = Model().GetCustomPageSizeWidthKey();
        bool opened = false;
        wxTheApp->CallAfter([&] {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<JPDlgCustomPageSize*>(window);
                if (dialog == nullptr || !dialog->IsModal())
                    continue;
                opened = true;
                const UIBase* units = dialog->GetUIBaseFromKeyword(unitKey, 0);
                EXPECT_NE(units, nullptr);
                if (units != nullptr) {
                    EXPECT_EQ(RadioLabels(*units), c.units);
                }
                EXPECT_EQ(ListedLayoutFaults(*dialog), "");
                EXPECT_TRUE(SaveScreenshot(*dialog, std::string("custom-page-size-") + c.name));
                if (auto* width =
                        dynamic_cast<JPUIUnitSize*>(dialog->GetUIBaseFromKeyword(widthKey, 0)))
                    width->GetSpin()->GetText()->SetValue("300");
                ClickButton(*dialog, wxID_OK);
                return;
            }
        });
        ClickButton(*pageSize, pageSize->GetButtonId());
        EXPECT_TRUE(opened) << "no custom page size dialog opened";
        EXPECT_EQ(Model().GetCustomPageSizeSetting(-1), L"300.00 792.00");
        wxString shown;
        pageSize->GetUISelection(shown);
        EXPECT_TRUE(shown.EndsWith(" " + wxString::FromUTF8(c.units[2]))) << shown;
        CStdStr<wchar_t> option;
        EXPECT_TRUE(pageSize->DisplayStringToOptionKey(shown.ToStdWstring(), option));
        EXPECT_EQ(option, QnControlInfo::GetCustomPageSizeOptionKey());
        EXPECT_EQ(pageSize->GetCustomPageSizeSetting(), L"300.00 792.00");
        TearDown();
        SetUp();
    }
}
