#pragma once

class wxWindow;

// Lets keyboard focus moves (Tab, Shift+Tab, the arrow keys) pass through a window that takes
// the focus itself and also holds children that take it, as the notebook does with its tab strip
// and its pages. GTK stops every such move at a focusable container: it takes the focus for
// itself and never asks the child that holds the focus, so Tab from the tabs never entered the
// page, and Tab or an arrow key inside the page (from one radio button of a group to the next)
// sent the focus back to the tabs.
//
// With it, a move inside a child stays with that child while the child has somewhere to go
// (the arrows move through a radio group); past its last control Tab leaves the container and
// Shift+Tab goes to the container itself, whose own focus comes before its children's. From the
// container itself Tab enters the first shown child that takes the focus; from outside, Shift+Tab
// enters the last one and every other move stops at the container. Nothing changes where GTK's
// functions cannot be found (another toolkit). The connection ends with the window. GUI thread
// only.
void PassKeyboardFocusToChildren(wxWindow& container);
