// JPUIBase: the widgets derived controls build through the item.
#include "JPUIBase.h"

#include "CNComboBox.h"
#include "CNFloatSpinCtrl.h"
#include "CNListBox.h"
#include "CNSpinCtrl.h"
#include "FittingChoice.h"

#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cwchar>

namespace {

constexpr int NarrowestDropDown = 60;
constexpr int WidestDropDown = 180;

// The decimal number a text starts with; `value` untouched when it starts with none.
void ReadLong(const CStdStr<wchar_t>& text, long& value)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    // wcstol leaves end at begin when it finds no digits, so "" or "abc" keeps the caller's
    // default, while "12-" gives 12.
    const long read = std::wcstol(begin, &end, 10);
    if (end != begin)
        value = read;
}

} // namespace

// Sizes the field from its limits instead of a fixed width. For min -50 and max 100 the text is
// "100-", so 4 characters may be typed; the width is that of "100-99" in the item's font plus 20
// pixels.
CNSpinCtrl* JPUIBase::CreateSpinControl(long min, long max, int step, int style)
{
    wxString text = wxString::Format("%ld", max);
    if (min < 0)
        text += "-";
    // Taken before "99" is appended: the two extra digits only widen the field and must not raise
    // the typing limit.
    const int maxLength = static_cast<int>(text.length());
    text += "99";
    const int width = GetStringSize(text, this).x + 20;
    auto* spin = new CNSpinCtrl();
    // The range 0 to 100 given here is only a start; SetRange below puts the real limits in place
    // once the control exists.
    spin->Create(this, m_nUIId, wxEmptyString, wxDefaultPosition, wxSize(width, -1), style, 0, 100,
                 0, "wxSpinCtrl");
    spin->m_nMaxLength = maxLength;
    spin->m_nStep = step;
    spin->SetRange(static_cast<int>(min), static_cast<int>(max));
    return spin;
}

// The model delivers the range as text, the minimum in the pair's key and the maximum in its
// value. A limit that doesn't parse keeps its default, so without a usable answer the control runs
// from 0 to 1 in steps of 1.
void JPUIBase::CreateSpinControlUI(long, int style)
{
    long min = 0;
    long max = 1;
    int32_t step = 1;
    KeyValue range;
    if (Model().GetControlRange(m_strKey.ToStdWstring(), range, step) >= 0) {
        ReadLong(range.key, min);
        ReadLong(range.value, max);
    } else {
        // The query writes its step through this variable, so it is set again in case the failed
        // call changed it.
        step = 1;
    }
    CreateSpinControl(min, max, step, style);
}

