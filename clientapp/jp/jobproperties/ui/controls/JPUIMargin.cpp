/*
 * Adds millimetre and inch buttons to a size field whose setting is in points. SetUIUnit, SetMM
 * and SetInch switch the display format together with the base class's units. A click on a button
 * does the same, then refills the field and passes the current setting to the job overview.
 * GetDisplayString formats a setting in whichever unit is selected at that moment.
 */
#include "JPUIMargin.h"

#include "CNFloatSpinCtrl.h"
#include "CUnitConvert.h"

#include "JPUIControlType.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JPUIWindow.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include <cwchar>

namespace {

constexpr int UnitsBelowStyle = 0x8;
constexpr int UnitButtonStyle = 257; // side by side
constexpr int UnitButtonGap = 10;
const wchar_t* const InchUnit = L"Inch";
const wchar_t* const MMUnit = L"MM";

} // namespace

JPUIMargin::JPUIMargin(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                       const CStdStr<wchar_t>& name, int style, bool showRange)
    : JPUIUnitSize(session, parent, key, name, style, wxHORIZONTAL, L"Point", InchUnit)
{
    CreateUI(showRange, style, Model().GetDefaultUnit());
}

JPUIMargin::JPUIMargin(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style,
                       bool showRange)
    : JPUIUnitSize(session, parent, key, style, wxHORIZONTAL, L"Point", InchUnit)
{
    CreateUI(showRange, style, Model().GetDefaultUnit());
}

void JPUIMargin::CreateUI(bool showRange, int style, const CStdStr<wchar_t>& unit)
{
    m_units = {MMUnit, InchUnit};
    const int spinId = m_nUIId;
    const std::vector<CStdStr<wchar_t>> labels = {
        UILanguageManager::Localize1("Millimeter").ToStdWstring(),
        UILanguageManager::Localize1("Inch").ToStdWstring()};
    wxBoxSizer* units =
        CreateRadioButtons(NewId(), labels, UnitButtonStyle, UnitButtonGap, /*group=*/true);
    // The control's main id stays with the field. The other methods find the millimetre button at
    // the next id and the inch button at the one after, for example 500, 501 and 502, so the
    // labels above have to keep their order.
    m_nUIId = spinId;
    m_nUIIdCount += 1;

    if ((style & UnitsBelowStyle) != 0) {
        wxSizer* row = GetColumnSizer() != nullptr ? GetColumnSizer() : GetSizer();
        auto* column = new wxBoxSizer(wxVERTICAL);
        if (row == GetSizer()) {
            // Without the false, the old row sizer would be deleted before it could move into the
            // column. Detach in the other branch likewise releases the row alive, since a sizer
            // may have only one owner.
            SetSizer(nullptr, /*deleteOld=*/false);
            column->Add(row, 0, wxBOTTOM, 4);
            SetSizer(column);
        } else {
            GetSizer()->Detach(row);
            column->Add(row, 0, wxBOTTOM, 4);
            GetSizer()->Add(column);
        }
        // Under the field: where the row put it, past the name and its gap.
        column->Fit(this);
        // The field's position is settled by this layout, so the buttons are added afterwards: a
        // field at x = 120 gives them a left border of 120.
        Layout();
        column->Add(units, 0, wxLEFT, GetSpin()->GetPosition().x);
    } else {
        m_pSpinBox->Add(units, 0, wxALIGN_CENTER_VERTICAL | wxBOTTOM, 2);
    }
    if (showRange)
        SetRangeFormat(L"(%s-%s)");
    SetUIUnit(unit);
    UpdateUnits(unit);
    GetSizer()->Fit(this);
}

void JPUIMargin::SetUIUnit(const CStdStr<wchar_t>& unit)
{
    const bool inches = unit == InchUnit;
    // SetValue raises no button event, so SetInch or SetMM has to be called explicitly below. A
    // unit text other than "Inch" counts as millimetres.
    dynamic_cast<wxRadioButton*>(FindWindow(m_nUIId + 2))->SetValue(inches);
    dynamic_cast<wxRadioButton*>(FindWindow(m_nUIId + 1))->SetValue(!inches);
    if (inches)
        SetInch();
    else
        SetMM();
}

void JPUIMargin::SetInch()
{
    // A thousandth of an inch is 0.0254 mm, so three decimals here are finer than the single one
    // for millimetres.
    SetFormat(L"%.03f");
    UpdateUnits(InchUnit);
}

void JPUIMargin::SetMM()
{
    SetFormat(L"%.01f");
    UpdateUnits(MMUnit);
}

bool JPUIMargin::IsMMSelected() const
{
    const auto* mm = dynamic_cast<wxRadioButton*>(FindWindow(m_nUIId + 1));
    // False as well when the button is not found, and callers then take inches.
    return mm != nullptr && mm->GetValue();
}

void JPUIMargin::OnRadioButton(wxCommandEvent&)
{
    if (IsMMSelected())
        SetMM();
    else
        SetInch();
    // Comes after the switch, so the field is refilled in the new format and unit.
    SetUIFromControl();
    if (Key().empty())
        return;
    CStdStr<wchar_t> setting;
    Model().GetControlCurrentSetting(Key(), setting);
    if (JPUIWindow* window = Session().GetUIManager().GetFrame())
        window->UpdateJobOverviewSetting(KeyValue(Key(), setting));
}

CStdStr<wchar_t> JPUIMargin::GetDisplayString(const CStdStr<wchar_t>& setting) const
{
    // A text that does not start with a number counts as 0 points.
    const auto points = static_cast<int32_t>(std::wcstol(setting.c_str(), nullptr, 10));
    const wchar_t* unit = IsMMSelected() ? MMUnit : InchUnit;
    // The converted number goes through the field's current format, which SetMM and SetInch set to
    // suit the unit.
    const CStdStr<wchar_t> shown =
        GetDisplayValue(CUnitConvert::ConvertUnits(points, L"Point", unit));
    return shown + L" " + UILanguageManager::Localize1(unit).ToStdWstring();
}

int JPUIMargin::GetUIType() const
{
    return JPUIControlType::Margin;
}
