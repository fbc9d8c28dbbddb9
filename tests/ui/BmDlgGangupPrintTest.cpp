// The gang-up print dialog: the paper-size entries a gang-up type forbids taken out with the
// custom-size entry, the picture of the result, OK writing the type from the radio buttons and
// Cancel restoring what the dialog changed, and a picture of the dialog.
#include "BookletDialogs.h"
#include "Screenshot.h"

#include "BmDlgGangupPrint.h"
#include "JPUIBMPaperSize.h"
#include "JPUIRadioButton.h"

#include <wx/radiobut.h>

namespace {

const char* const Line = "----"; // a separator line, whatever its width
const char* const Catalog = "Select From Paper Catalog...";
const char* const CustomEntry = "Custom Paper Size...";
const char* const DocumentSize = "Same as document size: Letter";
const char* const DefinedCustom = "Custom 8 x 10 in";

// The combo's entries, each separator line as Line.
std::vector<std::string> ComboEntries(UIBase* item)
{
    wxArrayString names;
    BmDlgGangupPrint::GetOptionNames(item, names);
    std::vector<std::string> entries;
    // A run of seven dashes marks a separator, so the expected lists hold the short "----" and do
    // not change when the real line gets longer or shorter.
    for (const wxString& name : names)
        entries.push_back(name.StartsWith("-------") ? Line : name.ToStdString());
    return entries;
}

// The radio button of the text checked as the user checks it.
void Check(BmDlgGangupPrint& dialog, const wxString& text)
{
    // The type's radio buttons hang together under one control, found by the Booklet keyword. An
    // ASSERT here leaves only this helper: the calling test runs on with the failure recorded.
    auto* types = dynamic_cast<JPUIBase*>(dialog.GetUIBaseFromKeyword(Booklet, 0));
    ASSERT_NE(types, nullptr);
    wxRadioButton* button = JPUIRadioButton::GetRadioButton(types, types->GetUIId(), 2, text);
    ASSERT_NE(button, nullptr) << text;
    button->SetValue(true);
    // SetValue on a wxRadioButton sends no event, so the one a click would cause is built by hand.
    // Without it the dialog would not learn of the change before OK.
    wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
    event.SetEventObject(button);
    event.SetInt(1);
    button->GetEventHandler()->ProcessEvent(event);
}

} // namespace

class GangupPrintTest : public BookletDialogTest
{
protected:
    // The session with a document size, and a custom size of its own when asked.
    void OpenGangup(const wchar_t* type, bool customDefined, int jobs = 1)
    {
        // Each job gets the same document size: with two jobs the vector is {Letter, Letter}.
        OpenDialogs({{Booklet, type}}, jobs);
        SetDocumentSizes(std::vector<std::wstring>(static_cast<std::size_t>(jobs), L"Letter"));
        // Naming CustomPageSize0 is what puts "Custom 8 x 10 in" in the paper-size list. It
        // happens before a test creates its dialog or combo, as their entries come from the model.
        if (customDefined)
            Model().SetControlOptionName(L"*PageSize", L"CustomPageSize0", DefinedCustom);
    }
};

