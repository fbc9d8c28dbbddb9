/*
 * Paints a wizard's list of steps and keeps one state per step. CreateUIs loads the state pictures
 * and reserves the space with sizer spacers, as the rows are not child windows. SetUISelection
 * recomputes the states through BookletWizardSteps, and DrawUIs uses each state to pick the row's
 * picture and font.
 */
#include "JPUIBMRadios.h"

#include "BookletWizardSteps.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int FirstStatePicture = 1; // to be done, current, done follow in order
constexpr int StateCount = 3;
constexpr int RowGap = 6;
constexpr int TextLeft = 20;

} // namespace

JPUIBMRadios::JPUIBMRadios(long session, wxWindow* parent, const wxArrayString& steps)
    : JPUIBase(session, parent, 0), m_steps(steps)
{
    CreateUIs();
    Bind(wxEVT_PAINT, &JPUIBMRadios::OnPaint, this);
}

void JPUIBMRadios::CreateUIs()
{
    for (int i = 0; i < StateCount; ++i)
        m_pictures.push_back(GetGlobalData()->GetBookletBitmap(FirstStatePicture + i));
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    wxClientDC dc(this);
    // Measured in bold, the font of the current step, so a name still fits when its step becomes
    // current.
    dc.SetFont(GetFont().Bold());
    const wxSize picture = m_pictures[0].IsOk() ? m_pictures[0].GetSize() : wxSize();
    const int rowHeight = std::max(dc.GetCharHeight(), picture.GetHeight()) + RowGap;
    for (const wxString& step : m_steps) {
        // Adds an empty spacer per row: a 16 pixel picture and a 100 pixel name reserve 136 pixels
        // of width.
        column->Add(picture.GetWidth() + dc.GetTextExtent(step).GetWidth() + TextLeft, rowHeight);
        m_states.push_back(BookletWizardSteps::StepToDo);
    }
    column->Fit(this);
    column->SetSizeHints(this);
}

void JPUIBMRadios::SetUISelection(long index)
{
    m_states = BookletWizardSteps::StepStates(static_cast<int>(m_steps.size()), index);
}

long JPUIBMRadios::GetUISelection() const
{
    return BookletWizardSteps::CurrentStep(m_states);
}

int JPUIBMRadios::GetUIType() const
{
    return JPUIControlType::BMRadios;
}

void JPUIBMRadios::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    DrawUIs(dc);
    event.Skip();
}

void JPUIBMRadios::DrawUIs(wxDC& dc)
{
    const wxFont normal = GetFont();
    const int rowHeight = UIBase::GetUICharHeight(this) + RowGap;
    for (std::size_t i = 0; i < m_steps.size() && i < m_states.size(); ++i) {
        const int y = static_cast<int>(i) * rowHeight;
        // The state is itself the index into m_pictures, so the loading order in CreateUIs must
        // match the state values.
        const wxBitmap& picture = m_pictures[static_cast<std::size_t>(m_states[i])];
        if (picture.IsOk())
            dc.DrawBitmap(picture, 0, y, /*useMask=*/false);
        const bool current = m_states[i] == BookletWizardSteps::StepCurrent;
        dc.SetFont(current ? normal.Bold() : normal);
        dc.DrawText(m_steps[i], TextLeft, y);
    }
    // Leaves the caller's device context with the normal font even when the last step was drawn in
    // bold.
    dc.SetFont(normal);
}
