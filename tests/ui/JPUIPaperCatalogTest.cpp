// The paper catalog selector in a feature panel: applying an entry, the disabled controls that
// block one and the window its warning stands on, the print-size window's exception, locking in
// the lock-editing window, the question about an entry the combo box lacks, the catalog dialog
// through "Select...", the tooltip.
#include "PaperCatalogs.h"

#include "CNComboBox.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

// Answers the next catalog dialog from inside its modal run: picks the row of `entry`, then
// clicks `answer`.
void AnswerCatalogDialog(int answer, const wxString& entry, int* opened)
{
    // Everything is captured by value, since the function runs after this one has returned, when
    // the modal loop handles its events. `opened` is a pointer, so the caller's counter has to
    // live until the dialog has closed.
    wxTheApp->CallAfter([=] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<JPDlgPaperCatalog*>(window);
            if (dialog == nullptr || !dialog->IsModal())
                continue;
            // Counted before the row is looked for. If no row matches, nothing is picked, but the
            // answer is still clicked, so the modal loop ends.
            ++*opened;
            JPPCListCtrl& list = *dialog->m_list;
            for (long row = 0; row < list.GetItemCount(); ++row) {
                if (list.GetItemText(row, 0) == entry)
                    list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            }
            ClickButton(*dialog, answer);
            return;
        }
    });
}

// The selector is placed in a recording container, which carries a pick on into the model. The
// tests change the combo box or the model and then compare the two, along with the tooltip and the
// warnings.
class PaperCatalogSelector : public PaperCatalogTest
{
protected:
    JPUIPaperCatalog* AddSelector()
    {
        RecordingContainer* container = AddContainer(Id());
        auto* selector = new JPUIPaperCatalog(Id(), container, L"*QnPCMID", 257);
        container->AddUIBase(selector, /*inDialog=*/false);
        container->GetSizer()->Add(selector, wxSizerFlags().Border(wxALL, 10));
        container->SetSize(Frame().GetClientSize());
        container->Layout();
        selector->SetUIFromControl();
        return selector;
    }
    // The user picks the entry in the combo box; the container writes it into the model.
    static void Choose(JPUIPaperCatalog& selector, const wxString& name)
    {
        CNComboBox& combo = *selector.GetComboBoxHandle();
        const int index = combo.FindString(name, true);
        ASSERT_NE(index, wxNOT_FOUND) << name;
        combo.SetSelection(index);
        // The pick is announced by hand: the event names the combo box as its source and carries
        // the index, as a user's choice would.
        wxCommandEvent event(wxEVT_CHOICE, combo.GetId());
        event.SetEventObject(&combo);
        event.SetInt(index);
        combo.GetEventHandler()->ProcessEvent(event);
    }
    // Disabled for the window and for every loaded job.
    void Disable(const std::wstring& key)
    {
        ASSERT_GE(Model().SetControlEnabled(key, false), 0);
        for (int32_t job = 0; job < 2; ++job)
            Model().SetJobControlEnabled(job, key, false);
    }
    static wxString Shown(const JPUIPaperCatalog& selector)
    {
        wxString text;
        selector.GetUISelection(text);
        return text;
    }
    static wxString Tip(const JPUIPaperCatalog& selector)
    {
        return selector.GetComboBoxHandle()->GetToolTipText();
    }
    bool Locked(const std::wstring& key) const
    {
        bool locked = false;
        Model().GetControlLocked(key, locked);
        return locked;
    }
};

} // namespace

TEST_F(PaperCatalogSelector, AppliesAnEntrysSettingsAndShowsThemAsTooltip)
{
    OpenCatalog();
    JPUIPaperCatalog* selector = AddSelector();
    EXPECT_EQ(selector->GetUIType(), 14);
    EXPECT_EQ(Shown(*selector), "none defined");
    EXPECT_TRUE(Tip(*selector).empty());

    // One pick writes three options: the entry's id pc-3, its page size and its media type. The
    // tooltip is searched for the two names only, so its layout is free to change.
    Choose(*selector, "Letter Heavy");
    EXPECT_EQ(Current(L"*QnPCMID"), L"pc-3");
    EXPECT_EQ(Current(L"*PageSize"), L"Letter");
    EXPECT_EQ(Current(L"*MediaType"), L"Heavyweight");
    EXPECT_NE(Tip(*selector).Find("Heavyweight"), wxNOT_FOUND) << Tip(*selector);
    EXPECT_NE(Tip(*selector).Find("Letter"), wxNOT_FOUND);
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(Frame(), "paper-catalog-selector"));

    // "-1" applies nothing, asks nothing and clears the tooltip.
    Choose(*selector, "none defined");
    EXPECT_EQ(Current(L"*QnPCMID"), L"-1");
    EXPECT_EQ(Current(L"*MediaType"), L"Heavyweight");
    EXPECT_TRUE(Tip(*selector).empty());

    // Blue is a marker: pc-0 overwrites it with green and returns true, while pc-1 returns false
    // and must leave the caller's colour alone.
    wxColour colour = *wxBLUE;
    EXPECT_TRUE(selector->GetOptionColor(L"pc-0", colour));
    EXPECT_EQ(colour, *wxGREEN);
    colour = *wxBLUE;
    EXPECT_FALSE(selector->GetOptionColor(L"pc-1", colour));
    EXPECT_EQ(colour, *wxBLUE);

}

