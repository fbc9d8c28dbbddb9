// The job-option container: the change path with every answer of the model (accepted, a
// constraint with the dialog's OK or Cancel, a value the preferred printer blocks, a failure),
// the refresh after a resolution, enabling from the model, option lists, sub-headers, scrolling
// a container into view and the job constraint dialog's title.
#include "OptionContainers.h"

#include "JPGroupPanelBase.h"
#include "JPJobSubHeader.h"

#include "CNArrowBitmap.h"
#include "CNBitmapButton.h"
#include "EventPump.h"
#include "JPJob.h"
#include "JobManager.h"
#include "ModalTesting.h"
#include "QnModelResult.h"

#include <wx/choice.h>
#include <wx/frame.h>

#include <algorithm>

namespace {

using Dialogs = ScriptedConstraintDialogs;

// Matches the whole text of a recorded call, wherever it stands; the order of calls is not
// checked.
bool Holds(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The paper-catalog selector: records, with the refresh that follows a change, in order.
class CatalogItem : public TextOptionControl
{
public:
    // Keeps a reference to the caller's list, so that list must outlive the item.
    CatalogItem(long session, wxWindow* parent, std::vector<std::string>& steps)
        : TextOptionControl(session, parent, L"*MediaType"), m_steps(steps)
    {
        m_type = 14;
    }
    void PopulatePaperCatalog() override { m_steps.push_back("PopulatePaperCatalog"); }
    // Records under the name of the refresh that leads here. The tests take a call of UpdateButton
    // as the sign that UpdateControlSetting ran.
    void UpdateButton() override { m_steps.push_back("UpdateControlSetting"); }

private:
    std::vector<std::string>& m_steps;
};

// An item with a list of options, selected by position.
class ChoiceItem : public JPUIBase
{
public:
    ChoiceItem(long session, wxWindow* parent) : JPUIBase(session, parent, L"*MediaType", 0)
    {
        m_choice = new wxChoice(this, m_nUIId);
        AddControl(m_choice, 2);
    }
    using UIBase::GetUISelection;
    using UIBase::SetUISelection;
    // Clearing a wxChoice also drops its selection, so whoever sets new options has to put the
    // position back afterwards.
    void SetOptions(const std::vector<CStdStr<wchar_t>>& options) override
    {
        m_choice->Clear();
        for (const CStdStr<wchar_t>& option : options)
            m_choice->Append(wxString(option));
    }
    // Gives -1 (wxNOT_FOUND) while nothing is selected.
    long GetUISelection() const override { return m_choice->GetSelection(); }
    void SetUISelection(long index) override { m_choice->SetSelection(static_cast<int>(index)); }
    wxString Shown() const { return m_choice->GetStringSelection(); }

private:
    wxChoice* m_choice = nullptr;
};

class ChangePath : public OptionContainerTest
{
};

} // namespace

// Each case types a value and compares model, item, dialogs and notice. Heavyweight conflicts with
// the tumble duplex set beforehand, Gloss does not. OK leaves Heavyweight in the model; Cancel
// puts model and item back to Plain. With the item's dialog already open no second one appears:
// the model stays at Plain while the item goes on showing what was typed. The blocked value brings
// a message and no constraint dialog.
TEST_F(ChangePath, AppliesTheModelsAnswer)
{
    struct Case
    {
        const char* name;
        const wchar_t* preference; // the preferred printer chosen before
        const char* typed;
        Dialogs::Answer answer;
        bool dialogAlreadyOn;
        const wchar_t* media; // the model's media afterwards
        const char* shown;    // what the item shows afterwards
        int dialogs;
        bool notice;
        bool refreshed; // UpdateControlSetting ran
    };
    const Case cases[] = {
        {"accepted", L"None", "Gloss", Dialogs::Cancel, false, L"Gloss", "Gloss", 0, false, true},
        {"constrained, OK", L"None", "Heavyweight", Dialogs::OK, false, L"Heavyweight",
         "Heavyweight", 1, false, true},
        {"constrained, resolved while built", L"None", "Heavyweight", Dialogs::ResolvedWhileBuilt,
         false, L"Heavyweight", "Heavyweight", 1, false, true},
        {"constrained, Cancel", L"None", "Heavyweight", Dialogs::Cancel, false, L"Plain", "Plain",
         1, false, false},
        {"constrained, dialog already open", L"None", "Heavyweight", Dialogs::Cancel, true,
         L"Plain", "Heavyweight", 0, false, true},
        {"blocked", L"P2", "Gloss", Dialogs::Cancel, false, L"Plain", "Plain", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long session = Open();
        // Sets up the conflict. Without it Heavyweight would have nothing to collide with and the
        // constraint cases would open no dialog.
        ASSERT_EQ(Model().SetControlSetting(L"*Duplex", L"DuplexTumble"), kModelResultOk);
        ASSERT_EQ(Model().SetControlSetting(L"*QnVVPreference", c.preference), kModelResultOk);
        RecordingContainer* container = AddContainer(session);
        TextOptionControl* item = AddItem(container, L"*MediaType");
        item->SetDialogOn(c.dialogAlreadyOn);
        // The record of opened dialogs outlives a pass of the loop, so it is emptied to make the
        // count below belong to this case alone.
        m_dialogs.m_opened.clear();
        // The callback checks that the item is marked as having a dialog during the scripted one.
        // Further down the mark must be back at its earlier value, which is true only in the case
        // that started with it set.
        m_dialogs.Then(c.answer, {{L"*MediaType", L"Heavyweight"}, {L"*Duplex", L"None"}},
                       [&] { EXPECT_TRUE(item->GetDialogOn()); });

        ShownMessage notice;
        // The message box is modal, so the typing has to run inside wxTEST_DIALOG, which answers
        // it and lets the call return.
        if (c.notice) {
            wxTEST_DIALOG(Type(item, c.typed), ExpectMessage(notice));
        } else {
            Type(item, c.typed);
        }

        EXPECT_EQ(Current(L"*MediaType"), c.media);
        EXPECT_EQ(item->Field()->GetValue(), c.shown);
        EXPECT_EQ(static_cast<int>(m_dialogs.m_opened.size()), c.dialogs);
        EXPECT_EQ(item->GetDialogOn(), c.dialogAlreadyOn);
        EXPECT_EQ(item->m_buttonUpdates > 0, c.refreshed);
        // An assertion and not an expectation, because back() on an empty vector is undefined.
        ASSERT_FALSE(container->m_updates.empty()) << "the item's rules apply whatever the answer";
        EXPECT_EQ(container->m_updates.back(), std::make_pair(static_cast<UIBase*>(item), true));
        if (c.notice) {
            EXPECT_EQ(notice.message, "This option is not selectable because you have chosen the "
                                      "prefered printer Back Office.");
            EXPECT_EQ(notice.caption, "Attention");
            // Masked, so other style bits such as an icon do not matter.
            EXPECT_EQ(notice.style & wxOK, wxOK);
            EXPECT_EQ(notice.parent, wxGetTopLevelParent(item->GetParent()));
        }
        // Drops answers the case did not use. The accepted case opens no dialog and would leave
        // its Cancel for the next one, along with a callback that refers to this pass's item.
        m_dialogs.m_steps.clear();
    }
}

// True means the typed value may stay in the item, false that it was taken back or not handled. An
// open dialog gives true, a cancelled one false; an item that is updating and a null item give
// false as well.
TEST_F(ChangePath, AnswersWhetherTheChangeStands)
{
    const long session = Open();
    ASSERT_EQ(Model().SetControlSetting(L"*Duplex", L"DuplexTumble"), kModelResultOk);
    JPUIContainer* container = AddContainer(session);
    TextOptionControl* item = AddItem(container, L"*MediaType");

    item->Field()->ChangeValue("Heavyweight");
    item->SetDialogOn(true);
    EXPECT_TRUE(container->SetControlFromUI(item)) << "an item's open dialog lets the change stand";
    item->SetDialogOn(false);
    // The only answer scripted in this test. The count of unscripted dialogs at the end must be 0,
    // which shows that the other three calls opened none.
    m_dialogs.Then(Dialogs::Cancel);
    EXPECT_FALSE(container->SetControlFromUI(item));
    item->SetUpdating(true);
    EXPECT_FALSE(container->SetControlFromUI(item));
    EXPECT_FALSE(container->SetControlFromUI(nullptr));
    EXPECT_EQ(m_dialogs.m_unscripted, 0);
}

TEST_F(ChangePath, AFailedWriteShowsTheModelsValueAgain)
{
    const long session = Open();
    JPUIContainer* container = AddContainer(session);
    TextOptionControl* item = AddItem(container, L"*MediaType");
    // ChangeValue sends no event, so the change path does not run and the model still holds Plain.
    // The failure is then handed to HandleConstraint directly.
    item->Field()->ChangeValue("Velvet");

    // Returns true although the write failed: the failure counts as dealt with, by showing the
    // model's value again and without opening a dialog.
    EXPECT_TRUE(container->HandleConstraint(item, kModelResultFailed));
    EXPECT_EQ(Current(L"*MediaType"), L"Plain");
    EXPECT_EQ(item->Field()->GetValue(), "Plain");
    EXPECT_TRUE(m_dialogs.m_opened.empty());
}

TEST_F(ChangePath, IgnoresTheEventsOfAnItemWritingItsOwnWidgets)
{
    const long session = Open();
    RecordingContainer* container = AddContainer(session);
    TextOptionControl* item = AddItem(container, L"*MediaType");
    // While an item fills its own widgets they can send change events. The mark stops these from
    // being written back to the model, and the container's rules do not run either.
    item->SetUpdating(true);
    Type(item, "Gloss");
    EXPECT_EQ(Current(L"*MediaType"), L"Plain");
    EXPECT_TRUE(container->m_updates.empty());
}

// The resolution holds two keys, the typed one and *Duplex. Both must reach the items of the
// typing container and those of a second container in the same session, which got no event of its
// own.
TEST_F(ChangePath, OKRefreshesEveryResolvedKeyEverywhere)
{
    for (bool simple : {false, true}) {
        SCOPED_TRACE(simple ? "simple UI" : "full UI");
        const long session = Open();
        Config().m_bSimpleUI = simple;
        ASSERT_EQ(Model().SetControlSetting(L"*Duplex", L"DuplexTumble"), kModelResultOk);
        RecordingContainer* own = AddContainer(session);
        TextOptionControl* item = AddItem(own, L"*MediaType");
        TextOptionControl* ownDuplex = AddItem(own, L"*Duplex");
        RecordingContainer* other = AddContainer(session);
        TextOptionControl* otherMedia = AddItem(other, L"*MediaType");
        TextOptionControl* otherDuplex = AddItem(other, L"*Duplex");
        m_dialogs.Then(Dialogs::OK, {{L"*MediaType", L"Heavyweight"}, {L"*Duplex", L"None"}});
        // Building the containers may already have been recorded, so the log is emptied just
        // before the change under test.
        Calls().clear();

        Type(item, "Heavyweight");

        EXPECT_EQ(Current(L"*Duplex"), L"None");
        // The field shows the option's display text: the model's value None appears as Off.
        for (TextOptionControl* duplex : {ownDuplex, otherDuplex})
            EXPECT_EQ(duplex->Field()->GetValue(), "Off");
        EXPECT_EQ(otherMedia->Field()->GetValue(), "Heavyweight");
        EXPECT_EQ(item->Field()->GetValue(), "Heavyweight");
        for (const char* call : {"Update *MediaType everywhere", "Update *Duplex everywhere",
                                 "Overview =", "SettingChanged"})
            EXPECT_TRUE(Holds(Calls(), call)) << call << " in " << testing::PrintToString(Calls());
        // The summary is brought up to date for the resolved key only in the simple UI; the full
        // UI must not make that call.
        EXPECT_EQ(Holds(Calls(), "Summary *Duplex"), simple);
        // The container's own items of the resolution re-read the model and apply their rules.
        const std::vector<std::pair<UIBase*, bool>> rules = {
            {item, false}, {ownDuplex, false}, {item, false}, {ownDuplex, false}, {item, true}};
        // Order matters here. The two items of this container are gone through twice with false,
        // media before duplex as in the resolution, which makes four entries. The typed item
        // follows once with true, after the resolved values are in place.
        EXPECT_EQ(own->m_updates, rules);
        EXPECT_EQ(m_dialogs.m_opened.at(0).title, "Conflict");
        // True on this path, where the resolution reaches the model. OpenJobConstraintDlg opens
        // its dialog with false and leaves the model as it was.
        EXPECT_TRUE(m_dialogs.m_opened.at(0).apply);
        EXPECT_EQ(m_dialogs.m_opened.at(0).attached, nullptr);
    }
}

TEST_F(ChangePath, APaperCatalogItemAppliesItsEntryBeforeTheRefresh)
{
    const long session = Open();
    ASSERT_EQ(Model().SetControlSetting(L"*Duplex", L"DuplexTumble"), kModelResultOk);
    JPUIContainer* container = AddContainer(session);
    std::vector<std::string> steps;
    // Windows are owned by their parent in wxWidgets, so the container destroys the item and the
    // test never deletes it.
    auto* item = new CatalogItem(session, container, steps);
    container->AddUIBase(item, false);
    m_dialogs.Then(Dialogs::OK, {{L"*MediaType", L"Heavyweight"}, {L"*Duplex", L"None"}});

    Type(item, "Heavyweight");

    // Stops here when nothing was recorded, because front() needs at least one step. The catalog
    // has to be filled first, so that the refresh that follows works on the new entry.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "PopulatePaperCatalog");
    EXPECT_EQ(steps.at(1), "UpdateControlSetting");
}

TEST_F(ChangePath, EnablesItemsOnlyAsFarAsTheModelDoes)
{
    const long session = Open();
    JPUIContainer* container = AddContainer(session);
    TextOptionControl* media = AddItem(container, L"*MediaType");
    TextOptionControl* duplex = AddItem(container, L"*Duplex");
    // The model's own state limits what the container can do: EnableUIs(true) brings *MediaType
    // back but must leave *Duplex disabled, while EnableUIs(false) disables both.
    ASSERT_EQ(Model().SetControlEnabled(L"*Duplex", false), kModelResultOk);

    container->EnableUIs(false);
    EXPECT_FALSE(media->IsThisEnabled());
    EXPECT_FALSE(duplex->IsThisEnabled());
    container->EnableUIs(true);
    EXPECT_TRUE(media->IsThisEnabled());
    EXPECT_FALSE(duplex->IsThisEnabled());
    EXPECT_TRUE(container->EnableControlUI(L"*MediaType"));
    // No item with this keyword was added to the container, so there is nothing to enable and the
    // answer is false.
    EXPECT_FALSE(container->EnableControlUI(L"*QnNotes1"));
}

TEST_F(ChangePath, NewOptionsKeepTheSelectedPosition)
{
    const long session = Open();
    JPUIContainer* container = AddContainer(session);
    auto* item = new ChoiceItem(session, container);
    container->AddUIBase(item, false);
    item->SetOptions({L"Plain", L"Gloss", L"Heavyweight"});
    // The long literal matches the overload that takes a position, since the class also brings in
    // the overloads of UIBase.
    item->SetUISelection(1L);

    // Position 1 was Gloss and is Plain in the new order. The selection follows the position, not
    // the text, so the item now shows Plain.
    container->UpdateUIOptions(L"*MediaType", {L"Gloss", L"Plain", L"Heavyweight"});
    EXPECT_EQ(item->Shown(), "Plain");
}

TEST_F(ChangePath, FindsItemsAddedAfterALookup)
{
    const long session = Open();
    JPUIContainer* container = AddContainer(session);
    AddItem(container, L"*MediaType");
    // This failed lookup is the point of the test: if the container remembered the miss, the item
    // added next would never be found. When two items share a keyword, the one added first is
    // returned.
    EXPECT_EQ(container->GetUIBaseFromKeyword(L"*Duplex"), nullptr);
    TextOptionControl* first = AddItem(container, L"*Duplex");
    AddItem(container, L"*Duplex");
    EXPECT_EQ(container->GetUIBaseFromKeyword(L"*Duplex"), first);
}

TEST_F(ChangePath, AddsASubHeaderInTheStateAsked)
{
    const long session = Open();
    JPUIContainer* container = AddContainer(session);
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        JPPanelHeader* header = container->AddSubHeader(L"Finishing", open, wxNullBitmap);
        ASSERT_NE(header->GetArrowButton(), nullptr);
        EXPECT_NE(dynamic_cast<JPJobSubHeader*>(header), nullptr);
        EXPECT_EQ(header->GetTitle(), L"Finishing");
        // The container does not take the added header as its own sub-header; GetSubHeader stays
        // null.
        EXPECT_EQ(container->GetSubHeader(), nullptr);
        const CNBitmapButton& arrow = *header->GetArrowButton();
        // Draws the arrow afresh, down for open and right for closed, on the button's own
        // background colour, so that the pictures can be compared pixel by pixel.
        const CNArrowBitmap expected(open ? ArrowDown : ArrowRight, true, wxSize(10, 10), 5,
                                     wxColour(100, 100, 100), arrow.m_bgColour);
        const wxImage shown = arrow.m_bmpNormal.ConvertToImage();
        const wxImage wanted = expected.m_bitmap.ConvertToImage();
        // Must hold before the comparison below, which reads width times height times 3 bytes
        // (red, green, blue) from both images and would run past the end of a smaller one.
        ASSERT_EQ(shown.GetSize(), wanted.GetSize());
        EXPECT_TRUE(std::equal(shown.GetData(),
                               shown.GetData() + shown.GetWidth() * shown.GetHeight() * 3,
                               wanted.GetData()));
        const wxSizerItem* placed = container->GetSizer()->GetItem(header);
        ASSERT_NE(placed, nullptr);
        // Masked, because only these two flags are of interest; the border of 10 applies on the
        // right side through wxRIGHT.
        EXPECT_EQ(placed->GetFlag() & (wxEXPAND | wxRIGHT), wxEXPAND | wxRIGHT);
        EXPECT_EQ(placed->GetBorder(), 10);
    }
}

TEST_F(ChangePath, ScrollsAContainerIntoView)
{
    const long session = Open();
    auto* view = new JPUIContainer(session, &Frame(), L"", wxPoint(0, 0), wxSize(300, 200));
    view->SetScrollRate(10, 10);
    view->SetVirtualSize(300, 1000);
    auto* inner = new JPUIContainer(session, view, L"", wxPoint(0, 600), wxSize(280, 100));
    // Lets pending size and layout events run, so that the positions read next are the settled
    // ones.
    PumpEvents();
    // Guards the test itself: the inner container at 600 has to start below a view 200 high, or
    // the checks would pass without any scrolling.
    ASSERT_LT(view->GetClientSize().GetHeight(), inner->GetPosition().y);

    inner->SetUIVisible(view);
    PumpEvents();

    // A child's position is relative to the visible area of its scrolled parent, so it changes
    // with scrolling. The whole container has to fit between 0 and the client height.
    const wxRect shown(inner->GetPosition(), inner->GetSize());
    EXPECT_GE(shown.GetTop(), 0);
    EXPECT_LE(shown.GetBottom(), view->GetClientSize().GetHeight());
}

TEST_F(ChangePath, ScrollsOneLineAtATime)
{
    const long session = Open();
    auto* view = new JPUIContainer(session, &Frame(), L"", wxPoint(0, 0), wxSize(300, 200));
    view->SetScrollRate(10, 10);
    view->SetVirtualSize(300, 1000);
    PumpEvents();
    wxScrollWinEvent down(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    down.SetEventObject(view);
    // The event goes straight to the handler, so the result does not depend on a real scroll bar.
    view->GetEventHandler()->ProcessEvent(down);
    // Counted in scroll units and not in pixels: one line is 1, which at the rate set above is 10
    // pixels.
    EXPECT_EQ(view->GetScrollPos(wxVERTICAL), 1);
    EXPECT_EQ(view->GetSize(), wxSize(300, 200));
}

TEST_F(ChangePath, NamesTheJobInTheJobConstraintDialogOfSeveralJobs)
{
    struct Case
    {
        int jobs;
        const wchar_t* name;
        const char* title;
    };
    // The title gains the job's name only when there are several jobs and the name is not empty;
    // otherwise it stays plain, without a dangling colon.
    const Case cases[] = {
        {1, L"Report", "Conflict"},
        {2, L"Report", "Conflict: Report"},
        {2, L"", "Conflict"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const long session = Open(c.jobs);
        Session().GetJobManager().GetJob(0)->m_strTitle = c.name;
        JPUIContainer* container = AddContainer(session);
        m_dialogs.m_opened.clear();
        m_dialogs.Then(Dialogs::OK, {{L"*Duplex", L"DuplexNoTumble"}});
        std::vector<KeyValue> resolved = {{L"*PageSize", L"A4"}};

        EXPECT_TRUE(container->OpenJobConstraintDlg(session, container, 0, resolved));
        ASSERT_EQ(m_dialogs.m_opened.size(), 1u);
        EXPECT_EQ(m_dialogs.m_opened[0].title, c.title);
        EXPECT_FALSE(m_dialogs.m_opened[0].apply);
        // The dialog's answer is added to what the caller passed in: one *PageSize pair before,
        // and *Duplex after it makes two.
        EXPECT_EQ(resolved.size(), 2u);
        EXPECT_EQ(Current(L"*Duplex"), L"None") << "the caller applies the resolution";
    }
}

// Three placements. Nested sits in a panel inside the feature panel and gets that panel, the one
// directly below it. Direct is itself the child of the feature panel, so it gets itself. Loose has
// no feature panel above it and falls back to itself.
TEST_F(ChangePath, ScrollsTheWindowJustBelowItsFeaturePanel)
{
    const long session = Open();
    auto* panel = new JPGroupPanelBase(session, &Frame(), KeyValue());
    auto* scroller = new wxPanel(panel);
    auto* nested = new JPUIContainer(session, scroller);
    auto* direct = new JPUIContainer(session, panel);
    auto* loose = new JPUIContainer(session, &Frame());
    EXPECT_EQ(nested->GetControlContainer(), scroller);
    EXPECT_EQ(direct->GetControlContainer(), direct);
    EXPECT_EQ(loose->GetControlContainer(), loose);
}

TEST_F(ChangePath, GivesMarginItemsTheDefaultUnit)
{
    // Records each unit it is given, so the test sees whether the call came, how often and with
    // which text.
    class MarginItem : public TextOptionControl
    {
    public:
        using TextOptionControl::TextOptionControl;
        void SetUIUnit(const CStdStr<wchar_t>& unit) override { m_units.push_back(unit); }
        std::vector<CStdStr<wchar_t>> m_units;
    };
    const long session = Open();
    JPUIContainer* container = AddContainer(session);
    auto* margin = new MarginItem(session, container, L"*PageSize");
    // Apart from the keyword, this is the only difference between the two items; ResetUIUnit must
    // reach the one with this type exactly once and leave the other alone.
    margin->m_type = 20;
    auto* other = new MarginItem(session, container, L"*MediaType");
    container->AddUIBase(margin, false);
    container->AddUIBase(other, false);

    container->ResetUIUnit();
    EXPECT_EQ(margin->m_units, std::vector<CStdStr<wchar_t>>{Model().GetDefaultUnit()});
    EXPECT_TRUE(other->m_units.empty());
}
