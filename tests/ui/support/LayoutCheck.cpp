#include "LayoutCheck.h"

#include "CNChoice.h"
#include "CNNotebook.h"
#include "JPFrame.h"
#include "JPUIJobOverview.h"
#include "JPUIJobViewBase.h"
#include "SpinField.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

std::string Describe(const wxWindow& window)
{
    wxString label = window.GetLabel();
    label.Replace("\n", " ");
    if (label.length() > 40)
        label = label.Left(37) + "...";
    wxString text = window.GetClassInfo()->GetClassName();
    if (!label.empty())
        text << " \"" << label << "\"";
    return text.utf8_string();
}

std::string SizeText(const wxSize& size)
{
    return std::to_string(size.x) + " x " + std::to_string(size.y);
}

// Windows that show part of their content and scroll the rest, so less than their best size
// cuts nothing.
bool ScrollsItsContent(const wxWindow& window)
{
    if (dynamic_cast<const wxBookCtrlBase*>(&window) != nullptr ||
        dynamic_cast<const wxScrollBar*>(&window) != nullptr ||
        dynamic_cast<const wxListCtrl*>(&window) != nullptr ||
        dynamic_cast<const wxListBox*>(&window) != nullptr)
        return true;
    const auto* text = dynamic_cast<const wxTextCtrl*>(&window);
    return text != nullptr && text->IsMultiLine();
}

void CheckTopLevel(wxWindow& top, std::vector<std::string>& faults)
{
    if (!top.IsTopLevel() || top.GetSizer() == nullptr)
        return;
    const wxSize decoration = top.GetSize() - top.GetClientSize();
    const int display = wxDisplay::GetFromWindow(&top);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    wxSize needed = top.GetSizer()->GetMinSize();
    needed.DecTo(screen.GetSize() - decoration);
    const wxSize client = top.GetClientSize();
    if (client.x < needed.x || client.y < needed.y)
        faults.push_back(Describe(top) + ": client area " + SizeText(client) +
                         ", its sizers ask for " + SizeText(needed));
}

// Fields the user types into: their text scrolls inside them, so they need only the height of
// a line, whatever width the toolkit would prefer.
bool IsEntry(const wxWindow& window)
{
    const auto* text = dynamic_cast<const wxTextCtrl*>(&window);
    return (text != nullptr && !text->IsMultiLine()) ||
           dynamic_cast<const SpinField*>(&window) != nullptr ||
           dynamic_cast<const wxSpinCtrl*>(&window) != nullptr ||
           dynamic_cast<const wxSpinCtrlDouble*>(&window) != nullptr;
}

// The job chooser holds the host's job names, of any length: it takes the row's width and shows
// a name it cuts as its tooltip.
bool CutsItsTextByDesign(const wxWindow& window, const wxWindow& top)
{
    const auto* frame = dynamic_cast<const JPFrame*>(&top);
    return frame != nullptr && &window == frame->GetJobChoice();
}

void CheckBestSize(const wxWindow& window, const wxWindow& top, std::vector<std::string>& faults)
{
    // A control made to take no room (a dialog's hidden focus catcher) is none a user sees.
    if (dynamic_cast<const wxControl*>(&window) == nullptr || ScrollsItsContent(window) ||
        CutsItsTextByDesign(window, top) || window.GetMinSize() == wxSize(0, 0))
        return;
    const wxSize size = window.GetSize();
    wxSize needed = window.GetBestSize();
    // A field or a button may be lower than the toolkit's padding asks for, but not lower than
    // a line of its text.
    if (IsEntry(window) || dynamic_cast<const wxButton*>(&window) != nullptr)
        needed.y = window.GetCharHeight();
    if (IsEntry(window))
        needed.x = 0;
    if (size.x < needed.x || size.y < needed.y)
        faults.push_back(Describe(window) + ": " + SizeText(size) + ", needs " + SizeText(needed));
}

// The job overview is a table of the jobs' settings, a column per option: it scrolls sideways
// by design.
bool IsInJobOverview(const wxWindow& window)
{
    for (const wxWindow* above = &window; above != nullptr; above = above->GetParent()) {
        if (dynamic_cast<const JPUIJobOverview*>(above) != nullptr)
            return true;
    }
    return false;
}

// A panel whose rows are wider than its view hides their ends; scrolling down is fine.
void CheckSidewaysScrolling(const wxWindow& window, std::vector<std::string>& faults)
{
    const auto* scrolled = dynamic_cast<const wxScrollHelperBase*>(&window);
    wxSizer* rows = window.GetSizer();
    if (scrolled == nullptr || rows == nullptr ||
        dynamic_cast<const wxControl*>(&window) != nullptr || IsInJobOverview(window))
        return;
    const int content = rows->GetMinSize().x;
    const int view = window.GetClientSize().x;
    if (content > view)
        faults.push_back(Describe(window) + ": its rows are " + std::to_string(content) +
                         " wide, its view " + std::to_string(view));
}

