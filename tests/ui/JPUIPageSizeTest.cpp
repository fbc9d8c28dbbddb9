/*
 * Checks the page size selector against the session's model: how a custom size gets its item and
 * name in the combo box, when it counts as changed, and how the custom size dialog stores or drops
 * it. A test opens a session, creates the control and loads it from the model, then compares the
 * combo box, the control's size text and the model's option name. Tests with the dialog put the
 * control into a container and queue the dialog's answer before the click, because the click
 * blocks in the modal loop. Print sizes use the same control with keys of their own.
 */
#include "JobDialogs.h"

#include "CNComboBox.h"
#include "CNFloatSpinCtrl.h"
#include "JPUIUnitSize.h"

namespace {

class PageSizeControl : public JobDialogTest
{
protected:
    // Parented on the frame without a container, which is enough for tests that call the control's
    // methods themselves; the dialog tests add the control to a container instead.
    JPUIPageSize* Make(const wchar_t* key = L"*PageSize")
    {
        auto* control = new JPUIPageSize(Id(), &Frame(), key, 257);
        control->SetUIFromControl();
        return control;
    }
    // The model's display name of a custom size.
    CStdStr<wchar_t> SizeName(const wchar_t* size) const
    {
        CStdStr<wchar_t> name;
        Model().GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(), size, name, -1);
        return name;
    }
    CStdStr<wchar_t> CustomOptionName(const wchar_t* key, const wchar_t* option) const
    {
        CStdStr<wchar_t> name;
        Model().GetControlOptionName(key, option, name);
        return name;
    }
    static std::vector<wxString> Items(const JPUIPageSize& control)
    {
        std::vector<wxString> items;
        CNComboBox* combo = control.GetComboBoxHandle();
        for (unsigned int i = 0; i < combo->GetCount(); ++i)
            items.push_back(combo->GetString(i));
        return items;
    }
    static void ClickCustom(JPUIPageSize& control) { ClickButton(control, control.GetButtonId()); }
    // `act` runs inside the modal loop of the next custom page size dialog.
    static void InTheNextSizeDialog(std::function<void(JPDlgCustomPageSize&)> act)
    {
        // Queued before the click and run by the modal loop's event handling, since the click does
        // not return while the dialog is open. The function is copied into the queue, so it
        // outlives this helper.
        wxTheApp->CallAfter([act] {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<JPDlgCustomPageSize*>(window);
                if (dialog != nullptr && dialog->IsModal()) {
                    act(*dialog);
                    return;
                }
            }
            ADD_FAILURE() << "no custom page size dialog is open";
        });
    }
    static void TypeWidth(JPDlgContainer& dialog, const CStdStr<wchar_t>& widthKey, const char* text)
    {
        auto* width = dynamic_cast<JPUIUnitSize*>(dialog.GetUIBaseFromKeyword(widthKey, 0));
        ASSERT_NE(width, nullptr);
        width->GetSpin()->GetText()->SetValue(text);
    }
};

} // namespace

TEST_F(PageSizeControl, DropsAnEmptyCustomNameAndAppendsTheCustomItemBeforeTheUnknownName)
{
    for (const JPUIScope scope : {1, 4}) {
        SCOPED_TRACE(scope == 4 ? "the unknown setting allowed" : "no unknown setting");
        Open(1, scope);
        JPUIPageSize* control = Make();
        std::vector<wxString> items = {"A4", "Letter"};
        if (scope == 4)
            items.push_back("Preserve Document Setting");
        EXPECT_EQ(Items(*control), items) << "the custom option's empty name is gone";
        EXPECT_EQ(control->GetCustomItemIndex(), -1);
        EXPECT_EQ(control->GetCustomPageSizeSetting(), L"612 792");
        EXPECT_FALSE(control->IsCustomPageSizeSelected());

        const CStdStr<wchar_t> name = SizeName(L"300 400");
        control->UpdateCustomPageSize(name);
        // The two paper sizes hold indexes 0 and 1, so the custom item goes in at 2, in front of
        // the unknown setting's name when there is one.
        items.insert(items.begin() + 2, wxString(name));
        EXPECT_EQ(Items(*control), items);
        EXPECT_EQ(control->GetCustomItemIndex(), 2);
        EXPECT_TRUE(control->IsCustomPageSizeSelected());
        // The size comes back from the display name with two decimals, 300.00 400.00, while the
        // untouched default above read 612 792.
        EXPECT_EQ(control->GetCustomPageSizeSetting(), L"300.00 400.00");
        EXPECT_EQ(CustomOptionName(L"*PageSize", L"CustomPageSize0"), name);
        control->Destroy();
    }
}

TEST_F(PageSizeControl, ReportsANewCustomSizeAsChangedOnce)
{
    Open();
    ASSERT_EQ(Model().SetControlSetting(L"*PageSize", L"CustomPageSize0"), 0);
    JPUIPageSize* control = Make();
    control->UpdateCustomPageSize(SizeName(L"300 400"));
    // The key is the same before and after, so comparing keys cannot reveal a new size. The
    // control answers true once for it, and asking uses that answer up.
    EXPECT_TRUE(control->IsSettingChanged(L"CustomPageSize0"));
    EXPECT_FALSE(control->IsSettingChanged(L"CustomPageSize0"));
    EXPECT_TRUE(control->IsSettingChanged(L"A4")) << "a value that really differs";

    // Item 0 takes the selection away, then the same size returns. It is selected without a second
    // item, so the count stays at A4, Letter and one custom item.
    control->SetUISelection(0L);
    control->UpdateCustomPageSize(SizeName(L"300 400"));
    EXPECT_FALSE(control->IsSettingChanged(L"CustomPageSize0")) << "the same size again";
    EXPECT_TRUE(control->IsCustomPageSizeSelected()) << "only selected again";
    EXPECT_EQ(Items(*control).size(), 3u);
}

