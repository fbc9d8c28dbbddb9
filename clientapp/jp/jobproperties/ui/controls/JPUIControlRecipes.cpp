/*
 * Turns an option key and a control number into a control window. A constant table gives each
 * number its UI mode, factory level, class, style and argument; FindControlRecipe picks the row
 * for the session's mode, CreateOptionControl checks level and duplicates, and Build makes the
 * object. The overload without a number asks the session's control data for it and tries the base
 * level before the group level. Nothing here keeps state between calls, so supporting a new number
 * means a new row, plus a new case in Build when its class is new.
 */
#include "JPUIControlRecipes.h"

#include "JPUICheckBox.h"
#include "JPUIChoice.h"
#include "JPUIColorMode.h"
#include "JPUIComboBox.h"
#include "JPUIConfig.h"
#include "JPUIDateTime.h"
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
#include "JPUIUnitSize.h"
#include "UIContainer.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"

#include "QnControlInfo.h"

#include <algorithm>

namespace {

using Class = JPUIControlClass;
using Level = JPUIFactoryLevel;
using Mode = JPUIRecipeMode;
namespace Kind = JPUIControlType;

constexpr int RowStyle = 257;        // icon and lock indicator
constexpr int ListRowStyle = 1281;   // icon, no lock indicator, the name indented
constexpr int CheckRowStyle = 771;   // icon, lock indicator, centred, no name label
constexpr int RangeBoxStyle = 259;   // icon, lock indicator, no name label
constexpr int UserNameStyle = 65793; // as RowStyle, the field as wide as its limit
constexpr int ArrowKeysVertical = 4104;
constexpr int RangeRight = 4;
const wchar_t* const PointUnit = L"Point";
const wchar_t* const ScaleKey = L"*QnScale";

// The combo box number has two rows, one per UI mode, and becomes a list box in the simple UI; the
// other numbers have a single row for both modes. FilePath and UserAuthName have no class of their
// own: both build an edit text, the latter with a different style. The table is constant, so
// pointers into it stay valid.
const std::vector<JPUIControlRecipe> Recipes = {
    {Kind::Choice, Mode::Any, Level::Base, Class::Choice, RowStyle, 0, nullptr},
    {Kind::ComboBox, Mode::Full, Level::Base, Class::ComboBox, RowStyle, 0, nullptr},
    {Kind::ComboBox, Mode::Simple, Level::Base, Class::ListBox, ListRowStyle, 0, nullptr},
    {Kind::CheckBox, Mode::Any, Level::Base, Class::CheckBox, CheckRowStyle, 0, nullptr},
    {Kind::MailBoxNum, Mode::Any, Level::Groups, Class::MailBoxNum, ListRowStyle, 0, nullptr},
    {Kind::RadioButton, Mode::Any, Level::Base, Class::RadioButton, RowStyle, 0, nullptr},
    {Kind::SpinCtrl, Mode::Any, Level::Base, Class::SpinCtrl, RowStyle, ArrowKeysVertical, nullptr},
    {Kind::FloatSpin, Mode::Any, Level::Base, Class::FloatSpin, RowStyle, RangeRight, nullptr},
    {Kind::UnitSize, Mode::Any, Level::Base, Class::UnitSize, RowStyle, RangeRight, PointUnit},
    {Kind::EditText, Mode::Any, Level::Base, Class::EditText, RowStyle, 0, nullptr},
    {Kind::DateTime, Mode::Any, Level::Groups, Class::DateTime, CheckRowStyle, 0, nullptr},
    {Kind::PageRange, Mode::Any, Level::Groups, Class::PageRange, RangeBoxStyle, 0, nullptr},
    {Kind::PageSize, Mode::Any, Level::Base, Class::PageSize, RowStyle, 0, nullptr},
    {Kind::PaperCatalog, Mode::Any, Level::Groups, Class::PaperCatalog, RowStyle, 0, nullptr},
    {Kind::ColorMode, Mode::Any, Level::Groups, Class::ColorMode, 0, 0, nullptr},
    {Kind::Preview, Mode::Any, Level::Groups, Class::Preview, RowStyle, 0, nullptr},
    {Kind::Margin, Mode::Any, Level::Groups, Class::Margin, RowStyle, 1, nullptr},
    {Kind::Scale, Mode::Any, Level::Base, Class::Scale, 0, 0, nullptr},
    {Kind::NUp, Mode::Any, Level::Base, Class::NUp, RowStyle, 0, nullptr},
    {Kind::FilePath, Mode::Any, Level::Base, Class::EditText, RowStyle, 0, nullptr},
    {Kind::UserAuthName, Mode::Any, Level::Base, Class::EditText, UserNameStyle, 0, nullptr},
};

// The comparison covers both specific modes at once. With simpleUI true a Simple row gives true ==
// true and matches, while a Full row gives false == true and does not; with simpleUI false the
// results swap.
bool ServesMode(const JPUIControlRecipe& recipe, bool simpleUI)
{
    return recipe.mode == Mode::Any || (recipe.mode == Mode::Simple) == simpleUI;
}

// A parent that is null or no UIContainer fails the cast and counts as holding nothing, so the
// caller goes on to build.
bool HoldsControlOf(wxWindow* parent, const CStdStr<wchar_t>& key)
{
    auto* container = dynamic_cast<UIContainer*>(parent);
    return container != nullptr && container->GetUIBaseFromKeyword(wxString(key), 0) != nullptr;
}

// Creates the object a row describes and applies no conditions of its own: mode, level and
// duplicates must be settled by the caller. The new control is a child of parent, which destroys
// it as wxWidgets parents do, so callers must not delete it as well.
JPUIBase* Build(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                const JPUIControlRecipe& recipe)
{
    const int style = recipe.style;
    switch (recipe.controlClass) {
    case Class::Choice:
        return new JPUIChoice(session, parent, key, style);
    case Class::ComboBox:
        return new JPUIComboBox(session, parent, key, style);
    case Class::ListBox:
        return new JPUIListBox(session, parent, key, style);
    case Class::CheckBox:
        return new JPUICheckBox(session, parent, key, style);
    case Class::MailBoxNum:
        return new JPUIMailBoxNum(session, parent, key, style);
    case Class::RadioButton:
        return new JPUIRadioButton(session, parent, key, style, recipe.argument);
    case Class::SpinCtrl:
        return new JPUISpinCtrl(session, parent, key, style, recipe.argument);
    case Class::FloatSpin:
        return new JPUIFloatSpin(session, parent, key, style, recipe.argument);
    case Class::UnitSize:
        return new JPUIUnitSize(session, parent, key, style, recipe.argument, recipe.unit,
                                recipe.unit);
    case Class::EditText:
        return new JPUIEditText(session, parent, key, style);
    case Class::DateTime:
        return new JPUIDateTime(session, parent, key, style);
    case Class::PageRange:
        return new JPUIPageRange(session, parent, key, style);
    case Class::PageSize:
        return new JPUIPageSize(session, parent, key, style);
    case Class::PaperCatalog:
        return new JPUIPaperCatalog(session, parent, key, style);
    // The constructor takes no style, so the 0 in the recipe's style column has no effect.
    case Class::ColorMode:
        return new JPUIColorMode(session, parent, key);
    case Class::Preview:
        return new JPUIPreview(session, parent, key, style);
    case Class::Margin:
        return new JPUIMargin(session, parent, key, style, recipe.argument != 0);
    // The caller's key is not used here. The control is built with the model's scale-to-fit key
    // and ScaleKey together, so either key leads to the same control. The braces are needed
    // because fitKey is initialized inside the switch, and a jump to a later case may not cross
    // that.
    case Class::Scale: {
        const CStdStr<wchar_t> fitKey =
            GetControlData(session)->GetControlInfo()->GetScaleToFitKey();
        return new JPUIScale(session, parent, fitKey, ScaleKey);
    }
    case Class::NUp:
        return new JPUINUp(session, parent, key, style);
    }
    // Reached only by a class without a case above.
    return nullptr;
}

} // namespace

