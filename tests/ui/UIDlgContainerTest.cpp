// Dialog containers: the hidden registry, the Cancel and OK pair, OK and Cancel with an open
// drop-down or Num Lock on, replacing the registry, rules by key, events reaching the registry
// and the toolkit's own OK handling; and a sample dialog of these classes on screen.
#include "TestItems.h"

#include "EventPump.h"
#include "GuiTest.h"
#include "ModalTesting.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "UIDlgContainer.h"
#include "UILanguageManager.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace {

class UIDialogs : public GuiTest
{
};

// A dialog whose OK and Cancel first give an open drop-down the chance to close, as the module's
// dialogs do, and which records what reaches OnUIEvents.
class EscapeAwareDialog : public UIDlgContainer
{
public:
    // The order of the calls fixes the registry: the item takes index 0, then CreateOKCancelUIs
    // adds Cancel at 1 and OK at 2. The tests below count on these indexes.
    explicit EscapeAwareDialog(wxWindow* parent) : UIDlgContainer(parent, L"Dialog")
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        item = new RunItem(this, 500, 1, "*Copies");
        AddUIBase(item);
        column->Add(item, wxSizerFlags().Border());
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        CreateOKCancelUIs(buttons, wxALL, 5);
        column->Add(buttons, wxSizerFlags().Right());
        SetSizerAndFit(column);
    }
    void OnCommandEvent(wxCommandEvent& event) override
    {
        const int id = event.GetId();
        // OnEscapeKey answers true when the click was used up by the drop-down. Returning then
        // keeps the click from the base class, which would end the dialog. Other ids skip the
        // check and go straight on.
        if ((id == wxID_OK || id == wxID_CANCEL) && OnEscapeKey(id))
            return; // it only closed a drop-down
        UIDlgContainer::OnCommandEvent(event);
    }
    bool OnUIEvents(int id) override
    {
        // The id is noted before the base class handles it, so the list shows the order of arrival
        // whatever the registry does with the event.
        ids.push_back(id);
        return UIDlgContainer::OnUIEvents(id);
    }
    wxButton* Button(int id)
    {
        // The lookup gives null for an id that is not registered, and the cast is unchecked, so
        // call this with wxID_OK or wxID_CANCEL while the dialog still has the registry its
        // constructor filled.
        return static_cast<wxButton*>(GetUIBaseFromUIId(id)->GetUIHandle());
    }

    RunItem* item;
    std::vector<int> ids;
};

// Num Lock switched on for the life of the object, through the X server.
class NumLockOn
{
public:
    NumLockOn()
    {
        // A key press toggles the lock, so it is sent only when the lock is off; pressing without
        // looking would switch a lit lock off.
        if (!wxGetKeyState(WXK_NUMLOCK))
            PressKey(WXK_NUMLOCK);
    }
    ~NumLockOn()
    {
        // The state is read again instead of remembered: if the lock went off in the meantime,
        // another press would switch it back on.
        if (wxGetKeyState(WXK_NUMLOCK))
            PressKey(WXK_NUMLOCK);
    }
    // A copy's destructor would switch the lock off while the first object still relies on it.
    NumLockOn(const NumLockOn&) = delete;
    NumLockOn& operator=(const NumLockOn&) = delete;
};

} // namespace

TEST_F(UIDialogs, AFreshDialogHasAHiddenEmptyRegistry)
{
    UIDlgContainer dialog(&Frame(), L"Fresh");
    ASSERT_NE(dialog.GetContainer(), nullptr);
    EXPECT_EQ(dialog.GetContainer()->GetParent(), &dialog);
    EXPECT_FALSE(dialog.GetContainer()->IsShown());
    EXPECT_EQ(dialog.GetUISize(), 0);
    EXPECT_EQ(dialog.GetUI(0), nullptr);
    // An index outside the registry gives -1 as the id and null as the item, for an empty registry
    // as well as for a negative index.
    EXPECT_EQ(dialog.GetUIId(0), -1);
    EXPECT_EQ(dialog.GetUIId(-1), -1);
    EXPECT_EQ(dialog.GetUIBaseFromUIId(wxID_OK), nullptr);
}

TEST_F(UIDialogs, CancelAndOKAreRegisteredInThatOrder)
{
    EscapeAwareDialog dialog(&Frame());
    // Fatal on failure, because the checks below dereference the entries at indexes 1 and 2.
    ASSERT_EQ(dialog.GetUISize(), 3);
    EXPECT_EQ(dialog.GetUIId(0), 500);
    EXPECT_EQ(dialog.GetUIId(1), wxID_CANCEL);
    EXPECT_EQ(dialog.GetUIId(2), wxID_OK);
    EXPECT_EQ(dialog.GetUI(3), nullptr);
    UIBase* ok = dialog.GetUIBaseFromUIId(wxID_OK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok, dialog.GetUI(2));
    EXPECT_TRUE(ok->IsInDialog());
    EXPECT_EQ(dialog.GetDefaultItem(), ok->GetUIHandle());
    EXPECT_LT(dialog.GetUI(1)->GetPosition().x, ok->GetPosition().x) << "Cancel left of OK";
}

