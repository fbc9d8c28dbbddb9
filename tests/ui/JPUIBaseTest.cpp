// Option items: the row layouts, the name's colon and wrapping, the lock indicator per UI type
// and its click, the box title, the check box and buttons an item adds.
#include "OptionItems.h"

#include "CNBitmapButton.h"
#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "QnUnknownSetting.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// The class adds nothing to its base; it exists because Google Test names and groups the tests by
// their fixture.
class OptionItemRows : public OptionItemTest
{
};

// The label of the name: the first window of the column, or of the row.
wxStaticText* NameLabel(JPUIBase& item)
{
    // An item with a column keeps its name there; in the row layout there is no column and the
    // name sits in the main sizer.
    wxSizer* sizer = item.GetColumnSizer() != nullptr ? item.GetColumnSizer() : item.GetSizer();
    // Only the first entry is looked at, hence the unconditional break. If that entry is a sizer,
    // such as the line holding name and lock, the search goes one level down into it.
    for (wxSizerItem* entry : sizer->GetChildren()) {
        if (entry->IsSizer())
            sizer = entry->GetSizer();
        break;
    }
    for (wxSizerItem* entry : sizer->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(entry->GetWindow()))
            return label;
    }
    return nullptr;
}

bool SameImage(const wxBitmap& left, const wxBitmap& right)
{
    const wxImage a = left.ConvertToImage();
    const wxImage b = right.ConvertToImage();
    // The sizes are compared first because std::equal would otherwise read past the end of a
    // smaller second image. The data has three bytes per pixel, red, green and blue; transparency
    // is not compared.
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// An item that answers a control type of its choice.
class TypedItem : public JPUIBase
{
public:
    TypedItem(long session, wxWindow* parent, int type)
        : JPUIBase(session, parent, L"*MediaType", L"Media", 0), m_type(type)
    {}
    // The override takes effect only after the base constructor has finished, since C++ does not
    // dispatch to a derived class during base construction. The chosen type therefore affects
    // later calls such as HasRadioControl, not how the item is built.
    int GetUIType() const override { return m_type; }

private:
    int m_type;
};

} // namespace

TEST_F(OptionItemRows, PutsIconAndColumnWithNameAndLockAboveTheControl)
{
    const long session = Open(5);
    auto* item = new TextOptionControl(session, &Frame(), L"*QnSort", JPStyleIcon | JPStyleLock);
    wxSizer* main = item->GetSizer();
    ASSERT_EQ(main->GetItemCount(), 2u);
    // The cast is needed because a plain 0 would also convert to a null window or sizer pointer,
    // which makes the overloads of GetItem ambiguous.
    wxSizerItem* icon = main->GetItem(static_cast<std::size_t>(0));
    ASSERT_NE(dynamic_cast<wxStaticBitmap*>(icon->GetWindow()), nullptr);
    EXPECT_EQ(icon->GetWindow()->GetSize(), wxSize(42, 42));
    EXPECT_EQ(icon->GetFlag() & wxRIGHT, wxRIGHT);
    EXPECT_EQ(icon->GetBorder(), 6);
    EXPECT_FALSE(item->HasID(item->GetIconId())) << "the icon stands outside the run";

    wxSizer* column = item->GetColumnSizer();
    ASSERT_EQ(main->GetItem(1)->GetSizer(), column);
    // The first entry of the column is itself a sizer, a line with the name at 0 and the lock at
    // 1; the control follows as the column's second entry.
    wxSizer* line = column->GetItem(static_cast<std::size_t>(0))->GetSizer();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(NameLabel(*item)->GetLabel(), "Sorting:");
    EXPECT_EQ(line->GetItem(1)->GetWindow(), item->GetLockButton());
    EXPECT_EQ(item->GetLockButton()->GetSize(), wxSize(12, 12));
    wxSizerItem* control = column->GetItem(1);
    EXPECT_EQ(control->GetWindow(), item->Field());
    EXPECT_EQ(control->GetFlag() & wxBOTTOM, wxBOTTOM);
    // Sizers assign positions only during layout, so the comparison below would be meaningless
    // without this call.
    item->Layout();
    EXPECT_GT(item->Field()->GetPosition().y, NameLabel(*item)->GetRect().GetBottom());
}

