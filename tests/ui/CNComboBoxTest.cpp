// The combo box's enabled texts, unselectable positions and separator lines, where it measures
// texts, and the choice's insertions.
#include "EventPump.h"
#include "GuiTest.h"
#include "StderrCapture.h"

#include "CNChoice.h"
#include "CNComboBox.h"
#include "FittingChoice.h"
#include "UIBase.h"

#include <wx/frame.h>
#include <wx/sizer.h>

#include <functional>
#include <string>

namespace {

class ComboBoxes : public GuiTest
{
protected:
    // The frame owns the combo, so a test need not delete it. Each text goes in as an enabled
    // item.
    CNComboBox* MakeCombo(std::initializer_list<const char*> texts)
    {
        auto* combo = new CNComboBox(&Frame(), wxID_ANY, wxPoint(10, 10), wxDefaultSize, 0);
        for (const char* text : texts)
            combo->Append(text, true);
        return combo;
    }
};

wxArrayInt Positions(std::initializer_list<int> positions)
{
    wxArrayInt array;
    for (int position : positions)
        array.Add(position);
    return array;
}

// The count is how far to look, not how many items there are. Callers may pass more than the combo
// holds, which also finds a position left behind past the end.
std::vector<int> Unselectable(const CNComboBox& combo, int count)
{
    std::vector<int> positions;
    for (int i = 0; i < count; ++i) {
        if (!combo.IsSelectable(i))
            positions.push_back(i);
    }
    return positions;
}

} // namespace

