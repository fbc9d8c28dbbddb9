/*
 * Lets two length fields and a unit choice work on the model's custom size options. The
 * constructor builds the controls, takes the backup, puts the opener's size into the model and
 * then loads the controls, and that order matters. A newly chosen unit arrives in UpdateUI, which
 * follows the ShowUnitRule entries made in CreateUI to the two lengths. OnDialogClose resets the
 * unit option whatever the button, then leaves the rest to the base class.
 */
#include "JPDlgCustomPageSize.h"

#include "CNFloatSpinCtrl.h"
#include "JPUIRadioButton.h"
#include "JPUIUnitSize.h"

#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

constexpr long DialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
constexpr int LengthStyle = JPStyleNameBeside | JPStyleNameTopGap;
constexpr int UnitStyle = JPStyleNoName | JPStyleVerticalRadio;
constexpr int UnitSpacing = 4;
// Tags the update rules from the unit choice to the lengths; UpdateUI skips rules of another type.
constexpr int ShowUnitRule = 1;
constexpr const wchar_t* PointUnit = L"Point";

// The unit choice of the dialog: it changes how the lengths are shown, never the model.
class UnitChoice : public JPUIRadioButton
{
public:
    using JPUIRadioButton::JPUIRadioButton;
    // Stores nothing and reports 0, so a request to write this control leaves the model's unit
    // option as it was.
    long SetControlFromUI() override { return 0; }
};

JPUIUnitSize* CreateLength(long session, wxWindow* parent, const KeyValue& pair)
{
    auto* length = new JPUIUnitSize(session, parent, pair.key, pair.value, LengthStyle,
                                    wxHORIZONTAL, PointUnit, PointUnit);
    length->SetFormat(L"%.02f");
    length->SetRangeFormat(L"(%s-%s)");
    return length;
}

// Where the length's number field starts, from the length's left edge.
int FieldOffset(JPUIUnitSize& length)
{
    // The sizer has to place the children first, or the positions summed below would be out of
    // date.
    length.Layout();
    int x = 0;
    // A window's position is relative to its parent, so the offsets are added up to the length
    // itself: a field at 5 inside a panel at 60 gives 65. Without a field the result is 0.
    for (const wxWindow* window = length.GetSpin(); window != nullptr && window != &length;
         window = window->GetParent())
        x += window->GetPosition().x;
    return x;
}

} // namespace

JPDlgCustomPageSize::JPDlgCustomPageSize(long session, wxWindow* parent,
                                         const CStdStr<wchar_t>& title,
                                         const CStdStr<wchar_t>& setting, const KeyValue& width,
                                         const KeyValue& height, bool feedEdge)
    : JPDlgContainer(session, parent, CStdStr<wchar_t>(), wxDefaultPosition, wxSize(360, 230),
                     DialogStyle)
{
    SetTitle(wxString(title));
    CreateUI(session, width, height, feedEdge);
    // Has to precede SetCustomPageSizeSetting: a later backup would hold the opener's size, and
    // Cancel would bring that back.
    BackupSettings();
    if (QnControlInfo* model = Model(); model != nullptr && !setting.empty())
        model->SetCustomPageSizeSetting(setting);
    SetUISettings();
}