TEST_F(OptionItemRows, WrapsOnlyNamesLongerThanTwentyCharactersBesideTheControl)
{
    const long session = Open(5);
    // The setting has to be in place before the items are built, because the layout is chosen in
    // their construction.
    Config().m_bNamesBeside = true;
    struct Case
    {
        const wchar_t* name;
        bool wrapped;
    };
    const Case cases[] = {
        {L"Twenty characters ab", false}, // 20
        {L"Twenty one characters", true}, // 21
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        auto* item = new TextOptionControl(session, &Frame(), L"*Duplex", c.name,
                                           JPStyleLock | JPStyleNameTopGap);
        EXPECT_EQ(item->GetColumnSizer(), nullptr) << "the row layout";
        wxSizer* main = item->GetSizer();
        wxSizerItem* name = main->GetItem(static_cast<std::size_t>(0));
        EXPECT_EQ(name->GetFlag() & wxTOP, wxTOP);
        EXPECT_EQ(name->GetBorder(), 2);
        // The row's order is name, lock, spacer, control. The indexes here depend on the lock
        // being present, which scope 5 and JPStyleLock provide.
        EXPECT_EQ(main->GetItem(1)->GetWindow(), item->GetLockButton());
        EXPECT_TRUE(main->GetItem(2)->IsSpacer());
        EXPECT_EQ(main->GetItem(3)->GetWindow(), item->Field()) << "the control behind";
        EXPECT_EQ(NameLabel(*item)->GetLabel().Contains("\n"), c.wrapped);
        item->Destroy();
    }
}

TEST_F(OptionItemRows, EndsNamesWithAColonUnlessTheyHaveTheirOwnPunctuation)
{
    const long session = Open(1);
    struct Case
    {
        const wchar_t* name;
        int style;
        const char* shown;
    };
    // The colon is added only after a name that does not already end in punctuation. A name of
    // blanks stays as it is, and JPStyleCentred suppresses the colon even for "Copies".
    const Case cases[] = {
        {L"Copies", 0, "Copies:"},
        {L"Copies:", 0, "Copies:"},
        {L"Ready?", 0, "Ready?"},
        {L"Tray no.", 0, "Tray no."},
        {L"Sizes,", 0, "Sizes,"},
        {L"   ", 0, "   "},
        {L"Copies", JPStyleCentred, "Copies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        auto* item = new JPUIBase(session, &Frame(), L"*Duplex", c.name, c.style);
        // The label is dereferenced in the next line, so a missing one has to end the test here.
        ASSERT_NE(NameLabel(*item), nullptr);
        EXPECT_EQ(NameLabel(*item)->GetLabel(), c.shown);
        item->Destroy();
    }
}

TEST_F(OptionItemRows, CentresTheNameAndTheLockOnTheControlBesideThem)
{
    const long session = Open(5);
    Config().m_bNamesBeside = true;
    // The second style also puts a gap above the name, which must not displace the vertical
    // centring. Both values are cast to long so that the braced list has a single element type.
    for (long style : {long(JPStyleLock), long(JPStyleLock | JPStyleNameTopGap)}) {
        auto* item = new TextOptionControl(session, &Frame(), L"*Duplex", L"Duplex", style);
        wxSizer* main = item->GetSizer();
        for (std::size_t i : {std::size_t(0), std::size_t(1)})
            EXPECT_NE(main->GetItem(i)->GetFlag() & wxALIGN_CENTER_VERTICAL, 0)
                << "item " << i << " stays level with the control's text";
        item->Destroy();
    }
}

TEST_F(OptionItemRows, CentresTheIconWithStyle0x200)
{
    const long session = Open(1);
    for (int style : {int(JPStyleIcon), JPStyleIcon | JPStyleCentred}) {
        auto* item = new JPUIBase(session, &Frame(), L"*QnSort", L"Sorting", style);
        const int flag = item->GetSizer()->GetItem(static_cast<std::size_t>(0))->GetFlag();
        // The comparison works both ways: the icon is centred with the style and must not be
        // centred without it.
        EXPECT_EQ((flag & wxALIGN_CENTER_VERTICAL) != 0, (style & JPStyleCentred) != 0);
        item->Destroy();
    }
}

TEST_F(OptionItemRows, ShowsALockIndicatorOnlyWhereTheUITypeHasOne)
{
    struct Case
    {
        JPUIScope scope; // UI type 2 is scope 5, 3 is scope 4
        const wchar_t* controlScope;
        const wchar_t* key;
        int style;
        bool lock;
    };
    const int lock = JPStyleLock;
    // JPStyleLock is necessary but not sufficient. The two copy-count keys trade places: under
    // "KRD" *Qn_COPIES has the indicator and *num copies has none, under "Driver" it is the
    // reverse. JPStyleNoLock removes it in type 2, JPStyleNoSetIndicator in type 3, and types 0,
    // 1, 5 and 7 show none.
    const Case cases[] = {
        {5, L"KRD", L"*MediaType", lock, true},
        {5, L"KRD", L"*num copies", lock, false},
        {5, L"KRD", L"*Qn_COPIES", lock, true},
        {5, L"Driver", L"*Qn_COPIES", lock, false},
        {5, L"Driver", L"*num copies", lock, true},
        {5, L"KRD", L"*MediaType", 0, false},
        {5, L"KRD", L"*MediaType", lock | JPStyleNoLock, false},
        {4, L"KRD", L"*MediaType", lock, true},
        {4, L"KRD", L"*MediaType", lock | JPStyleNoSetIndicator, false},
        {1, L"KRD", L"*MediaType", lock, false}, // type 0
        {3, L"KRD", L"*MediaType", lock, false}, // type 1
        {6, L"KRD", L"*MediaType", lock, false}, // type 5
        {2, L"KRD", L"*MediaType", lock, false}, // type 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scope " << c.scope << " "
                     << testing::PrintToString(std::wstring(c.controlScope)) << " "
                     << testing::PrintToString(std::wstring(c.key)) << " style " << c.style);
        // Both scopes are fixed when the session is opened, so each row needs a session of its
        // own.
        const long session = Open(c.scope, 0, c.controlScope);
        auto* item = new JPUIBase(session, &Frame(), c.key, L"Name", c.style);
        EXPECT_EQ(item->GetLockButton() != nullptr, c.lock);
        item->Destroy();
    }
}