TEST_F(ComboBoxes, ADeletionMovesTheUnselectablePositionsAfterIt)
{
    CNComboBox* combo = MakeCombo({"a", "b", "c", "d", "e", "f", "g"});
    combo->AddUnSelectable(Positions({1, 3, 5}));
    // Position 1 lies before the deleted item and stays, while 3 and 5 move down to 2 and 4.
    combo->Delete(2);
    EXPECT_EQ(Unselectable(*combo, 7), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(combo->GetString(2), "d");

    // Position 1 is now itself on the list and is dropped; 2 and 4 become 1 and 3.
    combo->Delete(1);
    EXPECT_EQ(Unselectable(*combo, 7), (std::vector<int>{1, 3})) << "its own position leaves";
}

TEST_F(ComboBoxes, SetSelectionRefusesUnselectablePositions)
{
    CNComboBox* combo = MakeCombo({"a", "b", "c"});
    combo->AddUnSelectable(Positions({1}));
    // A valid selection is made first, so the refused one can be seen to leave it in place.
    combo->SetSelection(2);
    combo->SetSelection(1);
    EXPECT_EQ(combo->GetSelection(), 2);
}

TEST_F(ComboBoxes, SeparatorLinesGoInOneAfterAnotherAndCannotBeSelected)
{
    CNComboBox* combo = MakeCombo({"Plain", "Heavyweight", "Tabs"});
    // Measured before the lines go in, because they are built to match this width.
    const int widest = UIBase::GetStringSize("Heavyweight", combo).GetWidth();
    EXPECT_EQ(combo->GetMaxWidth(), widest) << "the item with the most characters";
    // The second position counts the line already inserted: after the first, the items are line,
    // Plain, Heavyweight, Tabs, and 3 is where Tabs stands.
    combo->AddSeparateLines(Positions({0, 3}));
    ASSERT_EQ(combo->GetCount(), 5u);
    const wxString line = combo->GetString(0);
    EXPECT_EQ(combo->GetString(1), "Plain");
    EXPECT_EQ(combo->GetString(2), "Heavyweight");
    EXPECT_EQ(combo->GetString(3), line) << "before the item that stood at 3 after the first";
    EXPECT_EQ(combo->GetString(4), "Tabs");
    EXPECT_EQ(Unselectable(*combo, 5), (std::vector<int>{0, 3}));

    // The shortest run of dashes at least as wide as the widest item.
    EXPECT_TRUE(line.find_first_not_of('-') == wxString::npos) << line;
    EXPECT_GE(UIBase::GetStringSize(line, combo).GetWidth(), widest);
    // With one dash less the line must be too narrow, which proves that no shorter run would do.
    EXPECT_LT(UIBase::GetStringSize(line.Mid(1), combo).GetWidth(), widest);
}

TEST_F(ComboBoxes, TextsAreMeasuredInTheComboItselfWithoutAChildWindow)
{
    // A GTK choice cannot hold a child window: the toolkit only warns about one.
    StderrCapture errors;
    ASSERT_TRUE(errors.IsCapturing());
    CNComboBox* combo = MakeCombo({"Plain", "Heavyweight"});
    combo->AddSeparateLines(Positions({1}));
    EXPECT_GT(combo->GetMaxWidth(), 0);
    combo->SetWidth(120);
    // Lets the toolkit lay out and paint the combo while its messages are still being captured.
    PumpEvents();
    const std::string written = errors.Stop();
    EXPECT_TRUE(combo->GetChildren().empty());
    EXPECT_EQ(written.find("Gtk"), std::string::npos) << written;
}

TEST_F(ComboBoxes, AnAmpersandIsStoredAndFoundAsItIsWritten)
{
    CNComboBox* combo = MakeCombo({"Other", "A&B"});
    EXPECT_EQ(combo->GetString(1), "A&B");
    // Reads through the base class, to see what the toolkit itself holds and not what CNComboBox
    // answers.
    EXPECT_EQ(combo->wxChoice::GetString(1), "A&B") << "GTK shows the text literally";
    EXPECT_EQ(combo->FindString("A&B"), 1);
    EXPECT_TRUE(combo->ItemEnabled(1));
    combo->SetString(0, "C&&D", false);
    EXPECT_EQ(combo->GetString(0), "C&&D");

    // Each pair becomes one ampersand and a single one is kept: the three at the end are a pair
    // and a single, so two remain.
    wxString doubled = "A&&B&&&";
    CNComboBox::RemoveAmp(doubled);
    EXPECT_EQ(doubled, "A&B&&");
}

TEST_F(ComboBoxes, ItemsWithTheSameTextShareOneEnabledEntry)
{
    CNComboBox* combo = MakeCombo({"Same", "Same", "Other"});
    // The enabled state is kept per text and not per position, so a change to one item shows on
    // each item with that text.
    combo->EnableItem(0, false);
    EXPECT_FALSE(combo->ItemEnabled(1)) << "disabling one disables both";
    EXPECT_TRUE(combo->ItemEnabled(2));
    combo->EnableItem(1, true);
    EXPECT_TRUE(combo->ItemEnabled(0));
    // The entry goes with the deleted item although another "Same" is still in the list. An item
    // without an entry answers as disabled.
    combo->Delete(1);
    EXPECT_FALSE(combo->ItemEnabled(0)) << "deleting one drops the shared entry";
    EXPECT_FALSE(combo->ItemEnabled(7)) << "no item";
}

TEST_F(ComboBoxes, SetStringBeyondTheItemsAppendsAnEnabledItem)
{
    CNComboBox* combo = MakeCombo({"a"});
    combo->Append("off", false);
    EXPECT_FALSE(combo->ItemEnabled(1));
    // The combo holds two items, so position 2 is just past the end and the text is appended. The
    // last argument is false here and below, and both items still come out enabled.
    combo->SetString(2, "new", false);
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(2), "new");
    EXPECT_TRUE(combo->ItemEnabled(2));
    combo->SetString(1, "on", false);
    EXPECT_TRUE(combo->ItemEnabled(1)) << "a replaced text is enabled";
}

TEST_F(ComboBoxes, DeleteAllEmptiesTheItemsAndTheirEntries)
{
    CNComboBox* combo = MakeCombo({"a", "b", "c"});
    combo->AddUnSelectable(Positions({1}));
    combo->DeleteAll();
    EXPECT_EQ(combo->GetCount(), 0u);
    EXPECT_TRUE(combo->IsSelectable(1));
    // "a" was an enabled item before. Had its entry survived, this disabled one would be reported
    // as enabled.
    combo->Append("a", false);
    EXPECT_FALSE(combo->ItemEnabled(0)) << "no entry was left behind";
}

TEST_F(ComboBoxes, SetWidthGivesALeastWidth)
{
    CNComboBox* combo = MakeCombo({"a"});
    combo->SetWidth(240);
    EXPECT_EQ(combo->GetMinSize().GetWidth(), 240);
}

