// The setting list box: the simple UI's list of an option, choosing with the keyboard, texts
// that are no entry, the unknown entry where the session allows it, constraint marks and the
// size the drop-down chooser asks for.
#include "ChoiceControls.h"

#include "JPUIListBox.h"

#include "CNListBox.h"

namespace {

// Builds list boxes on the media-type key and looks at them from three sides: the entries with
// their enabled marks, the selection the control reports and the value stored in the model. The
// entries come either from the model's option or from texts the test passes in. The session is
// opened, and any constraining setting made, before the list is built, so the list starts from
// that state.
class SettingListBox : public ChoiceControlTest
{
protected:
    static wxString Selection(const JPUIListBox& list)
    {
        // The marker tells an empty answer from none: a control that left the argument alone would
        // return "untouched".
        wxString text = "untouched";
        list.GetUISelection(text);
        return text;
    }
};

} // namespace

TEST_F(SettingListBox, ListsTheOptionAndWritesTheChosenEntry)
{
    const long session = Open();
    Config().m_bSimpleUI = true;
    auto* list = Add(new JPUIListBox(session, Container(), L"*MediaType", 1281));
    EXPECT_EQ(list->GetUIType(), 4);
    ASSERT_EQ(list->GetListBox()->GetCount(), 5u);
    ASSERT_TRUE(ChooseItem(*list->GetListBox(), "Transparency"));
    EXPECT_EQ(Current(L"*MediaType"), L"Transparency");

    // A text has to match an entry in full. "Glossy" only begins like the entry "Gloss", so it
    // clears the selection and gives index -1.
    list->SetUISelection(wxString("Glossy"));
    EXPECT_EQ(list->GetUISelection(), -1);
    EXPECT_EQ(Selection(*list), "");
    list->SetUISetting(L"Gloss");
    EXPECT_EQ(Selection(*list), "Gloss");
}

TEST_F(SettingListBox, OffersTheUnknownEntryOnlyWhereTheSessionAllowsIt)
{
    struct Case
    {
        JPUIScope scope;
        unsigned int entries;
    };
    // Scope 4 adds one entry after the five of the option, which puts it at index 5.
    for (const Case& c : {Case{1, 5u}, Case{4, 6u}}) {
        SCOPED_TRACE(c.scope);
        const long session = Open(c.scope);
        auto* list = Add(new JPUIListBox(session, Container(), L"*MediaType", 1281));
        EXPECT_EQ(list->GetListBox()->GetCount(), c.entries);
        if (c.entries == 6u) {
            list->SetUISelection(5L);
            EXPECT_EQ(Selection(*list), "Preserve Document Setting");
            wxString value;
            EXPECT_TRUE(list->GetUISetting(value));
            // The shown name and the setting differ: the list displays a readable text but hands
            // out the value that marks an unknown setting.
            EXPECT_TRUE(IsUnknownSetting(value.ToStdWstring()));
        }
    }
}

TEST_F(SettingListBox, GreysTheEntriesAConstraintForbids)
{
    const long session = Open();
    // Under this duplex value the constraints forbid Heavyweight and Transparency, so the second
    // and third marks must be false.
    Set(L"*QnDuplex", L"TopBinding");
    wxArrayString texts;
    for (const char* text : {"Plain", "Heavyweight", "Transparency", "Mystery"})
        texts.Add(text);
    auto* list = Add(new JPUIListBox(session, Container(), L"*MediaType", texts, 1024));
    // Renews the entries and their marks before they are read.
    list->ResetItems();
    std::vector<bool> enabled;
    for (const CNListData& item : list->GetListBox()->m_items)
        enabled.push_back(item.m_bEnabled);
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true}));
}

TEST_F(SettingListBox, SizesTheListByItsEntriesWhateverTheCallerShowsBesides)
{
    const long session = Open();
    wxArrayString texts;
    for (const char* text : {"One", "Two", "Three", "Four", "Five"})
        texts.Add(text);
    auto* list = Add(new JPUIListBox(session, Container(), L"*MediaType", texts, 1024));
    CNListBox& box = *list->GetListBox();
    // The pixel size of the harness's face whose rows are 16 pixels high.
    for (int pixels = 6; pixels < 14 && box.GetItemHeight() != 16; ++pixels)
        box.SetFont(wxFontInfo(wxSize(0, pixels)));
    // The expected height rests on this row size: five rows of 16 pixels are 80, and the list adds
    // 6 to make 86.
    ASSERT_EQ(box.GetItemHeight(), 16);
    for (const int besides : {0, 12, 37}) {
        SCOPED_TRACE(besides);
        wxPoint position(100, 100);
        // The height passed in is what the caller shows besides the list. The call overwrites it,
        // and 0, 12 and 37 must all end in the same 86.
        wxSize size(50, besides);
        list->SetBestSize(position, size, 20);
        EXPECT_EQ(size.GetHeight(), 86);
        // The box is one pixel narrower than the width handed back.
        EXPECT_EQ(box.GetSize(), wxSize(size.GetWidth() - 1, 86));
    }
}