TEST_F(OptionItemRows, TogglesTheLockOnAClickInUIType2)
{
    const long session = Open(5);
    int passedOn = 0;
    // Button events climb from a window to its parents until a handler consumes them. Counting at
    // the frame therefore tells whether the item let a click through.
    Frame().Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++passedOn; });
    auto* item = new TextOptionControl(session, &Frame(), L"*MediaType", JPStyleLock);
    CNBitmapButton* lock = item->GetLockButton();
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(Model().SetControlLocked(L"*MediaType", true), 0);
    item->DisplayLockedIcon();
    EXPECT_EQ(lock->GetToolTipText(), "This value is locked.");

    struct Step
    {
        bool locked;
        const char* tip;
    };
    for (const Step& step :
         {Step{false, "This value is unlocked."}, Step{true, "This value is locked."}}) {
        lock->ButtonClicked();
        // The variable starts with the opposite of the expected state, so a read that leaves it
        // untouched fails the test.
        bool locked = !step.locked;
        Model().GetControlLocked(L"*MediaType", locked);
        EXPECT_EQ(locked, step.locked);
        EXPECT_EQ(lock->GetToolTipText(), step.tip);
        // Pixels are compared here, not shared data, so separately made copies of the same picture
        // pass. The second argument of GetLockedBitmap selects the hover version.
        EXPECT_TRUE(SameImage(lock->m_bmpNormal, JPUIBase::GetLockedBitmap(step.locked, false)));
        EXPECT_TRUE(SameImage(lock->m_bmpHover, JPUIBase::GetLockedBitmap(step.locked, true)));
    }
    EXPECT_EQ(passedOn, 2) << "lock clicks are passed on";

    wxButton* other = item->AddButton(L"More", /*inColumn=*/true);
    wxCommandEvent click(wxEVT_BUTTON, other->GetId());
    // A hand-made event has no source, so the button is entered as the object that a handler can
    // ask for.
    click.SetEventObject(other);
    other->ProcessWindowEvent(click);
    EXPECT_EQ(passedOn, 3) << "another button's click passes on untouched";
    bool locked = false;
    Model().GetControlLocked(L"*MediaType", locked);
    // The steps above ended locked and the variable starts out false, so true shows that clicking
    // the other button did not toggle the lock.
    EXPECT_TRUE(locked);
}