TEST_F(PageSizeControl, APrintSizeControlUsesTheCustomPrintSizeKeys)
{
    Open();
    JPUIPageSize* printSize = Make(L"*QnPrintSize");
    EXPECT_EQ(printSize->GetCustomSizeOptionKey(), L"CustomPrintSize");
    EXPECT_EQ(printSize->GetCustomSizeKey(), L"*CustomPrintSize");
    const CStdStr<wchar_t> name = SizeName(L"300 400");
    printSize->UpdateCustomPageSize(name);
    EXPECT_EQ(CustomOptionName(L"*QnPrintSize", L"CustomPrintSize"), name);
    // The page size's custom option must keep its empty name: print and page sizes share the
    // class, not the keys.
    EXPECT_EQ(CustomOptionName(L"*PageSize", L"CustomPageSize0"), L"");
    JPUIPageSize* pageSize = Make();
    EXPECT_EQ(pageSize->GetCustomSizeOptionKey(), L"CustomPageSize0");
    EXPECT_EQ(pageSize->GetCustomSizeKey(), L"*CustomPageSize");
    pageSize->SetSameCustomPageSize(printSize);
    EXPECT_EQ(pageSize->GetCustomPageSizeSetting(), L"300.00 400.00");
}

TEST_F(PageSizeControl, ACustomSizeEnteredInTheDialogIsWrittenAsTheOptionsValue)
{
    const long id = Open();
    RecordingContainer* container = AddContainer(id);
    auto* control = new JPUIPageSize(id, container, L"*PageSize", 257);
    container->AddUIBase(control, /*inDialog=*/false);
    control->SetUIFromControl();
    const CStdStr<wchar_t> widthKey = Model().GetCustomPageSizeWidthKey();
    // The width key is captured by value because the function runs later, inside the click. Only
    // the width is typed; the height keeps the 792 of the default 612 by 792, which gives 300.00
    // 792.00.
    InTheNextSizeDialog([widthKey](JPDlgCustomPageSize& dialog) {
        TypeWidth(dialog, widthKey, "300");
        Click(dialog, wxID_OK);
    });
    ClickCustom(*control);
    EXPECT_FALSE(control->GetDialogOn());
    EXPECT_EQ(Current(L"*PageSize"), L"CustomPageSize0");
    EXPECT_EQ(Model().GetCustomPageSizeSetting(-1), L"300.00 792.00");
    EXPECT_TRUE(control->IsCustomPageSizeSelected());
    wxString shown;
    control->GetUISelection(shown);
    EXPECT_EQ(shown, wxString(SizeName(L"300 792")));
    EXPECT_EQ(GetJPUIConfig(id)->m_strCustomPageSize, L"300.00 792.00");
}

TEST_F(PageSizeControl, CancellingTheCustomSizeDialogChangesNothing)
{
    const long id = Open();
    // A size other than the default makes a leak visible: if the cancelled width got through, the
    // model would hold 300 instead of 500.
    Model().SetCustomPageSizeSetting(L"500 600");
    RecordingContainer* container = AddContainer(id);
    auto* control = new JPUIPageSize(id, container, L"*PageSize", 257);
    container->AddUIBase(control, /*inDialog=*/false);
    control->SetUIFromControl();
    const std::vector<wxString> items = Items(*control);
    const CStdStr<wchar_t> pageSize = Current(L"*PageSize");
    const CStdStr<wchar_t> widthKey = Model().GetCustomPageSizeWidthKey();
    InTheNextSizeDialog([widthKey](JPDlgCustomPageSize& dialog) {
        TypeWidth(dialog, widthKey, "300");
        Click(dialog, wxID_CANCEL);
    });
    ClickCustom(*control);
    EXPECT_EQ(Items(*control), items);
    EXPECT_EQ(Current(L"*PageSize"), pageSize);
    EXPECT_EQ(Model().GetCustomPageSizeSetting(-1), L"500.00 600.00");
    EXPECT_EQ(CustomOptionName(L"*PageSize", L"CustomPageSize0"), L"");
}

TEST_F(PageSizeControl, InsideAJobDialogGivesTheCustomOptionItsFirstNameBack)
{
    for (const bool inDialog : {true, false}) {
        SCOPED_TRACE(inDialog ? "inside a job dialog" : "outside");
        Open();
        const CStdStr<wchar_t> first = SizeName(L"300 400");
        Model().SetControlOptionName(L"*PageSize", L"CustomPageSize0", first);
        JPUIPageSize* control = Make();
        control->SetInDialog(inDialog);
        ASSERT_EQ(control->GetCustomItemIndex(), 2);
        const CStdStr<wchar_t> renamed = SizeName(L"500 600");
        control->UpdateCustomPageSize(renamed);
        // The name is put back on destruction, so the control is deleted directly and the model
        // read afterwards. Inside a dialog the name of 300 400 returns; outside, the name of 500
        // 600 stays.
        delete control;
        EXPECT_EQ(CustomOptionName(L"*PageSize", L"CustomPageSize0"), inDialog ? first : renamed);
    }
}