TEST_F(ComboBoxes, ALeastWidthNeverMakesTheDropDownNarrowerThanItsWidestItem)
{
    struct Case
    {
        const char* given;
        int width;
        // Returns the base type, so the same checks can run on both classes.
        std::function<wxChoice*(wxWindow*)> make;
    };
    // Both widths are much smaller than the longest text needs, so a control that simply kept its
    // given width would fail.
    const Case cases[] = {
        {"a least width (the option lists' rule)", 60,
         [](wxWindow* parent) {
             auto* combo = new CNComboBox(parent, wxID_ANY, wxDefaultPosition, wxSize(60, -1), 0);
             combo->Append("Plain", true);
             combo->Append("Настройка документа", true);
             combo->SetWidth(60);
             return combo;
         }},
        {"a size at creation (the presets chooser)", 80,
         [](wxWindow* parent) {
             auto* chooser = new FittingChoice(parent, wxID_ANY, wxDefaultPosition, wxSize(80, -1));
             chooser->Append("Save Preset...");
             chooser->Append("Valeurs par défaut de l'imprimante");
             return chooser;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        auto* column = new wxBoxSizer(wxVERTICAL);
        wxChoice* choice = c.make(&Frame());
        column->Add(choice);
        Frame().SetSizer(column);
        Frame().Layout();
        PumpEvents();
        int widest = 0;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            widest = std::max(widest, choice->GetTextExtent(choice->GetString(i)).x);
        EXPECT_GT(choice->GetSize().x, c.width);
        // GetSizeFromTextSize adds what the control needs around the text, such as its arrow and
        // borders.
        EXPECT_GE(choice->GetSize().x, choice->GetSizeFromTextSize(widest).x);
        // An empty list keeps the width it was given.
        choice->Clear();
        // The best size is cached. Without this call the layout could go on using the width of the
        // items just removed.
        choice->InvalidateBestSize();
        Frame().Layout();
        EXPECT_EQ(choice->GetSize().x, c.width);
        // Passing null also deletes the old sizer, so the next pass starts with a frame that has
        // no layout.
        Frame().SetSizer(nullptr);
        choice->Destroy();
    }
}

TEST_F(ComboBoxes, TheChoiceAnswersMinusOneForInsertionsItCannotTake)
{
    auto* choice = new CNChoice(&Frame(), wxID_ANY);
    // The numbers stand in for pointers and are only compared, never followed.
    choice->Append("first", reinterpret_cast<void*>(1));
    choice->Append("second", reinterpret_cast<void*>(2));
    // With two items the valid positions are 0 to 2, so -1 and 3 lie just outside at either end.
    EXPECT_EQ(choice->Insert("x", -1), wxNOT_FOUND);
    EXPECT_EQ(choice->Insert("x", 3), wxNOT_FOUND);
    EXPECT_EQ(choice->GetCount(), 2u);

    EXPECT_EQ(choice->Insert("-Draft", 0), 0);
    // The insertion before made it three items, so the same position 3 that was refused above is
    // now the end.
    EXPECT_EQ(choice->Insert("last", 3), 3) << "at the end: an append";
    ASSERT_EQ(choice->GetCount(), 4u);
    EXPECT_EQ(choice->GetString(0), "-Draft") << "a leading dash is no separator";
    EXPECT_EQ(choice->GetString(3), "last");
    EXPECT_EQ(choice->GetClientData(0), nullptr);
    // The insertion at 0 moved both old items up by one, and their data must move with them. The
    // inserted items have none.
    EXPECT_EQ(choice->GetClientData(1), reinterpret_cast<void*>(1));
    EXPECT_EQ(choice->GetClientData(2), reinterpret_cast<void*>(2));
    EXPECT_EQ(choice->GetClientData(3), nullptr);

    auto* sorted = new CNChoice(&Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_SORT);
    sorted->Append("b");
    // A sorted list chooses the place of each item itself, so an insertion is refused even where
    // the position would suit the order.
    EXPECT_EQ(sorted->Insert("a", 0), wxNOT_FOUND);
    EXPECT_EQ(sorted->GetCount(), 1u);
}