TEST_F(OptionItemRows, ClearsASetValueOnAClickInUIType3AndIgnoresAnUnsetOne)
{
    const long session = Open(4);
    int passedOn = 0;
    Frame().Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++passedOn; });
    auto* item = new TextOptionControl(session, &Frame(), L"*MediaType", JPStyleLock);
    CNBitmapButton* lock = item->GetLockButton();
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Gloss"), 0);
    // Showing the model's value first fills the field, so the empty field after the click is a
    // real change.
    item->SetUIFromControl();
    item->DisplayLockedIcon();
    EXPECT_EQ(lock->GetToolTipText(), "This value is set.");

    // In this UI type a click does not toggle. It stores the unknown value, empties the field,
    // switches the tip to "not set" and is then passed on to the frame.
    lock->ButtonClicked();
    EXPECT_EQ(Current(L"*MediaType"), GetUnknownSetting());
    EXPECT_EQ(item->Field()->GetValue(), "");
    EXPECT_EQ(lock->GetToolTipText(), "This value is not set.");
    EXPECT_FALSE(item->GetControlLocked());
    EXPECT_EQ(passedOn, 1);

    // With nothing left to clear, the value stays unknown and the frame's count stays at 1.
    lock->ButtonClicked();
    EXPECT_EQ(Current(L"*MediaType"), GetUnknownSetting());
    EXPECT_EQ(passedOn, 1) << "the click on a value that is not set stops at the item";
    EXPECT_FALSE(item->SetControlLocked(true)) << "a value is set by choosing one";
}

TEST_F(OptionItemRows, NamesTheLastAddedButton)
{
    const long session = Open(1);
    JPResourceManager& ids = Session().GetResources();
    // Ids are drawn until 10006 has been handed out, so that the item built next receives 10007.
    // The assertion below stops the test if the numbering does not work out.
    while (ids.GetNewId() < 10006) {
    }
    auto* item = new JPUIBase(session, &Frame(), L"*Duplex", L"Two-Sided", 0);
    ASSERT_EQ(item->GetUIId(), 10007);
    // Without added buttons the item's own id is the answer. The two buttons then take 10008 and
    // 10009, and the last one wins.
    EXPECT_EQ(item->GetButtonId(), 10007);
    item->AddButton(L"Options", /*inColumn=*/true);
    wxButton* last = item->AddButton(L"More", /*inColumn=*/true);
    EXPECT_EQ(item->GetButtonId(), 10009);
    EXPECT_EQ(last->GetId(), 10009);
    // AddButton appends the dots itself, so callers pass the bare label.
    EXPECT_EQ(last->GetLabel(), "More...");
}

TEST_F(OptionItemRows, HasRadioControlsForTypes7_16And18Only)
{
    const long session = Open(1);
    // The list mixes the three radio types with others around them, such as 5 and 11, to catch a
    // range test used in place of exact values.
    for (int type : {0, 2, 3, 5, 7, 11, 16, 18, 23}) {
        SCOPED_TRACE(type);
        auto* item = new TypedItem(session, &Frame(), type);
        EXPECT_EQ(item->HasRadioControl(), type == 7 || type == 16 || type == 18);
        item->Destroy();
    }
}

