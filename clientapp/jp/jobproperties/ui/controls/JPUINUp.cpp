/*
 * Splits one n-up value between a page-count combo box and a row of page-order buttons, and joins
 * the two again for writing. Construction first records which pairs of count and order the device
 * offers, then builds both parts from that table. SetUIFromControl takes the model's key apart;
 * SetControlFromUI has DisplayStringToOptionKey make a key and writes it. After a successful load
 * or write, UpdatePageOrderUI fits the order buttons to the shown count.
 */
#include "JPUINUp.h"

#include "CNComboBox.h"
#include "JPUIBitmapButtons.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

#include <wx/sizer.h>

#include <cwctype>

namespace {

constexpr int FirstOrderBitmap = 34; // common bitmaps 34 to 37, in page-order index order
const char* const OrderTips[JPUINUp::PageOrderCount] = {"Left Horizontal", "Left Vertical",
                                                        "Right Horizontal", "Right Vertical"};

} // namespace

JPUINUp::JPUINUp(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : JPUIComboBox(session, parent, key, Tr("Pages per Sheet").ToStdWstring(), {},
                   style | JPStyleNoComboBox)
{
    // The table must be filled before CreateUI, which indexes it to list the counts; on an empty
    // vector those reads would be out of range.
    SetPagesPerSheetOptions();
    CreateUI();
    CStdStr<wchar_t> name;
    Session().KeyToDisplayString(key, name);
    m_strUIName = wxString(name);
}

void JPUINUp::SetPagesPerSheetOptions()
{
    std::vector<CStdStr<wchar_t>> keys;
    Model().GetControlOptionKeys(Key(), keys);
    m_availability = GetAvailability(keys);
}

void JPUINUp::GetPagesPerSheetOptions(std::vector<CStdStr<wchar_t>>& names)
{
    for (int pages = 0; pages < PageCountCount; ++pages) {
        for (int order = 0; order < PageOrderCount; ++order) {
            // The flags lie count by count: 4 pages (index 2) with order 3 is flag 2 x 4 + 3 = 11.
            // One offered order is enough to list the count, and the break keeps it from being
            // listed again.
            if (m_availability[static_cast<std::size_t>(pages * PageOrderCount + order)]) {
                names.push_back(std::to_wstring(GetNUpFromIndex(pages)));
                break;
            }
        }
    }
    // The unknown entry has to come last, because SetUIFromControl selects it as the item at
    // GetCount() - 1.
    if (IsUnknownSettingAllowed())
        SetUnknownSetting(names);
}

void JPUINUp::CreateUI()
{
    std::vector<CStdStr<wchar_t>> names;
    GetPagesPerSheetOptions(names);
    AddCNComboBox(names);
    m_pPageOrder =
        new JPUIBitmapButtons(m_nSession, this, L"PageOrder", Tr("Page Order").ToStdWstring(), 0);
    CreatePageOrderBitmaps();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_pPageOrder, 0, wxTOP, 6);
    column->AddSpacer(2);
    AddSizer(column, 0, 0);
    m_nUIIdCount = 2;
    GetSizer()->Fit(this);
}

void JPUINUp::CreatePageOrderBitmaps()
{
    std::vector<CStdStr<wchar_t>> tokens;
    std::vector<CStdStr<wchar_t>> tips;
    std::vector<wxBitmapBundle> pictures;
    JPCtrlData& control = *GetGlobalData();
    for (int order = 0; order < PageOrderCount; ++order) {
        tokens.push_back(GetOptionKeyFromPageOrderIndex(order));
        tips.push_back(Tr(OrderTips[order]).ToStdWstring());
        pictures.push_back(control.GetCommonBundle(FirstOrderBitmap + order));
    }
    m_pPageOrder->CreateBundleButtons(tokens, pictures);
    m_pPageOrder->SetButtonsToolTip(tips);
}

// --- Selection ---

long JPUINUp::GetUISelection() const
{
    return GetComboBoxHandle()->GetSelection();
}