TEST_F(GangupPrintTest, EntriesAGangupTypeForbidsLeaveWithTheCustomSizeEntry)
{
    struct Case
    {
        const char* name;
        std::vector<CStdStr<wchar_t>> types;
        bool customDefined;
        std::vector<std::string> entries;
    };
    // The complete list has its separators at 1, 3 and 5. Each row below is this list less what
    // its types forbid. When the defined custom size is forbidden, "Custom Paper Size..." goes as
    // well, with one separator, which leaves lines at 1 and 3.
    const std::vector<std::string> all = {Catalog,  Line, CustomEntry, Line,      DocumentSize,
                                          Line,     "Letter", "A4",    "Tabloid", DefinedCustom};
    const Case cases[] = {
        {"no gang-up type", {}, true, all},
        {"Speed: Tabloid",
         {L"Speed"},
         true,
         {Catalog, Line, CustomEntry, Line, DocumentSize, Line, "Letter", "A4", DefinedCustom}},
        {"Double: A4 and the custom size",
         {L"Double"},
         true,
         {Catalog, Line, DocumentSize, Line, "Letter", "Tabloid"}},
        {"both types", {L"Speed", L"Double"}, true, {Catalog, Line, DocumentSize, Line, "Letter"}},
        {"Double without a custom size defined",
         {L"Double"},
         false,
         {Catalog, Line, DocumentSize, Line, "Letter", "Tabloid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session's type is "Speed" in every row. What is taken out depends on the types
        // handed to SetConstraintFree instead: the row with only "Double" keeps Tabloid, which
        // "Speed" forbids.
        OpenGangup(L"Speed", c.customDefined);
        BmDlgGangupPrint dialog(Id(), &Frame(), L"Gang-up Print");
        // A combo made on the frame starts with the complete list. The dialog's own combo would
        // not do, since the dialog has already taken out what its types forbid.
        auto* paperSize = new JPUIBMPaperSize(Id(), &Frame(), L"*PageSize",
                                              JPStyleBMCatalogEntry | JPStyleBMCustomEntry);
        // The list "all" contains the defined custom size, so it is the right starting point only
        // for rows that define one.
        if (c.customDefined) {
            ASSERT_EQ(ComboEntries(paperSize), all);
        }
        dialog.SetConstraintFree(paperSize, c.types);
        EXPECT_EQ(ComboEntries(paperSize), c.entries);
        // The separator positions are worked out from the expected entries, so they need no column
        // of their own: the "both types" row gives 1 and 3. This also shows that the lines left
        // over are still separators after entries around them went.
        std::vector<int> lines;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            if (c.entries[i] == Line)
                lines.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(Separators(*paperSize->GetComboBoxHandle()), lines) << "not selectable";
        // The frame owns the combo, unlike the dialog on the stack, so it has to be destroyed here
        // or one more would stay on the frame with each row.
        paperSize->Destroy();
    }
}

TEST_F(GangupPrintTest, TheDialogOffersOnlyWhatNoGangupTypeForbids)
{
    // The session has "Double", yet Tabloid must be missing too: the dialog applies the limits of
    // both types whichever is set, so the user can switch type without meeting a forbidden size.
    OpenGangup(L"Double", /*customDefined=*/true);
    BmDlgGangupPrint dialog(Id(), &Frame(), L"Gang-up Print");
    EXPECT_EQ(dialog.GetTypeKeys(), (std::vector<CStdStr<wchar_t>>{L"Speed", L"Double"}));
    auto* paperSize = dynamic_cast<JPUIBase*>(dialog.GetUIBaseFromKeyword(L"*PageSize", 0));
    ASSERT_NE(paperSize, nullptr);
    EXPECT_EQ(paperSize->GetNewUIName(), "Paper Size");
    // The same list as the "both types" row of the test above, here reached by the constructor
    // alone.
    EXPECT_EQ(ComboEntries(paperSize),
              (std::vector<std::string>{Catalog, Line, DocumentSize, Line, "Letter"}));
    EXPECT_EQ(ComboEntries(dialog.GetUIBaseFromKeyword(L"*QnDuplex", 0)),
              (std::vector<std::string>{"Off", "Long Edge", "Short Edge"}))
        << "no gang-up type forbids a duplex value";
}

TEST_F(GangupPrintTest, ThePictureFollowsTypeDuplexAndOrientation)
{
    struct Case
    {
        const char* name;
        const wchar_t* type;
        const wchar_t* duplex;
        const wchar_t* orientation;
        int picture;
    };
    // For "Speed" in landscape the picture goes from 43 one-sided to 45 with short edge, so duplex
    // counts 2. The rows change several settings at once to catch an offset that is left out or
    // added twice.
    const Case cases[] = {
        {"portrait, second type, long edge", L"Double", L"LongEdge", L"Portrait", 48},
        {"landscape, first type, one-sided", L"Speed", L"False", L"Landscape", 43},
        {"landscape, first type, short edge", L"Speed", L"ShortEdge", L"Landscape", 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenGangup(c.type, /*customDefined=*/false);
        // Both settings are in the model before the dialog is constructed, so this covers the
        // picture chosen at the start, without an event.
        Set(L"*QnDuplex", c.duplex);
        Set(L"*QnOrientation", c.orientation);
        BmDlgGangupPrint dialog(Id(), &Frame(), L"Gang-up Print");
        EXPECT_EQ(dialog.GetPictureIndex(), c.picture);
    }
}

TEST_F(GangupPrintTest, ChangingTypeOrDuplexRedrawsThePicture)
{
    OpenGangup(L"Speed", /*customDefined=*/false);
    BmDlgGangupPrint dialog(Id(), &Frame(), L"Gang-up Print");
    std::vector<int> pictures;
    // The lambda runs while the dialog is modal, and its last step clicks a button because that is
    // what ends RunModal.
    RunModal(dialog, [&] {
        pictures.push_back(dialog.GetPictureIndex());
        Check(dialog, "Gang-up Double");
        pictures.push_back(dialog.GetPictureIndex());
        auto* duplex = dynamic_cast<JPUIComboBox*>(dialog.GetUIBaseFromKeyword(L"*QnDuplex", 0));
        ASSERT_NE(duplex, nullptr);
        Pick(*duplex->GetComboBoxHandle(), "Long Edge");
        pictures.push_back(dialog.GetPictureIndex());
        ClickButton(dialog, wxID_CANCEL);
    });
    // Checking "Double" adds 6 to 40, and "Long Edge" adds 2 to 46. The last number agrees with
    // the portrait row of the test above.
    EXPECT_EQ(pictures, (std::vector<int>{40, 46, 48}));
}

TEST_F(GangupPrintTest, OKWritesTheTypeFromTheRadioButtons)
{
    struct Case
    {
        const char* name;
        const char* checked; // null: untouched
        const wchar_t* written;
    };
    const Case cases[] = {
        {"untouched", nullptr, L"Speed"},
        {"Double checked", "Gang-up Double", L"Double"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenGangup(L"Speed", /*customDefined=*/false);
        BmDlgGangupPrint dialog(Id(), &Frame(), L"Gang-up Print");
        const int result = RunModal(dialog, [&] {
            if (c.checked != nullptr)
                Check(dialog, c.checked);
            // A write behind the dialog's back: OK writes the buttons' type all the same.
            Set(Booklet, L"False");
            // In the untouched row the buttons still show "Speed" while the model has "False", so
            // only a write on OK can bring "Speed" back.
            ClickButton(dialog, wxID_OK);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(Current(Booklet), c.written);
    }
}

// The type written on OK is refused by the model (A4 paper rules out "Double"): the dialog closes
// with OK all the same, nothing is asked, and the model keeps its type.
TEST_F(GangupPrintTest, ARefusedTypeOnOKIsNotReported)
{
    OpenGangup(L"Speed", /*customDefined=*/false);
    // The paper size must be A4 before the dialog opens, so that the later write of "Double" meets
    // the conflict.
    Set(L"*PageSize", L"A4");
    BmDlgGangupPrint dialog(Id(), &Frame(), L"Gang-up Print");
    const int result = RunModal(dialog, [&] {
        auto* types = dynamic_cast<JPUIBase*>(dialog.GetUIBaseFromKeyword(Booklet, 0));
        ASSERT_NE(types, nullptr);
        // Checked without its event: only OK writes it.
        JPUIRadioButton::GetRadioButton(types, types->GetUIId(), 2, "Gang-up Double")
            ->SetValue(true);
        ClickButton(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(m_dialogs.m_opened.empty()) << "no constraint dialog";
    // The return value alone does not tell whether the type was taken: it is wxID_OK here although
    // the model kept "Speed".
    EXPECT_EQ(Current(Booklet), L"Speed");
}

TEST_F(GangupPrintTest, CancelRestoresTheCatalogEntryAndEachJobsPaperSize)
{
    OpenGangup(L"Double", /*customDefined=*/false, /*jobs=*/2);
    // The jobs start with different sizes on purpose. Were they equal, a Cancel that wrote one
    // common value to all jobs would pass unnoticed.
    SetJobs(L"*PageSize", {L"Letter", L"Tabloid"});
    const std::vector<std::wstring> catalog = JobValues(L"*QnPCMID", 2);
    BmDlgGangupPrint dialog(Id(), &Frame(), L"Gang-up Print");
    std::vector<std::wstring> sizesWhileOpen;
    std::wstring catalogWhileOpen;
    const int result = RunModal(dialog, [&] {
        auto* paperSize = dynamic_cast<JPUIComboBox*>(dialog.GetUIBaseFromKeyword(L"*PageSize", 0));
        ASSERT_NE(paperSize, nullptr);
        // Picking the catalog entry opens a second modal dialog inside the pick, so the answer has
        // to be registered around the call.
        wxTEST_DIALOG(Pick(*paperSize->GetComboBoxHandle(), Catalog), AnswerPaperCatalog(L"pc-3"));
        sizesWhileOpen = JobValues(L"*PageSize", 2);
        catalogWhileOpen = Current(L"*QnPCMID");
        ClickButton(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // These two checks prove that the choice reached the model, with Tabloid of the second job
    // overwritten by Letter. Without them the restore checks below would also pass if nothing had
    // been changed.
    EXPECT_EQ(sizesWhileOpen, (std::vector<std::wstring>{L"Letter", L"Letter"}));
    EXPECT_EQ(catalogWhileOpen, L"pc-3");
    EXPECT_EQ(JobValues(L"*PageSize", 2), (std::vector<std::wstring>{L"Letter", L"Tabloid"}));
    EXPECT_EQ(JobValues(L"*QnPCMID", 2), catalog);
}

TEST_F(GangupPrintTest, Screenshot)
{
    OpenGangup(L"Double", /*customDefined=*/false);
    Set(L"*QnDuplex", L"LongEdge");
    BmDlgGangupPrint dialog(Id(), &Frame(), L"Gang-up Print");
    RunModal(dialog, [&] {
        // Taken inside the lambda, since the dialog is on the screen only while it is modal.
        EXPECT_TRUE(SaveScreenshot(dialog, "gangup-print"));
        ClickButton(dialog, wxID_CANCEL);
    });
}