// A window out of its parent's client area is cut; a scrolled parent places what is scrolled
// out of view there (its rows' width is checked by CheckSidewaysScrolling).
void CheckInsideParent(const wxWindow& window, std::vector<std::string>& faults)
{
    const wxWindow* parent = window.GetParent();
    if (parent == nullptr || window.IsTopLevel() ||
        dynamic_cast<const wxScrollHelperBase*>(parent) != nullptr)
        return;
    const wxRect rect = window.GetRect();
    if (rect.IsEmpty())
        return;
    const wxRect room(wxPoint(0, 0), parent->GetClientSize());
    if (!room.Contains(rect))
        faults.push_back(Describe(window) + ": at " + std::to_string(rect.x) + "," +
                         std::to_string(rect.y) + " " + SizeText(rect.GetSize()) + ", out of " +
                         Describe(*parent) + "'s " + SizeText(room.GetSize()));
}

void CheckNotebookTabs(const wxWindow& window, std::vector<std::string>& faults)
{
    const auto* notebook = dynamic_cast<const CNNotebook*>(&window);
    if (notebook == nullptr || notebook->GetPageCount() == 0)
        return;
    const bool allVisible = notebook->GetFirstVisible() == 0 &&
                            notebook->GetLastVisible() + 1 >= notebook->GetPageCount() &&
                            !notebook->HasSpinBtn();
    if (!allVisible)
        faults.push_back(Describe(window) + ": tabs " +
                         std::to_string(notebook->GetFirstVisible()) + " to " +
                         std::to_string(notebook->GetLastVisible()) + " of " +
                         std::to_string(notebook->GetPageCount()) + " visible at width " +
                         std::to_string(notebook->GetSize().x) + ", needs " +
                         std::to_string(notebook->GetWidth()));
}

void CheckDropDown(wxWindow& window, const wxWindow& top, std::vector<std::string>& faults)
{
    if (CutsItsTextByDesign(window, top))
        return;
    auto* items = dynamic_cast<wxItemContainerImmutable*>(&window);
    if (items == nullptr || (dynamic_cast<wxChoice*>(&window) == nullptr &&
                             dynamic_cast<wxComboBox*>(&window) == nullptr))
        return;
    int widest = 0;
    wxString widestText;
    for (unsigned i = 0; i < items->GetCount(); ++i) {
        const wxString text = items->GetString(i);
        const int width = window.GetTextExtent(text).x;
        if (width > widest) {
            widest = width;
            widestText = text;
        }
    }
    if (widest == 0)
        return;
    const int needed = static_cast<wxControl&>(window).GetSizeFromTextSize(widest).x;
    if (window.GetSize().x < needed)
        faults.push_back(Describe(window) + ": " + std::to_string(window.GetSize().x) +
                         " wide, its item \"" + widestText.utf8_string() + "\" needs " +
                         std::to_string(needed));
}

void CheckButton(const wxWindow& window, std::vector<std::string>& faults)
{
    const auto* button = dynamic_cast<const wxButton*>(&window);
    if (button == nullptr)
        return;
    const wxString label = button->GetLabelText();
    if (label.empty())
        return;
    int needed = 0;
    for (const wxString& line : wxSplit(label, '\n', '\0'))
        needed = std::max(needed, button->GetTextExtent(line).x);
    needed += 2 * ButtonPaddingPx;
    if (button->GetSize().x < needed)
        faults.push_back(Describe(window) + ": " + std::to_string(button->GetSize().x) +
                         " wide, its label needs " + std::to_string(needed));
}

// A job's view names its two columns with fixed titles; the jobs' title lists the host's job
// names and is left out.
void CheckViewTitle(wxWindow& window, std::vector<std::string>& faults)
{
    auto* view = dynamic_cast<JPUIJobViewBase*>(&window);
    if (view == nullptr || !view->IsMediaView())
        return;
    const int needed = view->GetTitleWidth();
    if (view->GetSize().x < needed)
        faults.push_back(Describe(window) + ": " + std::to_string(view->GetSize().x) +
                         " wide, its title \"" + view->GetTitle().utf8_string() + "\" needs " +
                         std::to_string(needed));
}

// Two shown sibling controls drawn over each other; a static box frames its siblings.
void CheckSiblings(const wxWindow& parent, std::vector<std::string>& faults)
{
    std::vector<const wxWindow*> controls;
    for (const wxWindow* child : parent.GetChildren()) {
        if (child->IsShown() && !child->IsTopLevel() &&
            dynamic_cast<const wxControl*>(child) != nullptr &&
            dynamic_cast<const wxStaticBox*>(child) == nullptr && !child->GetRect().IsEmpty())
            controls.push_back(child);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i]->GetRect().Intersects(controls[j]->GetRect()))
                faults.push_back(Describe(*controls[i]) + " and " + Describe(*controls[j]) +
                                 " overlap");
        }
    }
}

void CheckTree(wxWindow& window, const wxWindow& top, std::vector<std::string>& faults)
{
    CheckBestSize(window, top, faults);
    CheckInsideParent(window, faults);
    CheckSidewaysScrolling(window, faults);
    CheckNotebookTabs(window, faults);
    CheckDropDown(window, top, faults);
    CheckButton(window, faults);
    CheckViewTitle(window, faults);
    CheckSiblings(window, faults);
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsShown() && !child->IsTopLevel())
            CheckTree(*child, top, faults);
    }
}

} // namespace

std::vector<std::string> LayoutFaults(wxWindow& top)
{
    std::vector<std::string> faults;
    CheckTopLevel(top, faults);
    CheckTree(top, top, faults);
    return faults;
}

std::string ListedLayoutFaults(wxWindow& top)
{
    std::string text;
    for (const std::string& fault : LayoutFaults(top))
        text += "\n  " + fault;
    return text;
}
