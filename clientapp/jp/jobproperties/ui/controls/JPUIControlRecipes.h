#pragma once

#include "CStdString.h"

#include <cstdint>
#include <vector>

class JPUIBase;
class wxWindow;

// The option-control classes the control factory builds.
enum class JPUIControlClass
{
    Choice,
    ComboBox,
    ListBox,
    CheckBox,
    MailBoxNum,
    RadioButton,
    SpinCtrl,
    FloatSpin,
    UnitSize,
    EditText,
    DateTime,
    PageRange,
    PageSize,
    PaperCatalog,
    ColorMode,
    Preview,
    Margin,
    Scale,
    NUp,
};

// Which of the feature panels' two factories builds a number: the group controls' base, or the
// group container, which asks the base first.
enum class JPUIFactoryLevel
{
    Base,
    Groups,
};

// The UI mode a recipe serves: the simple UI of the session's UI state, the full one, or both.
enum class JPUIRecipeMode
{
    Any,
    Simple,
    Full,
};

// How the control factory builds the control of one factory number (JPUIControlType.h). Every
// control takes the UI-session index, the parent window and the option key first, then its row
// style and the class's own argument.
struct JPUIControlRecipe
{
    int32_t number;
    JPUIRecipeMode mode;
    JPUIFactoryLevel level;
    JPUIControlClass controlClass;
    int style;           // the JPUIBase row style; none for the colour mode and the scale
    int argument;        // radio buttons: spacing; spin: spin style; float spin and length:
                         // orientation; margin: 1 to show the range
    const wchar_t* unit; // length: its setting and display unit
};

// Every recipe, in number order.
const std::vector<JPUIControlRecipe>& GetControlRecipes();
// The recipe of the number in the UI mode; null when the number creates nothing.
const JPUIControlRecipe* FindControlRecipe(int32_t number, bool simpleUI);
// The control of the number for the key, a child of parent, in the session's UI mode. Null when
// the number creates nothing, when the base level is asked for a number the group container
// builds, and for the scale (either of its keys) when parent is a container that holds a control
// of the key already: one scale control answers for both keys.
JPUIBase* CreateOptionControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                              int32_t number, JPUIFactoryLevel level);
// The key's control, of the number the session gives the key, from either level: what a feature
// panel's group controls build for the key (the drop-down chooser's option editor).
JPUIBase* CreateOptionControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key);
