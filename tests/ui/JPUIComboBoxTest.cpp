// The combo-box control: choosing writes the model; rebuilding the list keeps the selected text;
// constraint marks from the job and from a mixed-media entry; the swap of a custom size; the
// custom size dialog's results in cover mode and otherwise.
#include "ChoiceControls.h"

#include "CNComboBox.h"
#include "JPMediaDialogs.h"
#include "JPUIComboBox.h"

#include "JPCtrlData.h"

namespace {

class ComboBoxControl : public ChoiceControlTest
{
protected:
    JPUIComboBox* AddCombo(long session)
    {
        return Add(new JPUIComboBox(session, Container(), L"*MediaType", 0));
    }
    // The texts of the items marked enabled, in item order.
    static std::vector<std::string> Enabled(const JPUIComboBox& control)
    {
        const CNComboBox& combo = *control.GetComboBoxHandle();
        std::vector<std::string> texts;
        for (unsigned int i = 0; i < combo.GetCount(); ++i) {
            if (combo.ItemEnabled(static_cast<int>(i)))
                texts.push_back(combo.GetString(i).ToStdString());
        }
        return texts;
    }
    // Clears every mark beforehand, so an item found enabled later was enabled by the call under
    // test.
    static void DisableAll(JPUIComboBox& control)
    {
        CNComboBox& combo = *control.GetComboBoxHandle();
        for (unsigned int i = 0; i < combo.GetCount(); ++i)
            combo.EnableItem(static_cast<int>(i), false);
    }
};

using Texts = std::vector<std::string>;

// The media dialogs answering as told; the size dialog's OK leaves 500 x 700 points in the
// model, its Cancel the size it found.
class SizeDialog : public JPMediaDialogs
{
public:
    // Registers itself as the media dialogs for as long as it lives and unregisters in the
    // destructor. A test must therefore keep the object in scope around the calls that open a
    // dialog, and without one no media dialogs are installed.
    SizeDialog() { SetJPMediaDialogs(this); }
    ~SizeDialog() override { SetJPMediaDialogs(nullptr); }
    int RunPaperCatalog(long, JPUIComboBox*, bool, CStdStr<wchar_t>& mediaId) override
    {
        // Fills in an id even when the answer is Cancel, so a test can tell whether the control
        // discards it.
        mediaId = L"7";
        return m_result;
    }
    int RunCustomPageSize(long session, wxWindow*, const wxString& title,
                          const CStdStr<wchar_t>& setting, const KeyValue& width,
                          const KeyValue& height, bool feedEdge) override
    {
        m_title = title;
        m_setting = setting;
        m_labels = {width.value, height.value};
        m_feedEdge = feedEdge;
        QnControlInfo& model = *GetControlData(static_cast<int32_t>(session))->GetControlInfo();
        // The range is read here, while the dialog is up, because the control puts the page's
        // range back before it returns and a later look would miss the cover range.
        model.GetPaperWidthRange(m_widthRange.first, m_widthRange.second);
        // Only OK touches the model, which lets the tests tell a size entered in the dialog from
        // the one that was there before.
        if (m_result == ResultOK)
            model.SetCustomPageSizeSetting(L"500 700");
        return m_result;
    }

    int m_result = ResultOK;
    wxString m_title;
    CStdStr<wchar_t> m_setting;
    std::vector<CStdStr<wchar_t>> m_labels;
    // Starts as true, so a false seen afterwards was really passed in by the control.
    bool m_feedEdge = true;
    std::pair<int32_t, int32_t> m_widthRange; // the model's custom width range while shown
};

} // namespace

TEST_F(ComboBoxControl, WritesTheChosenValue)
{
    const long session = Open();
    JPUIComboBox* control = AddCombo(session);
    EXPECT_EQ(control->GetUIType(), 3);
    EXPECT_EQ(control->FindString("Gloss"), 1);
    // Only whole texts match: Gloss is in the list, yet Glossy is not found and gives -1.
    EXPECT_EQ(control->FindString("Glossy"), -1);
    ASSERT_TRUE(ChooseItem(*control->GetComboBoxHandle(), "Labels"));
    EXPECT_EQ(Current(L"*MediaType"), L"Labels");
}