TEST_F(OptionItemRows, LeavesRoomForTheLockInABoxTitle)
{
    struct Case
    {
        JPUIScope scope;
        bool lock;
    };
    for (const Case& c : {Case{5, true}, Case{4, true}, Case{1, false}}) {
        SCOPED_TRACE(c.scope);
        const long session = Open(c.scope);
        auto* item = new JPUIBase(session, &Frame(), L"*Duplex", L"Two-Sided", JPStyleNoName);
        wxStaticBoxSizer* box = item->CreateBox();
        item->GetSizer()->Add(box);
        // The trailing blanks widen the gap that the box leaves in its frame for the title, making
        // room for the lock. Without a lock the title stays as given.
        EXPECT_EQ(box->GetStaticBox()->GetLabel(), c.lock ? "Two-Sided       " : "Two-Sided");
        if (!c.lock) {
            EXPECT_EQ(item->GetLockButton(), nullptr);
            continue;
        }
        const int titleWidth = UIBase::GetStringSize("Two-Sided", item).x;
        // The lock's offset is the measured title width plus 60. With a title of 55 pixels, for
        // example, GetLockX() is 115 and the button stands at x = 119.
        EXPECT_EQ(item->GetLockX(), titleWidth + 40 + 10 + 10);
        for (const wxSize& size : {wxSize(300, 120), wxSize(180, 60)}) {
            item->SetSize(size);
            wxSizeEvent resized(size, item->GetId());
            // The size event is delivered by hand so that the item's handler runs at once, without
            // waiting for the platform to send one.
            item->ProcessWindowEvent(resized);
            // The position follows from the title alone, so both sizes must give the same point.
            EXPECT_EQ(item->GetLockButton()->GetPosition(), wxPoint(item->GetLockX() + 4, 2));
        }
    }
}

TEST_F(OptionItemRows, AddsTheCheckBoxBesideAnExistingColumnOrInANewOne)
{
    const long session = Open(5);
    auto* named = new JPUIBase(session, &Frame(), L"*QnStaple", L"Staple", JPStyleLock);
    wxSizer* column = named->GetColumnSizer();
    const std::size_t inColumn = column->GetItemCount();
    // The item already has a column for its name, so the check box goes to the end of the main row
    // even though inColumn is true.
    named->AddCheckBox(session, JPStyleLock, 3, /*inColumn=*/true);
    EXPECT_EQ(column->GetItemCount(), inColumn) << "the column keeps the name only";
    wxSizerItem* added = named->GetSizer()->GetItem(named->GetSizer()->GetItemCount() - 1);
    EXPECT_NE(dynamic_cast<wxCheckBox*>(added->GetWindow()), nullptr)
        << "beside the column; the lock stays beside the name";
    EXPECT_EQ(added->GetBorder(), 3);

    auto* bare = new JPUIBase(session, &Frame(), L"*QnStaple", L"Staple", JPStyleNoName);
    EXPECT_EQ(bare->GetColumnSizer(), nullptr);
    // Without a name there is no column yet. The call creates one, whose first entry is a line
    // with the check box at 0 and the lock at 1.
    bare->AddCheckBox(session, JPStyleLock, 3, /*inColumn=*/true);
    ASSERT_NE(bare->GetColumnSizer(), nullptr);
    wxSizer* line = bare->GetColumnSizer()->GetItem(static_cast<std::size_t>(0))->GetSizer();
    ASSERT_NE(line, nullptr) << "the check box with the lock";
    EXPECT_EQ(line->GetItem(1)->GetWindow(), bare->GetLockButton());
    auto* check =
        dynamic_cast<wxCheckBox*>(line->GetItem(static_cast<std::size_t>(0))->GetWindow());
    ASSERT_NE(check, nullptr);
    // The check box takes over the item's id and shows its name without the colon that a name
    // label would get.
    EXPECT_EQ(check->GetId(), bare->GetUIId());
    EXPECT_EQ(check->GetLabel(), "Staple");
}

TEST_F(OptionItemRows, MakesButtonContainersWithoutRow)
{
    const long session = Open(5);
    // The container is a local object and not allocated with new, so it must go out of scope
    // before its parent frame is deleted; a window removes itself from its parent when destroyed.
    JPUIBase container(session, &Frame(), wxID_OK, "OK");
    EXPECT_EQ(container.GetLockButton(), nullptr);
    // An item without an icon answers -1 here, so the id cannot be used for a lookup unchecked.
    EXPECT_EQ(container.GetIconId(), -1);
    EXPECT_FALSE(container.IsUpdating());
    EXPECT_FALSE(container.GetDialogOn());
    auto* button = dynamic_cast<wxButton*>(container.GetUIHandle());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetId(), wxID_OK);
}