const std::vector<JPUIControlRecipe>& GetControlRecipes()
{
    return Recipes;
}

// The first row that fits wins, so a Mode::Any row placed before a mode-specific row of the same
// number would hide it. The result points into the table and is not the caller's to free.
const JPUIControlRecipe* FindControlRecipe(int32_t number, bool simpleUI)
{
    const auto found = std::find_if(Recipes.begin(), Recipes.end(), [&](const auto& recipe) {
        return recipe.number == number && ServesMode(recipe, simpleUI);
    });
    return found != Recipes.end() ? &*found : nullptr;
}

JPUIBase* CreateOptionControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                              int32_t number, JPUIFactoryLevel level)
{
    // A session without a config counts as full UI.
    const JPUIConfig* config = GetJPUIConfig(session);
    const JPUIControlRecipe* recipe =
        FindControlRecipe(number, config != nullptr && config->m_bSimpleUI);
    // The Groups level accepts every row, the Base level only Base rows. Margin asked for at Base
    // therefore gives null and is built at Groups, while NUp is built at either.
    if (recipe == nullptr || (level == Level::Base && recipe->level != Level::Base))
        return nullptr;
    // Must come before Build, which would otherwise add a second scale control to the same
    // container when the other key is asked for.
    if (recipe->controlClass == Class::Scale && HoldsControlOf(parent, key))
        return nullptr;
    return Build(session, parent, key, *recipe);
}

JPUIBase* CreateOptionControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key)
{
    const int32_t number = GetControlData(static_cast<int32_t>(session))->GetControlUIType(key);
    // A null here can mean a group-level number, a number without a recipe, or a scale that is
    // already present. Only the first of these changes on the second call; the others give null
    // again.
    if (JPUIBase* control = CreateOptionControl(session, parent, key, number, Level::Base))
        return control;
    return CreateOptionControl(session, parent, key, number, Level::Groups);
}