// Rebuilding the list goes by the selected text and not by its position, since the same position
// may hold another value afterwards.
TEST_F(ComboBoxControl, NewOptionsKeepTheSelectedText)
{
    const long session = Open();
    struct Case
    {
        const char* name;
        int selected; // before; -1 none
        std::vector<CStdStr<wchar_t>> options;
        int expected;
    };
    // Item 2 of the full list is Heavyweight. It is found again at position 2 of the first new
    // list; where it is gone the first item is taken. With nothing selected, or nothing to select,
    // the result is -1.
    const Case cases[] = {
        {"text still listed", 2, {L"Labels", L"Plain", L"Heavyweight"}, 2},
        {"text gone", 2, {L"Labels", L"Plain"}, 0},
        {"no selection", -1, {L"Labels", L"Heavyweight"}, -1},
        {"empty list", 2, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JPUIComboBox* control = AddCombo(session);
        // With every old item disabled, the count below shows that the marks do not carry over to
        // the new items.
        DisableAll(*control);
        control->SetUISelection(static_cast<long>(c.selected));
        control->SetOptions(c.options);
        EXPECT_EQ(control->GetUISelection(), c.expected);
        EXPECT_EQ(Enabled(*control).size(), c.options.size()) << "every new item enabled";
    }
}

TEST_F(ComboBoxControl, ResetItemsMarksWhatTheJobsConstraintsForbid)
{
    const long session = Open();
    // Top binding rules out Heavyweight, which is why it is missing from the enabled items below.
    Set(L"*QnDuplex", L"TopBinding");
    JPUIComboBox* control = AddCombo(session);
    DisableAll(*control);
    control->ResetItems(false);
    EXPECT_EQ(Enabled(*control), (Texts{"Plain", "Gloss", "Labels"})) << "earlier marks replaced";

    // Mystery is no media type, so the constraints have nothing to say about it. It is disabled by
    // hand next, and ResetItems must leave that mark alone.
    auto* listed = Add(new JPUIComboBox(session, Container(), L"*MediaType", L"Paper",
                                        {L"Plain", L"Heavyweight", L"Mystery"}, 0));
    listed->GetComboBoxHandle()->EnableItem(2, false);
    listed->ResetItems(false);
    EXPECT_EQ(Enabled(*listed), (Texts{"Plain"})) << "a text that names no value keeps its mark";

    // Heavyweight is now allowed, but the marks are only brought up to date by the next ResetItems
    // that does its work.
    Set(L"*QnDuplex", L"False");
    // With true as its argument ResetItems does nothing while no item is selected, so Heavyweight
    // keeps its outdated mark.
    listed->SetUISelection(-1L);
    listed->ResetItems(true);
    EXPECT_EQ(Enabled(*listed), (Texts{"Plain"})) << "nothing selected: nothing re-marked";
    // Once an item is selected the same call marks again: Heavyweight is enabled, and Mystery
    // stays disabled as before.
    listed->SetUISelection(1L);
    listed->ResetItems(true);
    EXPECT_EQ(Enabled(*listed), (Texts{"Plain", "Heavyweight"}));
}

// For a mixed-media entry the items are judged against the entry's own settings, with the job's
// values filling in where the entry's are unknown.
TEST_F(ComboBoxControl, ResetMMItemsComparesWithTheEntrysOtherSettings)
{
    struct Case
    {
        const char* name;
        const wchar_t* media; // the job's values
        const wchar_t* duplex;
        std::vector<KeyValue> entry;
        Texts enabled;
    };
    // In the first case the job prints with duplex False, but the entry's top binding counts.
    // Preserve Document Setting would mean the job's Heavyweight, so it is disabled too. In the
    // second the job's top binding is used, yet its media is Plain, so that item stays enabled.
    const Case cases[] = {
        {"the entry's binding forbids the current media",
         L"Heavyweight",
         L"False",
         {{L"*MediaType", L"Transparency"}, {L"*QnDuplex", L"TopBinding"}},
         {"Plain", "Gloss", "Labels"}},
        {"an unknown entry value is the job's",
         L"Plain",
         L"TopBinding",
         {{L"*QnDuplex", GetUnknownSetting()}},
         {"Plain", "Gloss", "Labels", "Preserve Document Setting"}},
        {"nothing forbidden",
         L"Plain",
         L"RightBinding",
         {{L"*QnDuplex", GetUnknownSetting()}},
         {"Plain", "Gloss", "Heavyweight", "Labels", "Preserve Document Setting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long session = Open(4);
        Set(L"*MediaType", c.media);
        Set(L"*QnDuplex", c.duplex);
        JPUIComboBox* control = AddCombo(session);
        // Opened this way, the list has the extra item after the five media types. The expected
        // results depend on it, so the test stops if it is absent.
        ASSERT_EQ(control->FindString("Preserve Document Setting"), 5);
        control->ResetMMItems(c.entry);
        EXPECT_EQ(Enabled(*control), c.enabled);
    }
}

TEST_F(ComboBoxControl, SwapsTheWidthAndHeightOfACustomSize)
{
    struct Case
    {
        const wchar_t* setting;
        const wchar_t* swapped;
    };
    // Besides changing places the numbers are written anew: 11.00 becomes 11, 8.50 becomes 8.5 and
    // 8.555 is rounded to 8.56. A setting with a single number has nothing to swap and is left as
    // it is.
    const Case cases[] = {
        {L"8.50 11.00", L"11 8.5"},           {L"612 792", L"792 612"},  {L"8.5 11", L"11 8.5"},
        {L"595.28 841.89", L"841.89 595.28"}, {L"8.555 11", L"11 8.56"}, {L"612", L"612"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.setting));
        // The function changes its argument in place, so it works on a copy and the case stays
        // intact.
        CStdStr<wchar_t> setting = c.setting;
        JPUIComboBox::SwapCustomSizeSetting(setting);
        EXPECT_EQ(setting, c.swapped);
    }
}

// The result goes two ways. The caller receives the new size after OK in either mode, but only
// outside cover mode do the model and the remembered size keep it; a cover size must not replace
// the page's.
TEST_F(ComboBoxControl, TheSizeDialogsResultReachesTheCallerAndCoverModePutsTheModelBack)
{
    struct Case
    {
        const char* name;
        bool coverMode;
        int result;
        const wchar_t* setting;    // what the caller gets
        const wchar_t* model;      // the model's custom size afterwards
        const wchar_t* remembered; // the UI state's last custom size
    };
    // Cover OK shows the difference: the caller gets 500.00 700.00 while the model is back at
    // 300.00 400.00 and nothing is remembered. After Cancel the caller's 100 200 is not even
    // reformatted.
    const Case cases[] = {
        {"OK", false, JPMediaDialogs::ResultOK, L"500.00 700.00", L"500.00 700.00",
         L"500.00 700.00"},
        {"cancelled", false, JPMediaDialogs::ResultCancel, L"100 200", L"300.00 400.00", L""},
        {"cover OK", true, JPMediaDialogs::ResultOK, L"500.00 700.00", L"300.00 400.00", L""},
        {"cover cancelled", true, JPMediaDialogs::ResultCancel, L"100 200", L"300.00 400.00", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long session = Open();
        // Three different sizes are in play: 300 400 in the model, 100 200 from the caller and 500
        // 700 from the dialog. Each expected text therefore shows where it came from.
        Model().SetCustomPageSizeSetting(L"300 400");
        JPUIComboBox* control = AddCombo(session);
        SizeDialog dialog;
        dialog.m_result = c.result;
        CStdStr<wchar_t> setting = L"100 200";
        // Cleared just before the call, so an overview refresh found afterwards belongs to it.
        Calls().clear();
        EXPECT_EQ(control->OpenCustomSizeUI(session, setting, c.coverMode),
                  c.result == JPMediaDialogs::ResultOK);
        EXPECT_EQ(setting, c.setting);
        EXPECT_EQ(Model().GetCustomPageSizeSetting(-1), c.model);
        EXPECT_EQ(Config().m_strCustomPageSize, c.remembered);
        EXPECT_EQ(Called("Overview ="), c.coverMode) << "every overview row refreshed";
        EXPECT_EQ(dialog.m_title, "Custom Paper Size");
        // The dialog is opened with the caller's setting, not with the size the model holds.
        EXPECT_EQ(dialog.m_setting, L"100 200");
        EXPECT_EQ(dialog.m_labels, (std::vector<CStdStr<wchar_t>>{L"Width", L"Height"}));
        EXPECT_FALSE(dialog.m_feedEdge) << "the device makes no booklet";
    }
}

TEST_F(ComboBoxControl, CoverModeOfAPerfectBookletAsksTheFeedEdgeWithinTheCoverRange)
{
    struct Case
    {
        const wchar_t* booklet;
        int result;
        bool perfect; // feed edge asked and the cover range in place while the dialog is up
    };
    // Only the wrapped cover booklet asks for the feed edge and uses the cover range; a saddle
    // booklet in the same cover mode does not. Both answers are tried, because the range has to be
    // put back after Cancel as well.
    const Case cases[] = {
        {L"WrapCoverBookR", JPMediaDialogs::ResultOK, true},
        {L"WrapCoverBookR", JPMediaDialogs::ResultCancel, true},
        {L"NestSaddleL", JPMediaDialogs::ResultOK, false},
        {L"NestSaddleL", JPMediaDialogs::ResultCancel, false},
    };
    for (const Case& c : cases) {
        const bool ok = c.result == JPMediaDialogs::ResultOK;
        SCOPED_TRACE(wxString(c.booklet) + (ok ? " OK" : " Cancel"));
        const long session = Open(1, "booklet-maker.ppd");
        Set(L"*QnRIPBooklet", c.booklet);
        std::pair<int32_t, int32_t> pageRange;
        // Taken after the booklet is set and before the dialog opens, as the range that must be in
        // force again once the call returns.
        Model().GetPaperWidthRange(pageRange.first, pageRange.second);
        JPUIComboBox* control = Add(new JPUIComboBox(session, Container(), L"*PageSize", 0));
        SizeDialog dialog;
        dialog.m_result = c.result;
        CStdStr<wchar_t> setting = L"1000 700";
        control->OpenCustomSizeUI(session, setting, /*coverMode=*/true);
        EXPECT_EQ(dialog.m_feedEdge, c.perfect);
        // The label of the height tells the user which edge is fed, so it changes together with
        // the feed edge flag.
        EXPECT_EQ(dialog.m_labels[1], c.perfect ? L"Height(Feed edge*)" : L"Height");
        // Cover widths: 288 to 2000 points, in hundredths.
        const std::pair<int32_t, int32_t> coverRange(28800, 200000);
        // The cover range replaces the page's only while the dialog is shown; for the other
        // booklet the dialog sees the page's own range.
        EXPECT_EQ(dialog.m_widthRange, c.perfect ? coverRange : pageRange);
        std::pair<int32_t, int32_t> after;
        Model().GetPaperWidthRange(after.first, after.second);
        EXPECT_EQ(after, pageRange) << "the page's range back";
    }
}

TEST_F(ComboBoxControl, WithoutTheMediaDialogsEveryDialogIsCancelled)
{
    const long session = Open();
    // No SizeDialog exists yet, so no media dialogs are installed. Both calls must report a
    // cancelled dialog and leave the caller's value alone.
    JPUIComboBox* control = AddCombo(session);
    CStdStr<wchar_t> setting = L"100 200";
    EXPECT_FALSE(control->OpenCustomSizeUI(session, setting, false));
    EXPECT_EQ(setting, L"100 200");
    CStdStr<wchar_t> media = L"3";
    EXPECT_FALSE(control->OpenPaperCatalogUI(session, media, false));
    EXPECT_EQ(media, L"3");

    // From here on the dialogs are installed, and the same control reaches them without being
    // built again.
    SizeDialog dialog;
    EXPECT_TRUE(control->OpenPaperCatalogUI(session, media, true));
    EXPECT_EQ(media, L"7");
    // The dialog writes 7 even when cancelled. The caller still keeps 3, so the control passes an
    // id on only after OK.
    dialog.m_result = JPMediaDialogs::ResultCancel;
    media = L"3";
    EXPECT_FALSE(control->OpenPaperCatalogUI(session, media, true));
    EXPECT_EQ(media, L"3");
}