wxBoxSizer* JPUIBase::CreateFloatSpinControl(int id, long min, long max, int orient)
{
    auto* box = new wxBoxSizer(orient);
    m_nUIId = id;
    auto* spin = new CNFloatSpinCtrl(this, id, static_cast<int32_t>(min), static_cast<int32_t>(max),
                                     "%0.2f", wxDefaultPosition, wxDefaultSize, 8);
    // Pins the minimum width to what the control asks for, so that the sizer can't squeeze it.
    spin->SetSizeHints(spin->GetUIWidth(), -1);
    box->Add(spin, 0, wxRIGHT, 2);
    // The spin control supplies its own range label, but this sizer places it: beside the field,
    // or centred below it with 2 extra pixels underneath.
    if (orient == wxHORIZONTAL) {
        box->Add(spin->m_rangeLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    } else {
        box->Add(spin->m_rangeLabel, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 4);
        box->Add(0, 2);
    }
    return box;
}

// Gives the buttons consecutive ids: firstId 100 with three labels yields 100, 101 and 102, and
// m_nUIIdCount grows by 2 because the first id is already counted. With wxID_ANY each button gets
// that same value and wxWidgets picks the ids.
wxBoxSizer* JPUIBase::CreateRadios(int firstId, const std::vector<CStdStr<wchar_t>>& labels,
                                   int orient, int gap, bool group)
{
    m_nUIId = firstId;
    auto* box = new wxBoxSizer(orient);
    const int flag = orient == wxVERTICAL ? wxTOP : wxALIGN_CENTER_VERTICAL | wxLEFT;
    int id = firstId;
    for (std::size_t n = 0; n < labels.size(); ++n) {
        wxString text(labels[n]);
        UILanguageManager::AddAmp(text);
        // wxRB_GROUP on the first button starts a new exclusive set; without it the buttons join
        // the radio buttons created just before them.
        const long style = n == 0 && group ? wxRB_GROUP : 0;
        auto* button = new wxRadioButton(this, id, text, wxDefaultPosition, wxDefaultSize, style);
        box->Add(button, 0, flag, n == 0 ? 0 : gap);
        if (id != wxID_ANY)
            ++id;
    }
    if (!labels.empty())
        m_nUIIdCount += static_cast<int>(labels.size()) - 1;
    // A last button without text also gets the gap behind it, so that whatever follows in the row
    // keeps its distance.
    if (!labels.empty() && labels.back().empty() && orient != wxVERTICAL)
        box->Add(gap, 0);
    return box;
}

wxBoxSizer* JPUIBase::CreateRadioButtons(int firstId, const std::vector<CStdStr<wchar_t>>& labels,
                                         int style, int gap, bool group)
{
    const int orient = (style & JPStyleVerticalRadio) != 0 ? wxVERTICAL : wxHORIZONTAL;
    wxBoxSizer* box = CreateRadios(firstId, labels, orient, gap, group);
    // The ids after the first are taken: the source must not hand them out again.
    for (std::size_t n = 1; n < labels.size(); ++n)
        NewId();
    return box;
}

void JPUIBase::CreateRadioButtonUI(long, const std::vector<CStdStr<wchar_t>>& labels, int style,
                                   int gap)
{
    // A row gets 2 pixels more between buttons than a column: a gap of 4 becomes 10 across or 8
    // down.
    const int spacing = (style & JPStyleVerticalRadio) != 0 ? gap + 4 : gap + 6;
    AddSizer(CreateRadioButtons(m_nUIId, labels, style, spacing, true), wxTOP | wxBOTTOM, 1);
}

wxChoice* JPUIBase::CreateChoiceControl(int id, const std::vector<CStdStr<wchar_t>>& labels,
                                        long style, const wxPoint& pos, wxSize size)
{
    wxArrayString texts;
    TowxArrayString(labels, texts);
    // Works on this method's own copy of size and must run before the control is created, which
    // takes the result as its initial size.
    SetComboBoxWidth(texts, size);
    m_nUIId = id;
    auto* choice = new FittingChoice(this, id, pos, size, style);
    for (const wxString& text : texts)
        choice->Append(text);
    return choice;
}

CNComboBox* JPUIBase::CreateCNComboBoxControl(int id, const std::vector<CStdStr<wchar_t>>& labels,
                                              const wxColour&, long style, const wxPoint& pos,
                                              wxSize size)
{
    wxArrayString texts;
    TowxArrayString(labels, texts);
    SetComboBoxWidth(texts, size);
    m_nUIId = id;
    auto* combo = new CNComboBox(this, id, pos, size, style);
    for (const wxString& text : texts)
        combo->Append(text, true);
    return combo;
}

CNListBox* JPUIBase::CreateListBoxControl(int id, const wxArrayString& strings,
                                          const wxColour& colour, const wxPoint&, wxSize)
{
    m_nUIId = id;
    auto* list = new CNListBox(this, id, wxDefaultPosition, wxDefaultSize);
    for (const wxString& text : strings) {
        list->AppendItem(text);
        // The colour goes to the entry just appended, so this has to follow its AppendItem
        // directly.
        list->m_items.back().m_colour = colour;
    }
    list->SetStrings(-1);
    return list;
}

bool JPUIBase::SetComboBoxWidth(const wxArrayString& strings, wxSize& size)
{
    // A width set by the caller wins and leaves the height alone too; false tells that nothing was
    // computed.
    if (size.x != -1)
        return false;
    size.y = -1;
    int width = NarrowestDropDown;
    if (!strings.empty()) {
        width =
            GetStringsMaxWidth(strings, this) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 30;
    }
    // With a 17 pixel scroll bar, a widest text of 40 gives 87, one of 200 gives 247 and is cut to
    // 180, and an empty list stays at 60.
    size.x = std::max(NarrowestDropDown, std::min(WidestDropDown, width));
    return true;
}

void JPUIBase::TowxArrayString(std::vector<CStdStr<wchar_t>> strings, wxArrayString& out)
{
    // Appends to whatever out already holds and keeps the order, so with an empty out the indices
    // match those of the source.
    for (const CStdStr<wchar_t>& text : strings)
        out.Add(wxString(text));
}

void JPUIBase::ToStringArray(wxArrayString strings, std::vector<CStdStr<wchar_t>>& out)
{
    for (const wxString& text : strings)
        out.push_back(text.ToStdWstring());
}
