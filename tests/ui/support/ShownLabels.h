#pragma once

#include <wx/button.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <string>

class wxMessageDialog;

// What GTK itself shows on a button. wxButton::GetLabel answers the label the program gave;
// for a stock id (wxID_OK, wxID_CANCEL, ...) with a stock label GTK shows its own stock item
// instead, in the desktop's language. The answer is "stock:" and the stock item's name
// ("stock:gtk-cancel") for such a button, else the label without its mnemonic underscore.
wxString ShownButtonText(const wxButton& button);

// A message box while it runs (its ShowModal is in GTK's own loop, so GTK has made the box). GTK
// makes a message box's buttons itself: with the labels the program gave, else with its own in
// the desktop's language.
//
// The text of each of its buttons (wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO), as ShownButtonText
// answers it, in UTF-8.
std::map<int, std::string> ShownMessageBoxButtons(const wxMessageDialog& box);
// Whether GTK shows the box on the screen; its area there, empty while it is not shown.
bool IsMessageBoxShown(const wxMessageDialog& box);
wxRect MessageBoxScreenRect(const wxMessageDialog& box);
// Ends the box as a click on the button of the answer (wxID_OK, ...) does.
void AnswerMessageBox(wxMessageDialog& box, int answer);
// What a modal-dialog hook's Enter answers to let the box run for real: `look` is called from
// inside the box's loop once GTK shows it, and must answer it (AnswerMessageBox). A box GTK does
// not show fails the test and is answered with Cancel.
int RunMessageBoxForReal(wxMessageDialog& box, std::function<void(wxMessageDialog&)> look);
