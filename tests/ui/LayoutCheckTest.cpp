// The layout check of the harness: a dialog laid out by its sizers passes, and each kind of cut
// or cramped layout is reported, in a small dialog that has only that fault.
#include "LayoutCheck.h"
#include "EventPump.h"
#include "GuiTest.h"

#include "CNNotebook.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

// Opens small dialogs and compares what LayoutFaults says about them with what is expected. The
// fixture's Dialog builds each one: the test's lambda fills a vertical sizer, then the dialog is
// fitted, shown and its events pumped, so the check measures real sizes. One test expects no text
// at all from a sound dialog, a table of cases expects one telling piece of text for each fault,
// and the last expects a hidden panel to be passed over. Faults come back as a list of strings,
// which Joined turns into one text to compare or search.
class LayoutCheck : public GuiTest
{
protected:
    // A shown dialog whose vertical sizer `fill` fills; fitted to it.
    wxDialog& Dialog(const std::function<void(wxDialog&, wxSizer&)>& fill)
    {
        auto* dialog = new wxDialog(&Frame(), wxID_ANY, "Layout", wxDefaultPosition, wxDefaultSize,
                                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        auto* column = new wxBoxSizer(wxVERTICAL);
        fill(*dialog, *column);
        // Fitting also makes the fitted size the dialog's minimum, so a case that wants the dialog
        // smaller has to lift that minimum first.
        dialog->SetSizerAndFit(column);
        dialog->Show();
        PumpEvents();
        return *dialog;
    }
};

// One fault to a line, and an empty text for an empty list. Comparing with "" therefore checks
// that nothing was found, and a failure prints the faults themselves instead of a count.
std::string Joined(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += fault + "\n";
    return text;
}

// The page number stands in each tab's label, so more pages make the row of tabs wider while the
// pages keep the same minimum of 200 by 80. Page 0 is the selected one. The parent window owns the
// notebook, so the caller only places it in a sizer.
CNNotebook& Notebook(wxWindow& parent, int pages)
{
    auto* notebook = new CNNotebook;
    notebook->Create(&parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, CNNotebookIconTabs);
    for (int i = 0; i < pages; ++i) {
        auto* page = new wxPanel(notebook);
        page->SetMinSize(wxSize(200, 80));
        notebook->AddPage(page, wxString::Format("Settings page %d", i), i == 0);
    }
    return *notebook;
}

} // namespace

TEST_F(LayoutCheck, FindsNothingInADialogItsSizersLaidOut)
{
    wxDialog& dialog = Dialog([](wxDialog& parent, wxSizer& column) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, &parent, "Output");
        box->Add(new wxStaticText(&parent, wxID_ANY, "A label of a fair length"),
                 wxSizerFlags().Border());
        box->Add(new wxCheckBox(&parent, wxID_ANY, "Staple"), wxSizerFlags().Border());
        box->Add(new wxRadioButton(&parent, wxID_ANY, "Long Edge"), wxSizerFlags().Border());
        const wxString items[] = {"Plain", "Document Setting of a long name"};
        box->Add(new wxChoice(&parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, items),
                 wxSizerFlags().Border());
        box->Add(new wxSpinCtrl(&parent, wxID_ANY), wxSizerFlags().Border());
        box->Add(new wxTextCtrl(&parent, wxID_ANY, "1-20"), wxSizerFlags().Expand().Border());
        // Narrower than the toolkit would like: the typed text scrolls.
        box->Add(new wxTextCtrl(&parent, wxID_ANY, "12", wxDefaultPosition, wxSize(50, -1)),
                 wxSizerFlags().Border());
        // Lower than the toolkit's padding, as in a panel header, but its label fits.
        auto* compact = new wxButton(&parent, wxID_ANY, "Reset");
        compact->SetMinSize(wxSize(-1, compact->GetCharHeight() + 1));
        box->Add(compact, wxSizerFlags().Border());
        column.Add(box, wxSizerFlags().Expand().Border());
        column.Add(&Notebook(parent, 3), wxSizerFlags(1).Expand().Border());
        column.Add(new wxButton(&parent, wxID_ANY, "Settings..."), wxSizerFlags().Border());
        column.Add(parent.CreateStdDialogButtonSizer(wxOK | wxCANCEL),
                   wxSizerFlags().Expand().Border());
    });
    EXPECT_EQ(Joined(LayoutFaults(dialog)), "");
}