bool JPUINUp::DisplayStringToOptionKey(const CStdStr<wchar_t>& text, CStdStr<wchar_t>& key) const
{
    // The base lookup goes first, for text that is itself an option's name. The unknown value is
    // set again after it, so nothing a failed lookup leaves in key can survive.
    key = GetUnknownSetting();
    if (JPUIBaseControl::DisplayStringToOptionKey(text, key))
        return true;
    key = GetUnknownSetting();
    if (text == L"1") {
        key = L"1UP";
        return true;
    }
    // "4" with order 1 pressed gives "4" + "U" + "LV", so "4ULV". Empty text or no pressed order
    // leaves the unknown value in key.
    const long order = m_pPageOrder->GetUISelection();
    if (!text.empty() && order >= 0)
        key = text + L"U" + GetOptionKeyFromPageOrderIndex(static_cast<int>(order));
    return true;
}

long JPUINUp::SetControlFromUI()
{
    // Without a pressed order, a count above 1 would turn into the unknown value, so an order is
    // pressed before the key is made.
    if (m_pPageOrder->GetUISelection() < 0)
        m_pPageOrder->SetUISelection(0L);
    wxString text;
    JPUIComboBox::GetUISelection(text);
    CStdStr<wchar_t> key;
    DisplayStringToOptionKey(text.ToStdWstring(), key);
    const long status = SetControlSetting(key);
    if (status >= 0)
        UpdatePageOrderUI();
    return status;
}

bool JPUINUp::SetUIFromControl()
{
    CStdStr<wchar_t> setting;
    if (!GetControlSetting(setting))
        return false;
    m_pPageOrder->SetUISelection(static_cast<long>(GetPageOrderIndexFromOptionKey(setting)));
    int position = wxNOT_FOUND;
    CNComboBox* combo = GetComboBoxHandle();
    if (IsUnknownSetting(setting)) {
        if (IsUnknownSettingAllowed())
            position = static_cast<int>(combo->GetCount()) - 1;
    } else {
        // Two digits are enough for the largest count: "16URV" looks for "16", "4ULH" for "4". A
        // key with no leading digit leaves the combo box without a selection.
        std::size_t digits = 0;
        while (digits < 2 && digits < setting.size() && std::iswdigit(setting[digits]))
            ++digits;
        if (digits > 0)
            position = FindString(wxString(setting.substr(0, digits)));
    }
    m_bUpdating = true;
    combo->SetSelection(position);
    m_bUpdating = false;
    UpdatePageOrderUI();
    return true;
}

// --- Enabling ---

void JPUINUp::UpdatePageOrderUI()
{
    if (IsEnabled()) {
        wxString setting;
        GetUISetting(setting);
        const CStdStr<wchar_t> key = setting.ToStdWstring();
        const int pages = GetPagesIndexFromOptionKey(key);
        // Index 0 is one page per sheet, which has no order to choose; -1 is a count outside the
        // table and would index before its start below.
        if (key.empty() || IsUnknownSetting(key) || pages <= 0) {
            m_pPageOrder->EnableUI(false);
        } else {
            m_pPageOrder->EnableUI(true);
            for (int order = 0; order < PageOrderCount; ++order)
                m_pPageOrder->EnableButton(
                    order,
                    m_availability[static_cast<std::size_t>(pages * PageOrderCount + order)]);
        }
    }
    // This stands outside the test, so the print ranges are refreshed even while this control is
    // disabled.
    Session().UpdatePageRange();
}

void JPUINUp::EnableUI(bool enable)
{
    UIBase::EnableUI(enable);
    // The whole row is switched first and then narrowed to the offered orders; the other way
    // round, the blanket call would come last.
    m_pPageOrder->EnableUI(enable);
    UpdatePageOrderUI();
}

void JPUINUp::OnButton(wxCommandEvent& event)
{
    JPUIBase::OnButton(event);
    if (IsSimpleUI()) {
        // ProcessEvent runs the parent's handlers before it returns, so the local event outlives
        // its use.
        wxCommandEvent closed(wxEVT_COMMAND_DROPDOWN_CLOSED, m_nUIId);
        closed.SetEventObject(this);
        GetParent()->GetEventHandler()->ProcessEvent(closed);
    }
    event.Skip();
}

int JPUINUp::GetUIType() const
{
    return JPUIControlType::NUp;
}
