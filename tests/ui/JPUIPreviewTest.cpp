// The preview button of the master chooser over tests/fixtures/ui/tab-preview.ppd, whose server
// names the job of master 1 (and, in some tests, of item 0).
#include "RangeControls.h"

#include "CNComboBox.h"
#include "JPUIPreview.h"
#include "ModalTesting.h"

#include <wx/button.h>

namespace {

const wchar_t* const UseMaster = L"*QnUseMaster";

// Master 1 belongs to job 1041, and master 0 gets job 1000 only on request. Number 2 has no entry
// at all, which makes "formC2" a master that can be chosen but has no job to preview.
std::wstring Masters(bool itemZeroHasAJob = false)
{
    std::wstring masters = L"<LooseleafMasters>"
                           L"<LLMaster jobID=\"1041\" llName=\"Letterhead\" llNumber=\"1\""
                           L" llTitle=\"Letterhead\"/>";
    if (itemZeroHasAJob)
        masters += L"<LLMaster jobID=\"1000\" llName=\"Plain\" llNumber=\"0\" llTitle=\"Plain\"/>";
    return masters + L"</LooseleafMasters>\n";
}

class PreviewButton : public RangeControlTest
{
protected:
    // The scope decides what the control offers: scope 3 brings the update button and scope 4 the
    // hot folder's longer list, while the default of 1 has neither.
    void OpenMasters(JPUIScope scope = 1, bool itemZeroHasAJob = false)
    {
        OpenOn("tab-preview.ppd", 1, scope, {}, Masters(itemZeroHasAJob));
    }
    // Options appended to the chooser's, each named after its key.
    void AppendOptions(const std::vector<std::wstring>& keys)
    {
        std::vector<KeyValue> options;
        for (const std::wstring& key : keys)
            options.emplace_back(key, key);
        // ASSERT macros return from the function they stand in, so this helper must return void,
        // and a failure here ends the helper but not the calling test.
        ASSERT_GE(Model().CreateControlOptions(UseMaster, options, false), 0);
    }
    JPUIPreview* AddPreview() { return Add<JPUIPreview>(UseMaster, 257); }
    // The combo box is searched by displayed text while the tests think in keys, so a key has to
    // go through the model's name lookup before it can be passed to Select.
    wxString Name(const std::wstring& key) const
    {
        CStdStr<wchar_t> name;
        Model().GetControlOptionNameFromKey(UseMaster, key, name, -1);
        return wxString(name);
    }
    static wxWindow* PreviewButtonOf(JPUIPreview& control)
    {
        return control.GetUIHandle(control.GetPreviewButtonId());
    }
    void Select(JPUIPreview& control, const wxString& text)
    {
        // SetStringSelection sends no selection event, so the button would keep the state of the
        // previous item without the explicit UpdateButton call.
        control.GetComboBoxHandle()->SetStringSelection(text);
        control.UpdateButton();
    }
};

TEST_F(PreviewButton, ButtonIsEnabledOnlyForAMasterWithAJob)
{
    OpenMasters();
    JPUIPreview* control = AddPreview();
    ASSERT_NE(PreviewButtonOf(*control), nullptr);
    // Without an update button both ids are the same. In scope 3 they differ by one.
    EXPECT_EQ(control->GetPreviewButtonId(), control->GetButtonId()) << "no update button";
    auto* button = dynamic_cast<wxButton*>(PreviewButtonOf(*control));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), "Preview Master...");

    struct Case
    {
        const char* item;
        bool enabled;
    };
    // The button has to switch on and off again: item 0 and number 2 have no entry in the server's
    // list, number 1 has job 1041.
    const Case cases[] = {{"None", false}, {"formC1", true}, {"formC2", false}, {"None", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Select(*control, Name(wxString(c.item).ToStdWstring()));
        EXPECT_EQ(button->IsEnabled(), c.enabled);
    }
    control->EnableUI(false);
    EXPECT_FALSE(button->IsEnabled()) << "never enabled while the control is not";
}

TEST_F(PreviewButton, PreviewOpensTheMastersJob)
{
    OpenMasters();
    JPUIPreview* control = AddPreview();
    Select(*control, Name(L"formC1"));
    // Emptying the record first means that the preview call found below can only come from the
    // click.
    Calls().clear();
    ClickButton(*control, control->GetPreviewButtonId());
    // The selected item is master 1, and the number passed on is the jobID of the entry whose
    // llNumber is 1.
    EXPECT_TRUE(Called("Preview 1041"));
    EXPECT_FALSE(control->GetDialogOn());
}

