// The booklet maker's summary page in the wizard: its lines and fonts by type and cover.
#include "BookletDialogs.h"

#include "BmSummaryGroupControl.h"

#include "CNText.h"
#include "StringTables.h"

#include <wx/checkbox.h>
#include <wx/statbmp.h>

#include <algorithm>

class BookletSummaryTest : public BookletDialogTest
{
protected:
    // The summary's lines as the wizard shows them.
    std::vector<std::string> SummaryLines(BmDlgBookletMaker& dialog)
    {
        // The summary is the seventh page, index 6. The static_cast does not check this, so a page
        // added or removed before it means changing the index here and in the tests below.
        auto* summary = static_cast<BmSummaryGroupControl*>(dialog.GetWizardPages()[6]);
        int current = -1;
        // Selecting the page makes it write its lines for the current settings, so the text is
        // read only afterwards. Tests that need the fonts or the picture call SummaryLines for
        // this step and drop the result.
        dialog.SelectBasicGroup(6, dialog.GetCurrentBasicUI(current));
        std::vector<std::string> lines;
        for (const wxString& line : summary->GetTextView()->m_lines)
            lines.push_back(line.ToStdString());
        return lines;
    }
};

TEST_F(BookletSummaryTest, LinesFollowTypeAndCoverInPageOrder)
{
    // Eleven lines, 0 to 10: the type, the binding, then a blank line and a heading before each
    // group. The headings stand at 3 and 7, the numbers the font test relies on.
    const std::vector<std::string> head = {"Saddle Booklet",
                                           "Binding: Left",
                                           "",
                                           "Paper Size",
                                           "Paper Size for 2-up: Letter",
                                           "Document size: Letter",
                                           "",
                                           "Page Alignment",
                                           "Page Alignment: Centre",
                                           "Increase gutter by: 0.000 Inch",
                                           "Compensate creep: Off"};
    std::vector<std::string> withCover = head;
    // The cover adds one more group in the same form, blank line, heading and three settings,
    // which makes 16 lines.
    for (const char* line : {"", "Cover", "Content input: None(use insert)",
                             "Cover Media: Same as body", "Cover Tray: Tray 1"})
        withCover.push_back(line);
    // The subset size joins the paper-size group: its heading gets the longer name, and the extra
    // line moves the next heading from 7 to 8.
    const std::vector<std::string> nested = {"Nested Saddle Booklet",
                                             "Binding: Right",
                                             "",
                                             "Paper Size & Subset Size",
                                             "Paper Size for 2-up: Letter",
                                             "Document size: Letter",
                                             "Sheets per Subset: 2",
                                             "",
                                             "Page Alignment",
                                             "Page Alignment: Centre",
                                             "Increase gutter by: 0.000 Inch",
                                             "Compensate creep: Off"};
    struct Case
    {
        const char* name;
        std::vector<KeyValue> settings;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"saddle, left binding, no cover", {{Booklet, L"TwoUp"}}, head},
        {"saddle, left binding, cover media -1", {{Booklet, L"TwoUp"}, {CoverOn, L"True"}},
         withCover},
        {"nested saddle: the subset size shows", {{Booklet, L"NestSaddleR"}}, nested},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDialogs(c.settings);
        SetDocumentSizes({L"Letter"});
        BmDlgBookletMaker dialog(Id(), &Frame());
        EXPECT_EQ(SummaryLines(dialog), c.lines);
    }
}

// On a printer without alignment and creep options the page-alignment page lists nothing: the
// summary shows no heading over an empty group.
TEST_F(BookletSummaryTest, APageWithoutSettingsGetsNoHeading)
{
    OpenBooklet("booklet-small.ppd", 1, /*catalog=*/true, L"KRD");
    Container()->Hide();
    Set(Booklet, L"TwoUp");
    SetDocumentSizes({L"Letter"});
    BmDlgBookletMaker dialog(Id(), &Frame());
    // The list ends with the paper-size group. A blank line left behind by the skipped group would
    // fail the comparison too.
    const std::vector<std::string> lines = {
        "Saddle Booklet", "Binding: Left",               "",
        "Paper Size",     "Paper Size for 2-up: Letter", "Document size: Letter"};
    EXPECT_EQ(SummaryLines(dialog), lines);
}

// "Compensate creep" in the wizard: with levels the summary names the chosen level; without them
// the box stays unticked and greyed on every page the wizard walks through and the summary has
// no creep line.
TEST_F(BookletSummaryTest, CompensateCreepReadsTheLevelOrStaysGreyedWithoutLevels)
{
    OpenDialogs({{Booklet, L"TwoUp"}, {L"*QnBookletCreep", L"Thick"}});
    SetDocumentSizes({L"Letter"});
    {
        // The inner block ends this dialog's life before the next session is opened, so it never
        // sees a model other than its own.
        BmDlgBookletMaker dialog(Id(), &Frame());
        const std::vector<std::string> lines = SummaryLines(dialog);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Compensate creep: Thick Paper"),
                  lines.end());
    }

    OpenBooklet("booklet-small.ppd", 1, /*catalog=*/true, L"KRD");
    Container()->Hide();
    Set(Booklet, L"TwoUp");
    SetDocumentSizes({L"Letter"});
    BmDlgBookletMaker dialog(Id(), &Frame());
    std::vector<wxCheckBox*> boxes;
    for (JPUIContainer* page : dialog.GetWizardPages()) {
        auto* bookletPage = dynamic_cast<BmGroupControlBase*>(page);
        // The same box may appear on more than one page, so all are gathered first. A page of
        // another class gives null from the cast and is passed over.
        JPUIBase* box = bookletPage != nullptr
                            ? bookletPage->GetUIBaseFromKeyword(CStdStr<wchar_t>(L"CreepComp"))
                            : nullptr;
        // The control wraps the real check box, which is found under the control's id. Should the
        // cast fail, a null goes into the list and is caught by the ASSERT in the walk below.
        if (box != nullptr)
            boxes.push_back(dynamic_cast<wxCheckBox*>(box->FindWindow(box->GetUIId())));
    }
    // With no boxes the loops below would check nothing and still pass.
    ASSERT_FALSE(boxes.empty());
    const int pages = static_cast<int>(dialog.GetWizardPages().size());
    for (int index = 0; index < pages; ++index) {
        int current = -1;
        dialog.SelectBasicGroup(index, dialog.GetCurrentBasicUI(current));
        // Every box is checked after each page change, not just the one on the page selected,
        // since a change of page may update controls elsewhere.
        for (const wxCheckBox* box : boxes) {
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->IsEnabled()) << "page " << index;
            EXPECT_FALSE(box->GetValue()) << "page " << index;
        }
    }
    // The search is for the lower-case word inside the line, so it finds "Compensate creep" with
    // any value behind it.
    for (const std::string& line : SummaryLines(dialog))
        EXPECT_EQ(line.find("creep"), std::string::npos) << line;
}