// Each case has its own dialog, and the text looked for names the kind of fault, with the control
// and its numbers where the case fixes them.
TEST_F(LayoutCheck, ReportsEachKindOfFault)
{
    struct Case
    {
        const char* fault;
        std::function<void(wxDialog&, wxSizer&)> fill;
        // Empty for a layout that is already wrong when built; the loop tests it before the call,
        // since calling an empty std::function throws.
        std::function<void(wxDialog&)> after; // after the dialog is fitted and shown
        const char* expected;
    };
    const Case cases[] = {
        {"a window smaller than its sizers",
         [](wxDialog& parent, wxSizer& column) {
             column.Add(new wxButton(&parent, wxID_ANY, "Apply"), wxSizerFlags().Border());
             column.Add(new wxButton(&parent, wxID_ANY, "Apply to all jobs"),
                        wxSizerFlags().Border());
         },
         [](wxDialog& dialog) {
             // Without this the minimum set by SetSizerAndFit would hold the dialog at its fitted
             // width and the next line could not shrink it.
             dialog.SetMinSize(wxDefaultSize);
             dialog.SetSize(dialog.GetSize() - wxSize(40, 0));
         },
         "its sizers ask for"},
        {"a label given less than its best size",
         [](wxDialog& parent, wxSizer& column) {
             auto* label = new wxStaticText(&parent, wxID_ANY, "Enter print range here");
             // The sizer asks for the minimum size where one is set, so the label gets 40 pixels
             // of width instead of the width of its text. The -1 leaves the height to the toolkit.
             label->SetMinSize(wxSize(40, -1));
             column.Add(label);
         },
         {},
         "wxStaticText \"Enter print range here\": 40 x"},
        {"a window out of its parent",
         [](wxDialog& parent, wxSizer& column) {
             auto* panel = new wxPanel(&parent);
             panel->SetMinSize(wxSize(120, 60));
             // The panel has no sizer, so the button stays where it is put. Starting at 90 in a
             // panel 120 wide, it has 30 pixels before the edge and reaches past it.
             new wxButton(panel, wxID_ANY, "Go", wxPoint(90, 10));
             column.Add(panel);
         },
         {},
         "wxButton \"Go\": at 90,10"},
        {"a panel scrolling sideways",
         [](wxDialog& parent, wxSizer& column) {
             auto* scrolled = new wxScrolledWindow(&parent);
             scrolled->SetScrollRate(10, 10);
             scrolled->SetMinSize(wxSize(120, 60));
             auto* rows = new wxBoxSizer(wxVERTICAL);
             rows->Add(new wxStaticText(scrolled, wxID_ANY, "A row wider than the view itself"));
             scrolled->SetSizer(rows);
             // Sets the scrolled area from the rows' sizer and leaves the window itself at 120 by
             // 60, so the long row ends up wider than the view.
             scrolled->FitInside();
             column.Add(scrolled);
         },
         {},
         "wxScrolledWindow: its rows are"},
        {"notebook tabs behind scroll arrows",
         [](wxDialog& parent, wxSizer& column) {
             CNNotebook& notebook = Notebook(parent, 8);
             // Eight labelled tabs need far more than 300 pixels, so only the first of them can
             // show at once.
             notebook.SetMinSize(wxSize(300, 200));
             column.Add(&notebook);
         },
         {},
         ": tabs 0 to"},
        {"a drop-down narrower than its widest item",
         [](wxDialog& parent, wxSizer& column) {
             const wxString items[] = {"Plain", "Document Setting"};
             auto* choice =
                 new wxChoice(&parent, wxID_ANY, wxDefaultPosition, wxSize(70, -1), 2, items);
             // The size given to the constructor is not enough to rely on: the explicit minimum is
             // what keeps the sizer at 70 pixels, too few for "Document Setting".
             choice->SetMinSize(wxSize(70, -1));
             column.Add(choice);
         },
         {},
         "its item \"Document Setting\" needs"},
        {"a button whose label meets its edges",
         [](wxDialog& parent, wxSizer& column) {
             column.Add(new wxButton(&parent, wxID_ANY, "Picker...", wxDefaultPosition,
                                     wxDefaultSize, wxBU_EXACTFIT));
         },
         {},
         "wxButton \"Picker...\":"},
        {"two controls drawn over each other",
         [](wxDialog& parent, wxSizer& column) {
             auto* panel = new wxPanel(&parent);
             panel->SetMinSize(wxSize(200, 60));
             new wxRadioButton(panel, wxID_ANY, "Short Edge", wxPoint(5, 5));
             // The label starts at 20,10, inside the area of the radio button that starts at 5,5.
             // Both are children of one panel without a sizer, so nothing moves them apart.
             new wxStaticText(panel, wxID_ANY, "Enter print range", wxPoint(20, 10));
             column.Add(panel);
         },
         {},
         "wxRadioButton \"Short Edge\" and wxStaticText \"Enter print range\" overlap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        wxDialog& dialog = Dialog(c.fill);
        if (c.after) {
            c.after(dialog);
            PumpEvents();
        }
        const std::string faults = Joined(LayoutFaults(dialog));
        // A search and not an equality, because one bad layout may rightly bring other faults with
        // it; the whole text is printed when the expected piece is missing.
        EXPECT_NE(faults.find(c.expected), std::string::npos) << faults;
        dialog.Destroy();
    }
}

TEST_F(LayoutCheck, LeavesHiddenWindowsOut)
{
    wxDialog& dialog = Dialog([](wxDialog& parent, wxSizer& column) {
        column.Add(new wxButton(&parent, wxID_ANY, "Shown"));
        auto* panel = new wxPanel(&parent);
        // Far outside its panel and fitted tightly to its label, so it would be reported if it
        // counted. Only the panel is hidden, not the button, so the check has to respect a hidden
        // parent too.
        new wxButton(panel, wxID_ANY, "Picker...", wxPoint(500, 500), wxDefaultSize, wxBU_EXACTFIT);
        panel->Hide();
    });
    EXPECT_EQ(Joined(LayoutFaults(dialog)), "");
}