TEST_F(PaperCatalogSelector, TheWarningListsEveryBlockerOnALineOfItsOwn)
{
    // A static call that needs no selector: the text is built from the name and the pairs alone,
    // each pair on a new line as "key: value" after the sentence.
    const wxString message = JPUIPaperCatalog::BlockedMessage(
        "Letter Heavy", {KeyValue(L"Page Size", L"Letter"), KeyValue(L"Media Type", L"Heavyweight")});
    EXPECT_EQ(message, "Paper catalog 'Letter Heavy' can not be populated, because following "
                       "control(s) are disabled:\nPage Size: Letter\nMedia Type: Heavyweight");
}

TEST_F(PaperCatalogSelector, AnEntryChangingDisabledControlsIsRefusedWithAWarning)
{
    struct Case
    {
        const char* name;
        JPUIScope scope;
        const wchar_t* controlScope;
        bool mediaTypeDisabled;
        bool applied;
        const char* message;
    };
    // In scope 1 a disabled page size is enough to refuse the entry, and a disabled media type
    // adds a second line to the warning. In scope 3 the same disabled page size blocks nothing,
    // and the entry is applied without a message.
    const Case cases[] = {
        {"two blockers", 1, L"KRD", true, false,
         "Paper catalog 'Letter Heavy' can not be populated, because following control(s) are "
         "disabled:\nPage Size: Letter\nMedia Type: Heavyweight"},
        {"the page size alone", 1, L"KRD", false, false,
         "Paper catalog 'Letter Heavy' can not be populated, because following control(s) are "
         "disabled:\nPage Size: Letter"},
        {"the page size alone in the print-size window", 3, L"Driver", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenCatalog(1, c.scope, c.controlScope);
        JPUIPaperCatalog* selector = AddSelector();
        Disable(L"*PageSize");
        if (c.mediaTypeDisabled) {
            Disable(L"*MediaType");
        }
        ShownMessage shown;
        if (c.applied) {
            Choose(*selector, "Letter Heavy");
        } else {
            wxTEST_DIALOG(Choose(*selector, "Letter Heavy"), ExpectMessage(shown, wxID_OK));
            EXPECT_EQ(shown.message, c.message);
            EXPECT_EQ(shown.caption, "Warning");
            EXPECT_EQ(shown.style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
            EXPECT_EQ(shown.parent, &Frame()) << "the window in front";
        }
        // A refusal is all or nothing: the id stays -1, the media type stays Plain even where it
        // was not disabled itself, and the combo box returns to "none defined" although another
        // item had been picked.
        EXPECT_EQ(Current(L"*QnPCMID"), c.applied ? L"pc-3" : L"-1");
        EXPECT_EQ(Current(L"*MediaType"), c.applied ? L"Heavyweight" : L"Plain");
        EXPECT_EQ(Shown(*selector), c.applied ? "Letter Heavy" : "none defined");
        if (c.applied) {
            // In the print-size window the entry's Letter is stored under the print size key, so
            // the disabled page size does not stand in the way.
            EXPECT_EQ(Current(L"*QnPrintSize"), L"Letter");
        }
    }
}

TEST_F(PaperCatalogSelector, TheWarningIsParentedOnTheSelectorsOwnWindow)
{
    OpenCatalog(1, 1, L"KRD");
    JPUIPaperCatalog* selector = AddSelector();
    // The selector in a window of its own; the test's frame stays the application's window.
    auto* own = new wxFrame(nullptr, wxID_ANY, "Catalog window", wxPoint(620, 0), wxSize(400, 300));
    selector->GetParent()->Reparent(own);
    own->Show();
    // With the other frame raised, the window in front and the selector's window differ, so the
    // parent check can tell them apart.
    Frame().Raise();
    PumpEvents();
    ASSERT_EQ(wxGetTopLevelParent(selector), own);
    Disable(L"*PageSize");
    ShownMessage shown;
    wxTEST_DIALOG(Choose(*selector, "Letter Heavy"), ExpectMessage(shown, wxID_OK));
    EXPECT_EQ(shown.caption, "Warning");
    EXPECT_EQ(shown.parent, own);
}

TEST_F(PaperCatalogSelector, LockingInTheLockEditingWindowLocksEveryMediaKey)
{
    for (JPUIScope scope : {5, 1}) {
        SCOPED_TRACE(scope);
        const bool lockWindow = scope == 5;
        OpenCatalog(0, scope);
        Model().SetControlSetting(L"*QnPCMID", L"-1");
        JPUIPaperCatalog* selector = AddSelector();
        std::vector<KeyValue> related;
        Model().GetMediaKeysRelatedToPC(related);
        // The size is asserted first because the loops below would prove nothing over an empty
        // list.
        ASSERT_EQ(related.size(), 2u);
        // Calls recorded while the session and the selector were set up would count too, so the
        // log is emptied right before locking.
        Calls().clear();
        // The return value tells whether locking was carried out: true in scope 5, false in scope
        // 1, where the media keys stay unlocked and no update is logged.
        EXPECT_EQ(selector->SetControlLocked(true), lockWindow);
        for (const KeyValue& pair : related) {
            EXPECT_EQ(Locked(pair.key), lockWindow) << pair.key;
            EXPECT_EQ(std::count(Calls().begin(), Calls().end(),
                                 "Update " + Narrow(pair.key) + " everywhere"),
                      lockWindow ? 1 : 0);
        }
        if (lockWindow) {
            EXPECT_TRUE(Locked(L"*QnPCMID"));
            EXPECT_TRUE(selector->SetControlLocked(false));
            for (const KeyValue& pair : related)
                EXPECT_FALSE(Locked(pair.key)) << pair.key;
            EXPECT_FALSE(Locked(L"*QnPCMID"));
        }
    }
}

TEST_F(PaperCatalogSelector, AsksAboutAnEntryTheComboLacksOnlyWithOneJobAtMost)
{
    struct Case
    {
        int jobs;
        int answer;
        int asked;
        const wchar_t* after;
    };
    // With one job, No keeps the unlisted pc-0 and Yes replaces it by -1. With two jobs nothing is
    // asked and pc-0 stays.
    const Case cases[] = {{1, wxID_NO, 1, L"pc-0"}, {1, wxID_YES, 1, L"-1"}, {2, wxID_YES, 0, L"pc-0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jobs << " jobs, answer " << c.answer);
        OpenCatalog(c.jobs);
        JPUIPaperCatalog* selector = AddSelector();
        // The combo box is cut down to one item, so pc-0, still accepted by the model, is no
        // longer found in it.
        selector->SetOptions({L"none defined"});
        ASSERT_GE(Model().SetControlSetting(L"*QnPCMID", L"pc-0"), 0);
        ShownMessage shown;
        if (c.asked == 0) {
            EXPECT_FALSE(selector->SetUIFromControl());
        } else {
            // SetUIFromControl returns false whatever the answer, also after Yes has put -1 into
            // the model.
            wxTEST_DIALOG(EXPECT_FALSE(selector->SetUIFromControl()),
                          ExpectMessage(shown, c.answer));
            EXPECT_EQ(shown.message, "Invalid paper catalog item! Set to none defined?");
            EXPECT_EQ(shown.caption, "Error");
            EXPECT_EQ(shown.style & (wxYES_NO | wxICON_ERROR), wxYES_NO | wxICON_ERROR);
            EXPECT_EQ(shown.parent, &Frame()) << "the selector's window";
        }
        EXPECT_EQ(shown.count, c.asked);
        EXPECT_EQ(Current(L"*QnPCMID"), c.after);
    }
}

TEST_F(PaperCatalogSelector, SelectOpensTheCatalogDialogAndOnlyOKChangesTheEntry)
{
    OpenCatalog();
    JPUIPaperCatalog* selector = AddSelector();
    Choose(*selector, "Letter Plain");
    const wxString tip = Tip(*selector);
    wxCommandEvent click(wxEVT_BUTTON, selector->GetButtonId());

    int opened = 0;
    // Queued before OnButton, which does not return until the dialog has been answered.
    AnswerCatalogDialog(wxID_CANCEL, "Wide Letter", &opened);
    selector->OnButton(click);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(selector->GetDialogOn());
    EXPECT_EQ(Current(L"*QnPCMID"), L"pc-0");
    EXPECT_EQ(Shown(*selector), "Letter Plain");
    EXPECT_EQ(Tip(*selector), tip);

    // The counter and the click event are used again, so the count reaches 2. This time the answer
    // is OK, and the picked row's pc-4 replaces pc-0.
    AnswerCatalogDialog(wxID_OK, "Wide Letter", &opened);
    selector->OnButton(click);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(Current(L"*QnPCMID"), L"pc-4");
    EXPECT_EQ(Shown(*selector), "Wide Letter");
    // Wide Letter brings a custom size, so the page size setting is recognised as custom rather
    // than as a named paper.
    EXPECT_TRUE(Model().IsCustomPageSizeSetting(KeyValue(L"*PageSize", Current(L"*PageSize"))));
}