void JPDlgCustomPageSize::CreateUI(long session, const KeyValue& widthPair,
                                   const KeyValue& heightPair, bool feedEdge)
{
    QnControlInfo* model = Model();
    const CStdStr<wchar_t> unitKey =
        model != nullptr ? model->GetCustomPageSizeUnitKey() : CStdStr<wchar_t>();
    CStdStr<wchar_t> unit;
    // Points are the fallback without a model, on a failed read (negative result) and for an empty
    // setting.
    if (model == nullptr || model->GetControlCurrentSetting(unitKey, unit) < 0 || unit.empty())
        unit = PointUnit;

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    JPUIUnitSize* width = CreateLength(session, this, widthPair);
    JPUIUnitSize* height = CreateLength(session, this, heightPair);
    row->Add(CreateDimensionsBox(width, height));
    auto* units = new UnitChoice(session, this, unitKey, UnitStyle, UnitSpacing);
    CStdStr<wchar_t> unitText;
    // The radio button is selected by display text, so the unit's key is translated first.
    units->OptionKeyToDisplayString(unit, unitText);
    units->SetUISelection(wxString(unitText));
    for (UIBase* ui : {static_cast<UIBase*>(width), static_cast<UIBase*>(height),
                       static_cast<UIBase*>(units)})
        AddUIBase(ui);
    AddUpdateUIInfo(units->GetUIId(), ShowUnitRule, width->GetUIId());
    AddUpdateUIInfo(units->GetUIId(), ShowUnitRule, height->GetUIId());
    // The 22 is the sum of the spacers in CreateDimensionsBox (6 + 10 + 6) and has to change with
    // them. Lengths 24 high give a content height of 70.
    row->Add(CreateUnitBox(units, 2 * width->GetBestSize().y + 22), 0, wxLEFT, 10);
    column->Add(row, 0, wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    CreateOKCancelUIs(buttons, wxLEFT, 10);
    wxWindow* ok = FindWindow(wxID_OK);
    if (auto* button = dynamic_cast<wxButton*>(ok))
        button->SetDefault();
    // The note is added before the button row, which already exists, and so appears above it.
    if (feedEdge) {
        const wxString note = "*" + Tr("Feed edge is the side of the paper that goes into the "
                                       "printer and must be\nplaced in the tray correctly for the "
                                       "desired output.");
        column->Add(UIBase::CreateStaticUI(this, note, /*useUIFace=*/true), 0,
                    wxLEFT | wxRIGHT | wxBOTTOM, 10);
    }
    column->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
    SetDefaultItem(ok);
    SetSizerAndFit(column);

    // Both lengths were created and measured in points; they now change to the unit the radio
    // button shows.
    width->UpdateUnits(unit);
    height->UpdateUnits(unit);
}

wxSizer* JPDlgCustomPageSize::CreateDimensionsBox(JPUIUnitSize* width, JPUIUnitSize* height)
{
    // The length with the narrower label is indented so that both number fields start at one x.
    // The fields' own offsets are compared: GTK's labels can be a pixel wider than the text.
    const int widthField = FieldOffset(*width);
    const int heightField = FieldOffset(*height);
    const int fieldWidth = std::max(width->GetSpinCtrlWidth(), height->GetSpinCtrlWidth());
    width->SetSpinCtrlWidth(fieldWidth);
    height->SetSpinCtrlWidth(fieldWidth);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Tr("Dimensions"));
    box->AddSpacer(6);
    // With fields at 40 and 52, the width is indented by 22 and the height by 10, so both fields
    // start at 62.
    box->Add(width, 0, wxLEFT, 10 + std::max(0, heightField - widthField));
    box->AddSpacer(10);
    box->Add(height, 0, wxLEFT, 10 + std::max(0, widthField - heightField));
    box->AddSpacer(6);
    return box;
}

wxSizer* JPDlgCustomPageSize::CreateUnitBox(UIBase* units, int contentHeight)
{
    // The unit choice sits vertically centred beside the two lengths.
    const int unitHeight = units->GetBestSize().y;
    // A choice 40 high in a content height of 70 gets 15 above and 15 below. One taller than the
    // content gets no space, as both gaps stop at 0.
    const int above = std::max(0, (contentHeight - unitHeight) / 2);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Tr("Unit"));
    box->AddSpacer(above);
    box->Add(units, 0, wxLEFT | wxRIGHT, 4);
    box->AddSpacer(std::max(0, contentHeight - above - unitHeight));
    return box;
}

void JPDlgCustomPageSize::UpdateUI(UIBase* changed, bool)
{
    auto* source = dynamic_cast<JPUIBase*>(changed);
    if (source == nullptr)
        return;
    for (const UIUpdateInfo& rule : source->GetUpdateInfoSet()) {
        if (rule.m_nType != ShowUnitRule)
            continue;
        wxString unit;
        source->GetUISetting(unit);
        if (unit.empty() || IsUnknownSetting(unit.ToStdWstring()))
            continue;
        for (int id : rule.m_arrIds) {
            if (auto* length = dynamic_cast<JPUIUnitSize*>(GetUIBaseFromUIId(id))) {
                // The unit changes first; the size is then read again from the model, not
                // converted from the rounded text in the field.
                length->UpdateUnits(unit.ToStdWstring());
                length->SetUIFromControl();
            }
        }
    }
}

bool JPDlgCustomPageSize::OnDialogClose(int id)
{
    // CreateUI takes its starting unit from this option, so the reset also decides the unit in
    // which a later dialog opens.
    if (QnControlInfo* model = Model())
        model->SetControlSetting(model->GetCustomPageSizeUnitKey(),
                                 model->GetCustomPageSizeDefaultUnit());
    return JPDlgContainer::OnDialogClose(id);
}
