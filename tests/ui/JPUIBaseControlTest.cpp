// Option-bound controls: what a chosen value writes into the model for one job or several,
// what a change refreshes (and what it does not), the check-box keys, the unknown value's name,
// and a shown text that names no value.
#include "OptionItems.h"

#include "QnModelResult.h"
#include "QnUnknownSetting.h"

#include <wx/frame.h>
#include <wx/statbmp.h>

#include <algorithm>

namespace {

// Most tests follow one path: put a text in the control's field, call SetControlFromUI, then
// compare the model's value and the refreshes recorded in Calls(). JobValue adds the view of a
// single job beside Current().
class OptionWrites : public OptionItemTest
{
protected:
    CStdStr<wchar_t> JobValue(int32_t job, const wchar_t* key) const
    {
        KeyValue pair(key, L"");
        // The pair goes in with the key and an empty value, and the model fills in the value that
        // this job holds.
        Model().GetJobControlSetting(job, pair);
        return pair.value;
    }
};

bool Holds(const std::vector<std::string>& calls, const std::string& call)
{
    // Only an exact match of the whole string counts. The position and the number of repeats do
    // not matter, unlike in the tests that compare the complete list.
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace

TEST_F(OptionWrites, PreserveDocumentSettingKeepsEachJobsOwnValue)
{
    struct Case
    {
        int jobs;
        bool firstJobUnknown;
    };
    for (const Case& c : {Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.jobs);
        const long session = Open(4, c.jobs); // UI type 3: values may stay unknown
        std::vector<int32_t> selected;
        Model().GetJobSelected(selected);
        ASSERT_EQ(selected.size(), static_cast<std::size_t>(c.jobs));
        // The two jobs start with different values, Plain and Gloss, so that overwriting either of
        // them would show.
        ASSERT_GE(Model().SetJobControlSetting(0, KeyValue(L"*MediaType", L"Plain")), 0);
        if (c.jobs == 2) {
            ASSERT_GE(Model().SetJobControlSetting(1, KeyValue(L"*MediaType", L"Gloss")), 0);
        }

        auto* item = new TextOptionControl(session, &Frame(), L"*MediaType");
        std::vector<CStdStr<wchar_t>> names;
        // The unknown value's name closes the list because UI type 3 allows that value; the text
        // typed below has to match this name.
        item->GetControlOptionNames(L"*MediaType", names, item->IsUnknownSettingAllowed());
        ASSERT_EQ(names.back(), L"Preserve Document Setting");
        // ChangeValue sends no text event in wxWidgets, so the model is written by the explicit
        // SetControlFromUI call and not by typing.
        item->Field()->ChangeValue("Preserve Document Setting");

        EXPECT_EQ(item->SetControlFromUI(), 0);
        EXPECT_EQ(Current(L"*MediaType"), GetUnknownSetting());
        // With two jobs the current value becomes unknown while the jobs keep Plain and Gloss.
        // With a single job there is nothing to preserve between jobs, and the unknown value is
        // stored in it.
        EXPECT_EQ(JobValue(0, L"*MediaType"), c.firstJobUnknown ? GetUnknownSetting() : L"Plain");
        if (c.jobs == 2) {
            EXPECT_EQ(JobValue(1, L"*MediaType"), L"Gloss");
        }
        item->Destroy();
    }
}

TEST_F(OptionWrites, RefreshesNothingForAnUnchangedOrRefusedValue)
{
    struct Case
    {
        const char* shown;
        long status;
    };
    const Case cases[] = {
        {"Plain", 0},                             // the value already current
        {"Heavyweight", kModelResultConstrained}, // two-sided short edge forbids it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const long session = Open(1, 1);
        // Short-edge duplex makes the model refuse Heavyweight, while Plain stays allowed and
        // current. Both cases thus end with Plain, but with different status values.
        ASSERT_EQ(Model().SetControlSetting(L"*Duplex", L"DuplexTumble"), 0);
        auto* item = new TextOptionControl(session, &Frame(), L"*MediaType");
        // Clearing the record after construction makes the later check cover the calls of
        // SetControlFromUI alone.
        Calls().clear();
        item->Field()->ChangeValue(c.shown);
        EXPECT_EQ(item->SetControlFromUI(), c.status);
        EXPECT_EQ(Current(L"*MediaType"), L"Plain");
        EXPECT_TRUE(Calls().empty()) << testing::PrintToString(Calls());
        EXPECT_EQ(item->m_buttonUpdates, 0);
        item->Destroy();
    }
}

TEST_F(OptionWrites, IgnoresItsOwnWrites)
{
    const long session = Open(1, 1);
    auto* item = new TextOptionControl(session, &Frame(), L"*MediaType");
    item->Field()->ChangeValue("Gloss");
    item->SetUpdating(true);
    // While the updating flag is set the call returns 0 without writing, so a status of 0 does not
    // prove that the model changed.
    EXPECT_EQ(item->SetControlFromUI(), 0);
    EXPECT_EQ(Current(L"*MediaType"), L"Plain");
    item->SetUpdating(false);
    // The field still holds "Gloss" from before, so the flag alone decided that the first call
    // wrote nothing.
    EXPECT_EQ(item->SetControlFromUI(), 0);
    EXPECT_EQ(Current(L"*MediaType"), L"Gloss");
}

TEST_F(OptionWrites, RefreshesEverythingThatDependsOnAChange)
{
    const long session = Open(1, 1);
    auto* item = new TextOptionControl(session, &Frame(), L"*Duplex");
    item->Field()->ChangeValue("Long Edge");
    ASSERT_EQ(item->SetControlFromUI(), 0);
    const std::vector<std::string> expected = {
        "SettingChanged",
        "Update *Duplex but the source",
        "Overview *Duplex=DuplexNoTumble",
    };
    // Comparing the whole vector fixes the order of the three refreshes and rules out extra ones.
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(item->m_buttonUpdates, 1);
}

TEST_F(OptionWrites, AMediaKeyChangeResetsThePaperCatalogInEveryPanel)
{
    for (bool simple : {false, true}) {
        SCOPED_TRACE(simple ? "simple UI" : "full UI");
        const long session = Open(1, 1);
        Config().m_bSimpleUI = simple;
        // The catalog id starts at 3 so that its reset to -1, caused by the media change, can be
        // seen.
        ASSERT_EQ(Model().SetControlCurrentSetting(L"*QnPCMID", L"3"), 0);
        auto* item = new TextOptionControl(session, &Frame(), L"*MediaType");
        item->Field()->ChangeValue("Gloss");
        ASSERT_EQ(item->SetControlFromUI(), 0);

        EXPECT_EQ(Current(L"*QnPCMID"), L"-1");
        EXPECT_TRUE(Holds(Calls(), "Update *QnPCMID everywhere"));
        EXPECT_TRUE(Holds(Calls(), "Update *QnPCMID but the source"));
        EXPECT_TRUE(Holds(Calls(), "Overview *QnPCMID=-1"));
        // Comparing with the flag checks both directions: the summary is refreshed in the simple
        // UI and left alone in the full one.
        EXPECT_EQ(Holds(Calls(), "Summary *QnPCMID"), simple);
        EXPECT_EQ(Holds(Calls(), "Summary *MediaType"), simple);
        item->Destroy();
    }
}

TEST_F(OptionWrites, AControlInADialogRefreshesOnlyItself)
{
    const long session = Open(1, 1);
    auto* item = new TextOptionControl(session, &Frame(), L"*Duplex", JPStyleIcon);
    // The same change to "Long Edge" outside a dialog records three refreshes. Inside one, the
    // model is still written and the item's own buttons are updated once, but no call goes out.
    item->SetInDialog(true);
    item->Field()->ChangeValue("Long Edge");
    ASSERT_EQ(item->SetControlFromUI(), 0);
    EXPECT_EQ(Current(L"*Duplex"), L"DuplexNoTumble");
    EXPECT_EQ(item->m_buttonUpdates, 1);
    EXPECT_TRUE(Calls().empty()) << testing::PrintToString(Calls());
}

TEST_F(OptionWrites, FindsTheCheckBoxKeysInTheModelsLetterCase)
{
    const long session = Open(1);
    struct Case
    {
        const wchar_t* key;
        const char* on;
        const char* off;
    };
    // The letter case differs by option, "on" for one and "True" for another, so callers must take
    // the keys from here and not assume one spelling. *Duplex has values such as DuplexTumble, yet
    // it gives Yes and No too.
    const Case cases[] = {
        {L"*QnStaple", "on", "off"},
        {L"*QnCollate", "True", "False"},
        {L"*QnPunch", "Yes", "No"},
        {L"*Duplex", "Yes", "No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        auto* item = new TextOptionControl(session, &Frame(), c.key);
        wxString on;
        wxString off;
        item->InitOnOffKeys(on, off);
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(off, c.off);
        item->Destroy();
    }
}

TEST_F(OptionWrites, NamesTheUnknownValueOnceItIsOffered)
{
    const long session = Open(4);
    auto* item = new TextOptionControl(session, &Frame(), L"*MediaType");
    // The old content shows that the call really empties the text: before the unknown value is
    // offered, it succeeds with an empty name.
    CStdStr<wchar_t> text = L"left over";
    EXPECT_TRUE(item->OptionKeyToDisplayString(GetUnknownSetting(), text));
    EXPECT_EQ(text, L"");

    std::vector<CStdStr<wchar_t>> names;
    // Offering the value appends its name to the list and also lets the item translate between
    // name and key in both directions from here on.
    item->SetUnknownSetting(names);
    EXPECT_EQ(names, std::vector<CStdStr<wchar_t>>{L"Preserve Document Setting"});
    EXPECT_TRUE(item->OptionKeyToDisplayString(GetUnknownSetting(), text));
    EXPECT_EQ(text, L"Preserve Document Setting");
    CStdStr<wchar_t> key;
    EXPECT_TRUE(item->DisplayStringToOptionKey(text, key));
    EXPECT_EQ(key, GetUnknownSetting());
}

TEST_F(OptionWrites, WritesATextThatNamesNoValueOnlyWhereTheValueMayStayUnknown)
{
    struct Case
    {
        JPUIScope scope;
        long status;
        CStdStr<wchar_t> stored;
        const char* shown;
    };
    const Case cases[] = {
        {1, kModelResultFailed, L"Plain", "Plain"},   // UI type 0: refused, the model's shown again
        {4, 0, GetUnknownSetting(), "No such media"}, // UI type 3: the unknown value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        const long session = Open(c.scope, 1);
        auto* item = new TextOptionControl(session, &Frame(), L"*MediaType");
        // The field first shows the model's value, as it would before a user types over it.
        item->SetUIFromControl();
        item->Field()->ChangeValue("No such media");
        EXPECT_EQ(item->SetControlFromUI(), c.status);
        EXPECT_EQ(Current(L"*MediaType"), c.stored);
        EXPECT_EQ(JobValue(0, L"*MediaType"), c.stored);
        // After a refusal the field returns to "Plain", so it never disagrees with the model.
        // Where the value may stay unknown, the typed text remains although the unknown value is
        // what gets stored.
        EXPECT_EQ(item->Field()->GetValue(), c.shown);
        item->Destroy();
    }
}

TEST_F(OptionWrites, ShowsNoLockForAnOptionTheModelDoesNotKnow)
{
    // Scope 5 is UI type 2, in which options can carry a lock, so the false below comes from the
    // option being unknown and not from the UI type.
    const long session = Open(5);
    auto* item = new TextOptionControl(session, &Frame(), L"*NoSuchOption");
    EXPECT_FALSE(item->GetControlLocked());
    EXPECT_FALSE(item->SetUIFromControl());
}

TEST_F(OptionWrites, ShowsTheValuesIconOrAPlainBackground)
{
    const long session = Open(4, 1);
    auto* item = new TextOptionControl(session, &Frame(), L"*QnSort", JPStyleIcon);
    auto* icon = dynamic_cast<wxStaticBitmap*>(item->GetUIHandle(item->GetIconId()));
    ASSERT_NE(icon, nullptr);
    // Nothing drawn: the row's background, as the theme paints it, shows through.
    const auto plain = [&] {
        const wxImage image = icon->GetBitmap().ConvertToImage();
        if (!image.HasAlpha())
            return false;
        const unsigned char* alpha = image.GetAlpha();
        return std::all_of(alpha, alpha + image.GetWidth() * image.GetHeight(),
                           [](unsigned char value) { return value == wxIMAGE_ALPHA_TRANSPARENT; });
    };

    ASSERT_EQ(Model().SetControlSetting(L"*QnSort", L"Sort"), 0);
    // The test redraws explicitly after each change to the model or the configuration, so each
    // check sees the picture for the state just set.
    item->DisplayUIIcon();
    EXPECT_EQ(icon->GetBitmap().GetSize(), wxSize(42, 42));
    EXPECT_FALSE(plain()) << "the value's icon";

    ASSERT_EQ(Model().SetControlSetting(L"*QnSort", GetUnknownSetting()), 0);
    item->DisplayUIIcon();
    EXPECT_TRUE(plain()) << "no value, no icon";

    // With this setting an unknown value gets a frame of 38 by 38 pixels in place of the
    // transparent 42 by 42 picture.
    Config().m_bUnknownFrame = true;
    item->DisplayUIIcon();
    EXPECT_EQ(icon->GetBitmap().GetSize(), wxSize(38, 38)) << "the empty icon frame";
}
