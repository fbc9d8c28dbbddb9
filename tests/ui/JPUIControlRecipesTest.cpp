// The control factory in a feature panel's container: each number builds its class over a real
// option, the kind every class reports, the simple UI's list box, and one scale control for
// both of its keys.
#include "RangeControls.h"

#include "JPUIBitmapButtons.h"
#include "JPUICheckBox.h"
#include "JPUIChoice.h"
#include "JPUIColorMode.h"
#include "JPUIComboBox.h"
#include "JPUIDateTime.h"
#include "JPUIControlRecipes.h"
#include "JPUIEditText.h"
#include "JPUIListBox.h"
#include "JPUIMailBoxNum.h"
#include "JPUIMargin.h"
#include "JPUINUp.h"
#include "JPUIPageRange.h"
#include "JPUIPageSize.h"
#include "JPUIPaperCatalog.h"
#include "JPUIPreview.h"
#include "JPUIRadioButton.h"
#include "JPUIScale.h"
#include "JPUISimplexCheckBox.h"
#include "JPUISpinCtrl.h"
#include "JPUIUnitSize.h"

#include <functional>
#include <typeinfo>

namespace {

// Calls the control factory for a feature panel's container and registers what it builds. A test
// gets either a control the container already holds, or null when the factory declines the number.
class ControlFactory : public RangeControlTest
{
protected:
    // Takes the factory's own number, which need not equal the kind the control later reports. The
    // level defaults to Groups, so a test of the base level has to pass Base itself.
    JPUIBase* Create(const wchar_t* key, int32_t number,
                     JPUIFactoryLevel level = JPUIFactoryLevel::Groups)
    {
        JPUIBase* control =
            CreateOptionControl(Container()->GetSession(), Container(), key, number, level);
        // Null is an expected answer in several tests and is passed back to them, so registration
        // happens just for a real control.
        if (control != nullptr)
            Container()->AddUIBase(control, /*inDialog=*/false);
        return control;
    }
};

// Compares the exact dynamic type, so an object of a class derived from Class does not match, as
// it would with dynamic_cast. The null check comes first because typeid on a dereferenced null
// pointer throws std::bad_typeid.
template <typename Class> bool Is(const JPUIBase* control)
{
    return control != nullptr && typeid(*control) == typeid(Class);
}

} // namespace

TEST_F(ControlFactory, BuildsEachNumbersClassWhichReportsItsKind)
{
    struct Case
    {
        const char* fixture;
        const wchar_t* key;
        int32_t number;
        // Holds one instantiation of Is, which lets a table row name the class it expects.
        std::function<bool(const JPUIBase*)> isClass;
        // Kept apart from number because the two can differ: 11, 51 and 68 all build a
        // JPUIEditText that reports 11.
        int kind;
    };
    // Rows with the same fixture stand together, since the loop reopens when the name changes.
    // Number 22 appears once in the value-controls run because a second scale control in the same
    // panel is declined.
    const Case cases[] = {
        {"option-controls.ppd", L"*QnOutputOrder", 2, Is<JPUIChoice>, 2},
        {"option-controls.ppd", L"*MediaType", 3, Is<JPUIComboBox>, 3},
        {"option-controls.ppd", L"*QnCollate", 5, Is<JPUICheckBox>, 5},
        {"option-controls.ppd", L"*QnFold", 7, Is<JPUIRadioButton>, 7},
        {"option-controls.ppd", L"*QnColorMode", 18, Is<JPUIColorMode>, 18},
        {"option-controls.ppd", L"*PageSize", 17, Is<JPUIPageSize>, 17},
        {"job-dialogs.ppd", L"*QnPCMID", 14, Is<JPUIPaperCatalog>, 14},
        {"value-controls.ppd", L"*QnSets", 8, Is<JPUISpinCtrl>, 8},
        {"value-controls.ppd", L"*QnDensityLevel", 9, Is<JPUIFloatSpin>, 9},
        {"value-controls.ppd", L"*QnEdge", 10, Is<JPUIUnitSize>, 10},
        {"value-controls.ppd", L"*QnNotes31", 11, Is<JPUIEditText>, 11},
        {"value-controls.ppd", L"*QnNotes32", 51, Is<JPUIEditText>, 11},
        {"value-controls.ppd", L"*QnNotes32", 68, Is<JPUIEditText>, 11},
        {"value-controls.ppd", L"*QnTabShift", 20, Is<JPUIMargin>, 20},
        {"value-controls.ppd", L"*QnScale", 22, Is<JPUIScale>, 22},
        {"schedule-print.ppd", L"*QuarnPrintTime", 15, Is<JPUIDateTime>, 15},
        {"range-controls.ppd", L"*QnMailboxNum", 6, Is<JPUIMailBoxNum>, 6},
        {"range-controls.ppd", L"*QnPageRange", 16, Is<JPUIPageRange>, 16},
        {"range-controls.ppd", L"*QnNUpOption", 24, Is<JPUINUp>, 24},
        {"tab-preview.ppd", L"*QnUseMaster", 19, Is<JPUIPreview>, 19},
    };
    // Starts empty, so the first row opens its fixture; the 20 rows then need six calls of Open.
    std::string open;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " " << c.fixture);
        if (open != c.fixture) {
            Open(1, 1, {}, c.fixture);
            open = c.fixture;
        }
        JPUIBase* control = Create(c.key, c.number);
        EXPECT_TRUE(c.isClass(control));
        // Is already reports false for null without touching it. This assertion ends the test
        // before GetUIType would be called through a null pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetUIType(), c.kind);
    }
}