TEST_F(PreviewButton, ItemZeroNeverUsesAMasterAndNoneCountsAsNone)
{
    OpenMasters(1, /*itemZeroHasAJob=*/true);
    // AppendOptions uses the key as the name too, so this item can be selected by the literal text
    // "NONE" without a lookup.
    AppendOptions({L"NONE"});
    // This must stay a reference: the test changes the job's fields between selections and reads
    // back the flag that UpdateButton sets on the same job.
    JPJob& job = Job(0);
    job.m_strPDL = L"pdf"; // uses a master exactly when one is chosen
    JPUIPreview* control = AddPreview();
    Select(*control, "None");
    EXPECT_TRUE(PreviewButtonOf(*control)->IsEnabled()) << "item 0 has a job here";
    EXPECT_FALSE(job.m_bVDP) << "item 0 never uses a master, whatever its job";
    Select(*control, Name(L"formC1"));
    EXPECT_TRUE(job.m_bVDP);

    job.m_strPDL = L"postscript"; // uses its own master unless none is chosen
    job.m_bUsesMaster = true;
    // Master 2 has no job on the server, yet the flag becomes true: it follows the choice of a
    // master, not whether the master can be previewed.
    Select(*control, Name(L"formC2"));
    EXPECT_TRUE(job.m_bVDP);
    Select(*control, "NONE");
    EXPECT_FALSE(job.m_bVDP) << "\"NONE\" counts as none";
}

TEST_F(PreviewButton, ItemsFromTheHundredthToTheOneBeforeTheLastCannotBeChosen)
{
    // The model numbers its masters up to formC100: 101 options, and 49 more make 150.
    std::vector<std::wstring> keys;
    // The loop adds formC101 to formC149, which is 49 keys, so the list has 101 + 49 = 150 items
    // at positions 0 to 149.
    for (int i = 101; i < 150; ++i)
        keys.push_back(L"formC" + std::to_wstring(i));
    OpenMasters();
    AppendOptions(keys);
    CNComboBox& combo = *AddPreview()->GetComboBoxHandle();
    ASSERT_EQ(combo.GetCount(), 150u);
    EXPECT_TRUE(combo.IsSelectable(99));
    // These are the first, a middle and the last position of the blocked range. Position 99 just
    // before it and the final 149 just after it stay selectable.
    for (int index : {100, 120, 148})
        EXPECT_FALSE(combo.IsSelectable(index)) << index;
    EXPECT_TRUE(combo.IsSelectable(149));

    // A hot folder's list ends with the document setting: the item before it stays selectable.
    OpenMasters(4);
    AppendOptions(keys);
    CNComboBox& hotFolder = *AddPreview()->GetComboBoxHandle();
    // Counting from the end keeps the checks independent of the list's exact length. Here the
    // blocked range stops one item earlier than in the first list, at last - 2.
    const int last = static_cast<int>(hotFolder.GetCount()) - 1;
    EXPECT_FALSE(hotFolder.IsSelectable(last - 2));
    EXPECT_TRUE(hotFolder.IsSelectable(last - 1));
    EXPECT_TRUE(hotFolder.IsSelectable(last));
}

TEST_F(PreviewButton, UpdateButtonOnlyInTheDriversWindowOfAServer)
{
    OpenMasters(3);
    JPUIPreview* control = AddPreview();
    // The preview button takes the id just below the update button's, so GetButtonId now means the
    // update button and the two can be clicked separately.
    EXPECT_EQ(control->GetPreviewButtonId(), control->GetButtonId() - 1);
    auto* update = dynamic_cast<wxButton*>(control->GetUIHandle(control->GetButtonId()));
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->GetLabelText(), "Update...");
    Calls().clear();
    ClickButton(*control, control->GetButtonId());
    // rfind with start position 0 can match at the beginning of the string only, so a result of 0
    // means that the call starts with "Options". Any other result, npos included, passes.
    for (const std::string& call : Calls())
        EXPECT_NE(call.rfind("Options", 0), 0u) << "a failed update changes nothing: " << call;
}

TEST_F(PreviewButton, RefreshesThePageRangeControlsWhenItsValueShows)
{
    OpenMasters();
    JPUIPreview* control = AddPreview();
    // Adding the control may already have recorded calls, so the record is emptied to tie the
    // refresh below to SetUIFromControl.
    Calls().clear();
    EXPECT_TRUE(control->SetUIFromControl());
    const std::wstring key = Model().GetPageRangeKey();
    // The wide key is narrowed character by character, which is enough as long as the key is plain
    // ASCII.
    EXPECT_TRUE(Called("Update " + std::string(key.begin(), key.end()) + " everywhere"));
}

} // namespace
