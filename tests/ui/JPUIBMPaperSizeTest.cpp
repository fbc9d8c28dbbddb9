// The booklet paper-size and paper-source controls: the leading entries and their separators,
// what each kind of entry writes, an empty selection, greyed entries, the media dialogs, and the
// usable trays.
#include "BookletControls.h"

#include "JPUIBMPaperSize.h"
#include "JPUIBMPaperSource.h"

#include <wx/stattext.h>

namespace {

// Checks the booklet paper size and paper source lists: which entries lead, what picking each one
// writes, and what stays unchanged when a pick is refused or cancelled. Tests set the document
// sizes and the model before adding the control, because the leading entries depend on both. With
// all leading entries present, the catalog is at 0, the custom size at 2 and the document size at
// 4, each followed by a separator. After a pick the model is read first, and then the combo box,
// which must show the model's value and not the action entry.
class BookletPaperSize : public BookletControlTest
{
protected:
    JPUIBMPaperSize* AddPaperSize(int style = JPStyleBMCatalogEntry | JPStyleBMCustomEntry)
    {
        return Add(new JPUIBMPaperSize(Id(), Container(), L"*PageSize", style));
    }
    // Matches by prefix because the document-size entry ends in a size text that a test may not
    // know. The first match wins, and wxNOT_FOUND is returned if there is none.
    int Find(JPUIBMPaperSize& control, const wxString& prefix) const
    {
        const CNComboBox& combo = *control.GetComboBoxHandle();
        for (unsigned int i = 0; i < combo.GetCount(); ++i) {
            if (combo.GetString(i).StartsWith(prefix))
                return static_cast<int>(i);
        }
        return wxNOT_FOUND;
    }
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(BookletPaperSize, LeadsWithTheEntriesOfTheStyleEachFollowedByASeparator)
{
    struct Case
    {
        const char* fixture;
        bool catalog;
        const wchar_t* documentSize;
        Texts leading; // the entries before the options, separators left out
        std::vector<int> separators;
        Texts options;
    };
    // The separator indexes follow from the number of leading entries: three give 1, 3 and 5, two
    // give 1 and 3, and one gives 1.
    const Case cases[] = {
        {"booklet-maker.ppd",
         true,
         L"A4",
         {"Select From Paper Catalog...", "Custom Paper Size...", "Same as document size: A4"},
         {1, 3, 5},
         {"Letter", "A4", "Tabloid"}},
        // No "*QnPCMID" in the model, and no custom page size: no entry opens a dialog whose
        // sizes have no range.
        {"booklet-small.ppd", false, L"A4", {"Same as document size: A4"}, {1}, {"Letter", "A4"}},
        // Jobs of different sizes.
        {"booklet-maker.ppd",
         true,
         L"",
         {"Select From Paper Catalog...", "Custom Paper Size..."},
         {1, 3},
         {"Letter", "A4", "Tabloid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + wxString(c.documentSize).ToStdString());
        OpenBooklet(c.fixture, 2, c.catalog);
        // An empty documentSize stands for jobs that differ: the second job becomes Letter beside
        // the A4 one, so there is no shared size to offer.
        SetDocumentSizes({L"A4", *c.documentSize != L'\0' ? c.documentSize : L"Letter"});
        JPUIBMPaperSize* control = AddPaperSize();
        EXPECT_EQ(control->GetUIType(), 59);
        const CNComboBox& combo = *control->GetComboBoxHandle();
        EXPECT_EQ(Separators(combo), c.separators);
        Texts entries = Entries(combo);
        Texts leading;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Each leading entry is followed by a separator, so the leading entries are at 0, 2
            // and 4. The size check stops the loop from collecting the options after them.
            if (i % 2 == 0 && leading.size() < c.leading.size())
                leading.push_back(entries[i]);
        }
        EXPECT_EQ(leading, c.leading);
        // Each leading entry takes two places with its separator, so three of them put the first
        // option at index 6.
        const Texts options(entries.begin() + static_cast<std::ptrdiff_t>(2 * c.leading.size()),
                            entries.end());
        EXPECT_EQ(options, c.options);
        EXPECT_EQ(control->GetCatalogNameLabel() != nullptr, c.catalog);
    }
}

TEST_F(BookletPaperSize, TheCatalogNameStandsUnderTheListWithStyleBit4AndBesideItOtherwise)
{
    for (const bool below : {false, true}) {
        SCOPED_TRACE(below ? "style bit 4" : "no style bit 4");
        OpenBooklet();
        JPUIBMPaperSize* control = AddPaperSize(JPStyleBMCatalogEntry | JPStyleBMCustomEntry |
                                                (below ? JPStyleBMCatalogNameBelow : 0));
        wxChoice& combo = *control->GetComboBoxHandle();
        // The name label has to hold a real text before the layout is measured, so a catalog entry
        // is chosen first.
        wxTEST_DIALOG(Pick(combo, 0), AnswerPaperCatalog(L"pc-2"));
        wxStaticText& name = *control->GetCatalogNameLabel();
        ASSERT_EQ(name.GetLabel(), "A4 Heavy");
        // The label's text has changed, so the sizers must run again before the rectangles are
        // read.
        control->Layout();
        const wxRect list = combo.GetRect();
        const wxRect label = name.GetRect();
        wxSizerItem* item = name.GetContainingSizer()->GetItem(&name);
        ASSERT_NE(item, nullptr);
        // Without the style bit the name shares the sizer of the list, so the checks for the
        // indented column do not apply.
        if (!below) {
            EXPECT_EQ(name.GetContainingSizer(), combo.GetContainingSizer()) << "in the row";
            EXPECT_EQ(item->GetBorder(), 2);
            continue;
        }
        EXPECT_GE(label.GetTop(), list.GetBottom()) << "under the row";
        // Indented by the name's width and 6, then 6 pixels of space.
        const int indent = control->GetStringSize(control->GetNewUIName(), control).x + 6;
        EXPECT_EQ(item->GetFlag() & wxLEFT, wxLEFT);
        EXPECT_EQ(item->GetBorder(), indent);
        EXPECT_EQ(label.GetLeft(), indent);
        const wxSizerItemList& column = name.GetContainingSizer()->GetChildren();
        ASSERT_FALSE(column.empty());
        // The space has to be the last item in the column, so that it lies under the name and not
        // between the name and the list.
        EXPECT_EQ(column.back()->GetSpacer(), wxSize(0, 6));
        EXPECT_GE(control->GetSize().GetHeight(), label.GetBottom() + 6);
    }
}

TEST_F(BookletPaperSize, TheDocumentSizeEntryWritesTheSizeOrTheCustomSize)
{
    struct Case
    {
        const wchar_t* documentSize;
        const char* entry;
        const wchar_t* pageSize;
        const wchar_t* customSize; // the model's custom size afterwards
        bool showsCustomEntry;     // else the option A4
    };
    // A4 is one of the page size options, so its key is written and the custom size stays 300 by
    // 400. 620 by 792 is not, so it is stored as the custom size and the page size becomes
    // CustomPageSize0.
    const Case cases[] = {
        {L"A4", "Same as document size: A4", L"A4", L"300.00 400.00", false},
        {L"620 792", "Same as document size: ", L"CustomPageSize0", L"620.00 792.00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        OpenBooklet();
        SetDocumentSizes({c.documentSize});
        Set(L"*QnPCMID", L"pc-0");
        // Differs from both document sizes, so that an overwritten custom size can be told from
        // one left alone.
        Model().SetCustomPageSizeSetting(L"300 400");
        JPUIBMPaperSize* control = AddPaperSize();
        const int entry = Find(*control, c.entry);
        ASSERT_EQ(entry, 4);
        EXPECT_EQ(control->GetDefaultSelection(), entry);
        Pick(*control->GetComboBoxHandle(), entry);
        EXPECT_EQ(Current(L"*PageSize"), c.pageSize);
        EXPECT_EQ(Current(L"*QnPCMID"), L"-1");
        EXPECT_EQ(Model().GetCustomPageSizeSetting(-1), c.customSize);
        const CNComboBox& combo = *control->GetComboBoxHandle();
        // The custom entry is the last in the list. FindString compares whole entries, so "A4"
        // finds the option and not the document-size entry that ends in A4.
        const int shown =
            c.showsCustomEntry ? static_cast<int>(combo.GetCount()) - 1 : combo.FindString("A4");
        EXPECT_EQ(combo.GetSelection(), shown) << "the model's value shown";
    }
}

TEST_F(BookletPaperSize, AnEventWithNothingSelectedIsRefusedAndWritesNothing)
{
    // With a shared size there is a default entry, and an empty selection must not fall back to
    // it. Without one, the default selection is negative and the event must still be refused.
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "a document-size entry" : "no document-size entry");
        OpenBooklet("booklet-maker.ppd", 2);
        SetDocumentSizes(shared ? std::vector<std::wstring>{L"Tabloid", L"Tabloid"}
                                : std::vector<std::wstring>{L"Tabloid", L"A4"});
        Set(L"*QnPCMID", L"pc-0");
        JPUIBMPaperSize* control = AddPaperSize();
        EXPECT_EQ(control->GetDefaultSelection() >= 0, shared);
        // SetSelection sends no event, so nothing is handled until SetControlFromUI is called
        // below.
        control->GetComboBoxHandle()->SetSelection(wxNOT_FOUND);
        ASSERT_EQ(control->GetUISelection(), -1);
        EXPECT_EQ(control->SetControlFromUI(), kModelResultFailed);
        EXPECT_EQ(Current(L"*PageSize"), L"Letter");
        EXPECT_EQ(Current(L"*QnPCMID"), L"pc-0");
    }
}

TEST_F(BookletPaperSize, AGreyedEntryIsRefusedWithItsReasonAndNothingWritten)
{
    OpenBooklet();
    SetDocumentSizes({L"Tabloid"});
    Set(L"*QnPCMID", L"pc-0");
    JPUIBMPaperSize* control = AddPaperSize();
    const int entry = control->GetDefaultSelection();
    ASSERT_EQ(entry, 4);
    CNComboBox& combo = *control->GetComboBoxHandle();

    // The constraint arises after the list was built, so ResetItems has to run before the entry
    // turns grey. The same holds for the change back to a saddle at the end.
    Set(L"*QnRIPBooklet", L"Perfect");
    control->ResetItems(false);
    EXPECT_FALSE(combo.ItemEnabled(entry)) << "perfect binding forbids the document's Tabloid";
    // Selected from code, without an event, so that the refusal comes from SetControlFromUI itself
    // and not from the list.
    combo.SetSelection(entry);
    EXPECT_EQ(control->SetControlFromUI(), kModelResultConstrained);
    EXPECT_EQ(Current(L"*PageSize"), L"Letter");
    EXPECT_EQ(Current(L"*QnPCMID"), L"pc-0");
    std::vector<KeyValue> conflicts;
    std::vector<KeyValue> changes;
    // The refusal leaves its reason in the model: first the setting that was tried, then the one
    // that forbids it.
    Model().GetConstraintInfo(conflicts, changes);
    ASSERT_EQ(conflicts.size(), 2u);
    EXPECT_EQ(conflicts[0].key + L"=" + conflicts[0].value, L"*PageSize=Tabloid");
    EXPECT_EQ(conflicts[1].key + L"=" + conflicts[1].value, L"*QnRIPBooklet=Perfect");

    Set(L"*QnRIPBooklet", L"TwoUp");
    control->ResetItems(false);
    EXPECT_TRUE(combo.ItemEnabled(entry)) << "a saddle gives the document's size back";
}

TEST_F(BookletPaperSize, TheMediaDialogsWriteOnOKAndNothingOnCancel)
{
    OpenBooklet();
    // A custom size in the model is not yet a custom entry in the list. The first custom dialog
    // must therefore start from 612 by 792, which is 8.5 and 11 inches at 72 points each, and not
    // from 300 by 400.
    Model().SetCustomPageSizeSetting(L"300 400");
    JPUIBMPaperSize* control = AddPaperSize();
    CNComboBox& combo = *control->GetComboBoxHandle();
    ASSERT_EQ(Selected(combo), "Letter");

    wxTEST_DIALOG(Pick(combo, 0), AnswerPaperCatalog(nullptr));
    EXPECT_EQ(Current(L"*QnPCMID"), L"-1");
    EXPECT_EQ(Selected(combo), "Letter") << "the model shown again";
    EXPECT_EQ(control->GetCatalogNameLabel()->GetLabel(), "");

    wxTEST_DIALOG(Pick(combo, 0), AnswerPaperCatalog(L"pc-2"));
    EXPECT_EQ(Current(L"*QnPCMID"), L"pc-2");
    EXPECT_EQ(Current(L"*PageSize"), L"A4") << "the entry's page size applied";
    EXPECT_EQ(Selected(combo), "A4");
    EXPECT_EQ(control->GetCatalogNameLabel()->GetLabel(), "A4 Heavy");

    CStdStr<wchar_t> started;
    // Cancelled by the null answer, but started still reports the size the dialog opened with. The
    // catalog choice made before has to survive.
    wxTEST_DIALOG(Pick(combo, 2), AnswerCustomSize(Id(), nullptr, &started));
    EXPECT_EQ(started, L"612.00 792.00") << "8.5 by 11 inches without a custom entry";
    EXPECT_EQ(Current(L"*PageSize"), L"A4");
    EXPECT_EQ(Current(L"*QnPCMID"), L"pc-2");
    EXPECT_EQ(Selected(combo), "A4");

    // An accepted custom size replaces the catalog media, so the id goes back to -1 and the name
    // label is emptied.
    wxTEST_DIALOG(Pick(combo, 2), AnswerCustomSize(Id(), L"500 700"));
    EXPECT_EQ(Current(L"*PageSize"), L"CustomPageSize0");
    EXPECT_EQ(Current(L"*QnPCMID"), L"-1");
    EXPECT_EQ(Model().GetCustomPageSizeSetting(-1), L"500.00 700.00");
    EXPECT_EQ(Config().m_strCustomPageSize, L"500.00 700.00");
    EXPECT_TRUE(control->HasCustomEntry());
    // The custom entry is added at the end of the list, so its index is the count less one.
    const int custom = static_cast<int>(combo.GetCount()) - 1;
    EXPECT_EQ(combo.GetSelection(), custom) << "the custom entry names the new size";
    EXPECT_EQ(control->GetCatalogNameLabel()->GetLabel(), "");

    // A second custom size has to reuse that entry. If another were added, the count would exceed
    // custom + 1.
    wxTEST_DIALOG(Pick(combo, 2), AnswerCustomSize(Id(), L"400 600", &started));
    EXPECT_EQ(started, L"500.00 700.00") << "the dialog starts from the custom entry";
    EXPECT_EQ(combo.GetCount(), static_cast<unsigned int>(custom + 1)) << "one custom entry";
}

TEST_F(BookletPaperSize, PaperSourceListsNoLeadingEntryAndOnlyTheTraysTheInstalledOptionsAllow)
{
    struct Case
    {
        Texts trays;
    };
    // Tray 3 is not installed.
    const Case cases[] = {{{"Tray 1", "Tray 2", "Perfect Binder Tray"}}};
    for (const Case& c : cases) {
        OpenBooklet();
        // Changed before the control is created, so that Tray 3 is already ruled out when the list
        // is filled.
        Model().SetControlCurrentSetting(L"*QnTray3Unit", L"NotInstalled");
        auto* source = Add(new JPUIBMPaperSource(Id(), Container(), L"*QnBookCoverTray", 0));
        EXPECT_EQ(source->GetUIType(), 60);
        EXPECT_EQ(Entries(*source->GetComboBoxHandle()), c.trays);
        // With style 0 there are no leading entries, so neither separators nor a catalog name
        // label may appear.
        EXPECT_TRUE(Separators(*source->GetComboBoxHandle()).empty());
        EXPECT_EQ(source->GetCatalogNameLabel(), nullptr);
        EXPECT_EQ(Selected(*source->GetComboBoxHandle()), "Tray 1");
        // Picked by its display text "Tray 2", while the model receives the option key Tray2.
        Pick(*source->GetComboBoxHandle(), "Tray 2");
        EXPECT_EQ(Current(L"*QnBookCoverTray"), L"Tray2");
    }
}
