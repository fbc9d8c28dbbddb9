#pragma once

#include <wx/button.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <string>

class wxGenericMessageDialog;

// What GTK itself shows on a button. wxButton::GetLabel answers the label the program gave;
// for a stock id (wxID_OK, wxID_CANCEL, ...) with a stock label GTK shows its own stock item
// instead, in the desktop's language. The answer is "stock:" and the stock item's name
// ("stock:gtk-cancel") for such a button, else the label without its mnemonic underscore.
wxString ShownButtonText(const wxButton& button);

// A message box of the module while it runs (ShowMessageBox shows a wxGenericMessageDialog, whose
// buttons are wx buttons laid out by a wxStdDialogButtonSizer).
//
// The text of each of its buttons (wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO), as ShownButtonText
// answers it, in UTF-8.
std::map<int, std::string> ShownMessageBoxButtons(const wxGenericMessageDialog& box);
// The area on the screen of each of its buttons, by id.
std::map<int, wxRect> MessageBoxButtonRects(const wxGenericMessageDialog& box);
// Whether GTK shows the box on the screen; its area there, empty while it is not shown.
bool IsMessageBoxShown(const wxGenericMessageDialog& box);
wxRect MessageBoxScreenRect(const wxGenericMessageDialog& box);
// Ends the box as a click on the button of the answer (wxID_OK, ...) does.
void AnswerMessageBox(wxGenericMessageDialog& box, int answer);
// Whether a modal-dialog hook's Enter is called for the box a second time. The box's ShowModal
// calls the hooks before it makes its window, and wxDialog's ShowModal, which it then runs, calls
// them again; the second call must answer wxID_NONE and is the same box.
bool IsMessageBoxEnteredAgain(const wxGenericMessageDialog& box);
// What a modal-dialog hook's Enter answers to let the box run for real: `look` is called from
// inside the box's loop once GTK shows it, and must answer it (AnswerMessageBox). A box GTK does
// not show fails the test and is answered with Cancel. The hook's second call for the box
// (IsMessageBoxEnteredAgain) answers wxID_NONE without calling `look` again.
int RunMessageBoxForReal(wxGenericMessageDialog& box,
                         std::function<void(wxGenericMessageDialog&)> look);