TEST_F(UIDialogs, OKAndCancelFirstCloseAnOpenDropDown)
{
    EscapeAwareDialog dialog(&Frame());
    auto* dropDown = new DropDown(&dialog);
    dialog.Show();
    struct Case
    {
        int id;
        bool open;
        bool onlyClosesIt;
    };
    // The answer is true only for OK or Cancel together with an open drop-down. With 4001, an
    // ordinary id, the drop-down is open and the answer is still false, so the event would go its
    // normal way.
    const Case cases[] = {
        {wxID_OK, false, false},     {wxID_OK, true, true}, {wxID_CANCEL, true, true},
        {wxID_CANCEL, false, false}, {4001, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.open ? " open" : " closed"));
        dropDown->open = c.open;
        // OnEscapeKey is given nothing but an id, so the drop-down has to be set up as window
        // state beforehand. Focus changes arrive through the event loop, hence the wait before the
        // call.
        dropDown->field->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == dropDown->field; }));
        EXPECT_EQ(UIDlgContainer::OnEscapeKey(c.id), c.onlyClosesIt);
    }
}

TEST_F(UIDialogs, CancelClosesTheDialogWithNumLockOn)
{
    EscapeAwareDialog dialog(&Frame());
    NumLockOn numLock;
    ASSERT_TRUE(wxGetKeyState(WXK_NUMLOCK)) << "GTK reports the lock's toggle as held down";
    // No drop-down exists here, so the answer must be false in spite of the lock. With true, the
    // dialog's OnCommandEvent would swallow the Cancel click and the modal loop below would not
    // end through it.
    EXPECT_FALSE(UIDlgContainer::OnEscapeKey(wxID_CANCEL));
    const int result = RunModal(dialog, [&] { ClickOn(*dialog.Button(wxID_CANCEL)); });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(UIDialogs, EventsReachTheRegistryAndStillEndTheDialog)
{
    EscapeAwareDialog dialog(&Frame());
    const int result = RunModal(dialog, [&] {
        // SetValue sends a text event as typing does. Field 1 of item 500 has the id 501, which is
        // therefore the first id recorded; the click on OK adds the second.
        dialog.item->Field(1)->SetValue("2");
        ClickOn(*dialog.Button(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.ids, (std::vector<int>{501, wxID_OK}));
}

TEST_F(UIDialogs, ANewRegistryReplacesTheOldOneWithItsItems)
{
    EscapeAwareDialog dialog(&Frame());
    // A weak reference turns null when the window is destroyed, so the old registry can be tested
    // after the swap without touching a dead pointer.
    wxWeakRef<UIContainer> old = dialog.GetContainer();
    auto* replacement = new RecordingContainer(&dialog);
    dialog.SetContainer(replacement);

    EXPECT_FALSE(old) << "the old registry is destroyed";
    EXPECT_EQ(dialog.GetContainer(), replacement);
    EXPECT_EQ(dialog.GetUISize(), 0);
    EXPECT_EQ(dialog.GetUIBaseFromUIId(wxID_OK), nullptr);

    // The item's window outlives the registry that listed it, being a child of the dialog, so the
    // same item can be registered again.
    dialog.AddUIBase(dialog.item);
    EXPECT_EQ(dialog.GetUIBaseFromKeyword(L"*Copies", 0), dialog.item);
    // Called directly, without a control sending anything: the override records 501 and the base
    // class passes it to whichever registry is set now.
    dialog.OnUIEvents(501);
    EXPECT_EQ(replacement->ids, std::vector<int>{501}) << "events go to the new registry";

    // Replacing destroys the registry set before, so passing the current one again must be
    // recognised, or the dialog would keep a pointer to a destroyed window.
    dialog.SetContainer(replacement);
    EXPECT_EQ(dialog.GetContainer(), replacement) << "setting the same registry keeps it";
}

TEST_F(UIDialogs, RulesByKeyGoToTheFirstItemWithTheKey)
{
    UIDlgContainer dialog(&Frame(), L"Rules");
    auto* first = new RunItem(&dialog, 500, 0, "*Duplex");
    auto* second = new RunItem(&dialog, 510, 0, "*Duplex");
    dialog.AddUIBase(first);
    dialog.AddUIBase(second);
    struct Case
    {
        const wchar_t* key;
        std::size_t firstRules;
    };
    // All rows work on the same two items and rules add up, so the matching key comes last: the
    // empty and the unknown key must leave the count at 0 before "*Duplex" raises it to 1.
    const Case cases[] = {{L"", 0}, {L"*Staple", 0}, {L"*Duplex", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.key << "'");
        dialog.AddUpdateUIInfo(CStdStr<wchar_t>(c.key), 4, 900);
        EXPECT_EQ(first->GetUpdateInfoSet().size(), c.firstRules);
        EXPECT_TRUE(second->GetUpdateInfoSet().empty());
    }
}

namespace {

// A small dialog of the framework's classes as the module's dialogs build theirs: labels with the
// UI face, items registered in the dialog's container, one of them disabled by another option,
// the disabled tooltip under the mouse, and the Cancel and OK row.
class SampleDialog : public UIDlgContainer
{
public:
    explicit SampleDialog(wxWindow* parent) : UIDlgContainer(parent, L"Finishing")
    {
        // The label and the value given here come back in the disabled tooltip as "Two-Sided: Long
        // Edge".
        duplex = new ValueItem(this, 500, "*Duplex", "Two-Sided", "Long Edge");
        auto* sides = new wxChoice(duplex, 501);
        sides->Append({"Off", "Long Edge", "Short Edge"});
        sides->SetSelection(1);
        Finish(duplex, sides);
        copies = new RunItem(this, 510, 1, "*Copies");
        copies->Field(1)->SetValue("1");
        staple = new RunItem(this, 520, 0, "*Staple");
        staple->SetName("Staple");
        Finish(staple, new wxCheckBox(staple, 521, "Top left"));

        auto* grid = new wxFlexGridSizer(2, wxSize(12, 10));
        AddRow(grid, "Two-Sided:", duplex);
        AddRow(grid, "Copies:", copies);
        AddRow(grid, "Staple:", staple);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        CreateOKCancelUIs(buttons, wxLEFT, 8);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(grid, wxSizerFlags().Border(wxALL, 16));
        column->Add(new wxStaticLine(this), wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 16));
        column->Add(buttons, wxSizerFlags().Right().Border(wxALL, 16));
        SetSizerAndFit(column);
        CreateDummyTextCtrl();

        staple->EnableUI(false);
        // The key must be added before the tooltip is built, since the text is made from the list
        // of disabled keys at that moment. The item for "*Duplex" is already in the container by
        // then, through AddRow.
        staple->AddDisabledKey("*Duplex");
        // A disabled window gets no mouse events on GTK, but GTK shows its tooltip.
        staple->SetToolTip(m_pContainer->GetDisabledToolTip(staple->GetDisabledKeys()));
    }

    ValueItem* duplex;
    RunItem* copies;
    RunItem* staple;

private:
    static void Finish(UIBase* item, wxWindow* control)
    {
        // The control goes into the sizer the item already has. SetSizeHints then fits the item to
        // its new content, so that the grid later lays out the row with the right size.
        item->GetSizer()->Add(control, wxSizerFlags().CenterVertical());
        item->GetSizer()->SetSizeHints(item);
    }
    void AddRow(wxFlexGridSizer* grid, const wxString& label, UIBase* item)
    {
        // The label is a plain child of the dialog; the item alone is registered, so labels take
        // no index in the registry.
        grid->Add(UIBase::CreateStaticUI(this, UILanguageManager::Localize1(label), true),
                  wxSizerFlags().CenterVertical().Right());
        grid->Add(item, wxSizerFlags().CenterVertical());
        AddUIBase(item);
    }
};

} // namespace

TEST_F(UIDialogs, ASampleDialogShowsItsRowsTheButtonsAndTheDisabledTip)
{
    // Made with new because the frame, as parent, owns the dialog and destroys it with its other
    // children.
    auto* dialog = new SampleDialog(&Frame());
    dialog->Move(200, 100);
    dialog->Show();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(*dialog, "sample-dialog"));
    wxImage saved;
    ASSERT_TRUE(saved.LoadFile(ArtifactPath("sample-dialog"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(saved.GetSize(), dialog->GetSize());

    // The mouse over the disabled item: its tooltip tells why it is disabled.
    const wxRect staple = dialog->staple->GetScreenRect();
    // Several small steps instead of one jump, so that the toolkit sees the mouse moving inside
    // the item, at half its height.
    for (const int x : {2, 8, 14})
        MoveMouseTo(staple.GetPosition() + wxPoint(x, staple.height / 2));
    PumpEvents(std::chrono::milliseconds(1500)); // the toolkit's tooltip delay
    // The tooltip is a window of its own and may reach past the dialog, so the picture takes in
    // 120 pixels more on the left and right and 40 more above and below.
    EXPECT_TRUE(
        SaveScreenshot(dialog->GetScreenRect().Inflate(120, 40), "sample-dialog-disabled-tip"));
    const wxString tip = dialog->staple->GetToolTipText();
    EXPECT_EQ(tip, dialog->GetContainer()->GetDisabledToolTip(dialog->staple->GetDisabledKeys()));
    EXPECT_NE(tip.Find("Two-Sided: Long Edge"), wxNOT_FOUND);
}