TEST_F(ControlFactory, TheBaseLevelLeavesTheContainersNumbersAlone)
{
    Open();
    // These seven numbers do build controls at the default Groups level, as the table above shows,
    // so the null comes from the level.
    for (int32_t number : {6, 14, 15, 16, 18, 19, 20}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Create(L"*QnPageRange", number, JPUIFactoryLevel::Base), nullptr);
    }
    // Number 24 is built at both levels.
    EXPECT_TRUE(Is<JPUINUp>(Create(L"*QnNUpOption", 24, JPUIFactoryLevel::Base)));
    // These numbers yield null even at the default level, so the level plays no part here.
    for (int32_t number : {1, 4, 12, 13, 21, 23}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Create(L"*QnNUpOption", number), nullptr);
    }
}

TEST_F(ControlFactory, TheSimpleUIListsWhatTheFullUIDropsDown)
{
    Open(1, 1, {}, "option-controls.ppd");
    JPUIBase* full = Create(L"*MediaType", 3);
    EXPECT_TRUE(Is<JPUIComboBox>(full));
    EXPECT_EQ(full->GetUIType(), 3);
    // Set between two calls with the same key and number, so the different class can come from
    // this flag alone.
    Config().m_bSimpleUI = true;
    JPUIBase* simple = Create(L"*MediaType", 3);
    EXPECT_TRUE(Is<JPUIListBox>(simple));
    EXPECT_EQ(simple->GetUIType(), 4) << "the list box reports 4 although built for 3";
}

TEST_F(ControlFactory, OneScaleControlAnswersForBothKeys)
{
    Open(1, 1, {}, "value-controls.ppd");
    JPUIBase* scale = Create(L"*QnScale", 22);
    // Must hold before the next checks: null for the second and third call means something only if
    // a first scale control exists.
    ASSERT_TRUE(Is<JPUIScale>(scale));
    EXPECT_EQ(Create(L"*QnScale", 22), nullptr);
    EXPECT_EQ(Create(L"*QnFitToPrint", 22), nullptr);

    // Opening again gives a panel without a scale control, so the other key can be tried first.
    Open(1, 1, {}, "value-controls.ppd");
    EXPECT_TRUE(Is<JPUIScale>(Create(L"*QnFitToPrint", 22))) << "either key builds it first";
    EXPECT_EQ(Create(L"*QnScale", 22), nullptr);
}

TEST_F(ControlFactory, ClassesOutsideTheFactoryReportTheirKinds)
{
    Open(1, 1, {}, "option-controls.ppd");
    const long session = Container()->GetSession();
    // Windows of the container: destroyed with it.
    EXPECT_EQ((new JPUISimplexCheckBox(session, Container(), 771))->GetUIType(), 5);
    // Kind 23 is reported although the factory returns null for number 23; this class is built
    // directly.
    EXPECT_EQ((new JPUIBitmapButtons(session, Container(), L"PageOrder", 0))->GetUIType(), 23);
    EXPECT_EQ((new JPUIBase(session, Container(), 0))->GetUIType(), 0);
}
