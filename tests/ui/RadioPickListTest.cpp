// A pick list flagged "UIRadio" beside the print range, over
// tests/fixtures/ui/radio-pick-list.ppd: the list is radio buttons under its own name in the
// panel, the job view and the Summary; the print range keeps its control and name.
#include "JobWindow.h"
#include "Screenshot.h"

#include "CNVerticalHeaderCtrl.h"
#include "JPDetailsControls.h"
#include "JPSummaryUI.h"
#include "JPUIJobOverview.h"
#include "JPUIJobViewPanel2.h"
#include "JPUIPageRange.h"
#include "JPUIRadioButton.h"

#include "JPUIControlType.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

const wchar_t* const RadioKey = L"*Duplex";
const wchar_t* const RangeKey = L"*QnPageRange";

class RadioPickList : public JobWindowTest
{
protected:
    JPFrame& Open()
    {
        Begin({{L"501", L"Report", {{L"Duplex", L"DuplexTumble"}}}, {L"502", L"Flyer", {}}},
              L"KRD", UIFixture("radio-pick-list.ppd"));
        JPFrame& frame = Build(1);
        frame.SetSize(900, 700);
        frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPLayout"));
        PumpEvents();
        return frame;
    }
};

// The shown radio buttons and text entries among the control's windows, in creation order.
void ShownChildren(wxWindow& control, std::vector<wxString>& radios, int& texts)
{
    for (wxWindow* child : control.GetChildren()) {
        if (!child->IsShown())
            continue;
        if (auto* radio = dynamic_cast<wxRadioButton*>(child))
            radios.push_back(radio->GetLabelText());
        else if (dynamic_cast<wxTextCtrl*>(child) != nullptr)
            ++texts;
        ShownChildren(*child, radios, texts);
    }
}

// The name of the Summary's row of the key; `group` is -1 when no group holds the key.
wxString SummaryRowName(JPSummaryUI& summary, const std::wstring& key, int& group)
{
    for (group = 0; group < summary.GetGroupCount(); ++group) {
        const int index = summary.FindGroupControlEntryKey(key, group);
        if (index >= 0)
            return summary.GetHeaderCtrl()->GetString(
                summary.GetHeaderCtrl()->FindGroupEntry(group) + 1 + index);
    }
    group = -1;
    return {};
}

} // namespace

TEST_F(RadioPickList, IsRadioButtonsUnderItsOwnNameAndThePrintRangeKeepsItsControl)
{
    JPFrame& frame = Open();
    EXPECT_EQ(Session().GetControlUIType(RadioKey), JPUIControlType::RadioButton);
    EXPECT_EQ(Session().GetControlUIType(RangeKey), JPUIControlType::PageRange);

    // The panel.
    auto* radio = dynamic_cast<JPUIRadioButton*>(PanelControl(frame, RadioKey));
    ASSERT_NE(radio, nullptr) << "the pick list is no radio-button control";
    std::vector<wxString> labels;
    int texts = 0;
    ShownChildren(*radio, labels, texts);
    EXPECT_EQ(labels, (std::vector<wxString>{"Off", "Long Edge", "Short Edge"}));
    EXPECT_EQ(texts, 0) << "range rows in the pick list's control";
    EXPECT_EQ(radio->GetUISelection(), -1) << "both jobs are selected and differ";
    auto* range = dynamic_cast<JPUIPageRange*>(PanelControl(frame, RangeKey));
    ASSERT_NE(range, nullptr);
    labels.clear();
    texts = 0;
    ShownChildren(*range, labels, texts);
    EXPECT_GT(texts, 0) << "the print range has its range rows";

    // The names the job view and the Summary show.
    CStdStr<wchar_t> name;
    ASSERT_GE(frame.GetControlUIName(RadioKey, name), 0);
    EXPECT_EQ(std::wstring(name), L"Two-Sided");
    ASSERT_GE(frame.GetControlUIName(RangeKey, name), 0);
    EXPECT_EQ(std::wstring(name), L"Print Range");
    ASSERT_NE(frame.GetJobOverview(), nullptr);
    JPUIJobViewPanel2* view = frame.GetJobOverview()->GetSettingsView();
    ASSERT_NE(view, nullptr);
    const int column = view->FindIndex(RadioKey);
    ASSERT_GE(column, 0) << "the job view has no column of the pick list";
    EXPECT_EQ(std::wstring(view->GetControlTitle(RadioKey)), L"Two-Sided");
    EXPECT_EQ(view->GetColumns()[static_cast<std::size_t>(column)].GetTexts(),
              (std::vector<wxString>{"Short Edge", "Off"}));

    ASSERT_NE(frame.GetSummaryUI(), nullptr);
    JPSummaryUI& summary = *frame.GetSummaryUI()->GetSummaryUI();
    int group = -1;
    EXPECT_EQ(SummaryRowName(summary, RadioKey, group), "Two-Sided");
    EXPECT_NE(group, -1) << "the Summary has no row of the pick list";
    EXPECT_EQ(SummaryRowName(summary, RangeKey, group), "Print Range");

    EXPECT_TRUE(SaveScreenshot(frame, "radio-pick-list-layout"));

    // The print range stands on the job information page, as a job view column of its name.
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPJobInfo"));
    PumpEvents();
    view = frame.GetJobOverview()->GetSettingsView();
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->FindIndex(RangeKey), 0);
    EXPECT_EQ(std::wstring(view->GetControlTitle(RangeKey)), L"Print Range");
    EXPECT_TRUE(SaveScreenshot(frame, "radio-pick-list-job-info"));
}