// The title, the type, the binding and the paper size's name are whole phrases of the
// catalogs, not words put together in the English order ("Einstellungen Übersicht", "Links
// Bindung", "用紙サイズ 2アップ用").
TEST_F(BookletSummaryTest, TitleTypeAndBindingReadAsTheLanguageWritesThem)
{
    const struct
    {
        wxLanguage language;
        const char* title; // UTF-8
        const char* type;
        const char* binding;
        const char* paperSize;
    } cases[] = {
        {wxLANGUAGE_GERMAN, "Übersicht der Einstellungen", "Broschüre (Rückstichheftung)",
         "Bindung: links", "Papierformat für 2-fach: Letter"},
        {wxLANGUAGE_FRENCH, "Résumé des paramètres", "Livret (Piqûre à cheval)",
         "Reliure : à gauche", "Format de papier pour 2 poses: Letter"},
        {wxLANGUAGE_JAPANESE, "設定の概要", "中綴じ小冊子", "綴じ位置: 左",
         "2アップ用の用紙サイズ: Letter"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, "设置摘要", "骑马钉小册子", "装订：左侧",
         "用于 2 合 1 的纸张尺寸: Letter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The table must be loaded before the dialog is constructed and stay until its texts are
        // read. It goes at the end of each pass, so the languages do not mix.
        const ScopedStringTable table(c.language, TableSource::Shipped);
        ASSERT_TRUE(table.IsLoaded());
        OpenDialogs({{Booklet, L"TwoUp"}});
        SetDocumentSizes({L"Letter"});
        BmDlgBookletMaker dialog(Id(), &Frame());
        SummaryLines(dialog);
        auto* summary = static_cast<BmSummaryGroupControl*>(dialog.GetWizardPages()[6]);
        // The lines are read from the view and not from SummaryLines, because ToStdString converts
        // by the current locale and may lose such characters. utf8_string does not depend on it.
        const wxArrayString& lines = summary->GetTextView()->m_lines;
        // Index 4 is the highest one read below: type 0, binding 1, blank 2, heading 3, paper size
        // 4.
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(wxString(summary->GetPageTitle()).utf8_string(), c.title);
        EXPECT_EQ(lines[0].utf8_string(), c.type);
        EXPECT_EQ(lines[1].utf8_string(), c.binding);
        EXPECT_EQ(lines[4].utf8_string(), c.paperSize);
    }
}

TEST_F(BookletSummaryTest, TypeAndTitlesHaveTheirOwnFonts)
{
    OpenDialogs({{Booklet, L"TwoUp"}});
    BmDlgBookletMaker dialog(Id(), &Frame());
    SummaryLines(dialog);
    auto* summary = static_cast<BmSummaryGroupControl*>(dialog.GetWizardPages()[6]);
    // The map is keyed by line number. A missing key is checked with count first, as at() would
    // throw and end the test without the line number.
    const std::map<int, wxFont>& fonts = summary->GetTextView()->m_lineFonts;
    ASSERT_EQ(fonts.count(0), 1u);
    EXPECT_EQ(fonts.at(0).GetPointSize(), 14) << "the type line";
    EXPECT_EQ(fonts.at(0).GetWeight(), wxFONTWEIGHT_NORMAL);
    // 3 is "Paper Size" and 7 is "Page Alignment" for this type without a cover. The lines right
    // after them, 4 and 8, need entries too, or the bold heading font would run on.
    for (int title : {3, 7}) {
        ASSERT_EQ(fonts.count(title), 1u) << title;
        EXPECT_EQ(fonts.at(title).GetPointSize(), 12) << title;
        EXPECT_EQ(fonts.at(title).GetWeight(), wxFONTWEIGHT_BOLD) << title;
        ASSERT_EQ(fonts.count(title + 1), 1u) << "the group's lines return to the UI font";
        EXPECT_EQ(fonts.at(title + 1).GetWeight(), wxFONTWEIGHT_NORMAL);
    }
}

TEST_F(BookletSummaryTest, ThePictureIsTheBookletOfTheCurrentType)
{
    OpenDialogs({{Booklet, L"NestSaddleT"}});
    BmDlgBookletMaker dialog(Id(), &Frame());
    SummaryLines(dialog);
    auto* summary = static_cast<BmSummaryGroupControl*>(dialog.GetWizardPages()[6]);
    // The images are compared by content with the entry expected for "NestSaddleT", 35. Another
    // binding or type would need another index.
    EXPECT_TRUE(SameImage(summary->GetFirstBitmap()->GetBitmap(),
                          GetGlobalData()->GetBookletBitmap(35)));
}
