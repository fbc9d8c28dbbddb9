#pragma once

#include <string>
#include <vector>

class wxWindow;

// What a user would see cut or cramped in a shown top-level window (a frame or a dialog) as it
// is laid out now, one line per fault, empty when there is none:
// - the window is smaller than its sizers ask for, where the screen has the room;
// - a control is given less than its best size; a field the user types into needs only the
//   height of a line of its text, and a button may leave out the toolkit's padding above and
//   below its label (but not its width);
// - a window sticks out of its parent's client area (a scrolled parent may hold windows out of
//   its view), or two controls are drawn over each other;
// - a panel scrolls sideways: its rows are wider than its view (but for the job overview's
//   table, a column per option);
// - a notebook needs its scroll arrows: not every tab is visible at the notebook's size;
// - a drop-down is narrower than its widest item's text plus its button (but for the job
//   window's job chooser, which shows the host's job names and cuts a long one on purpose);
// - a button is narrower than its label's text plus ButtonPaddingPx on either side;
// - a column of the job overview is narrower than its title (a job's view: "Body + Finishing",
//   "Media Exceptions").
// Hidden windows and everything in them are left out, so the selected page of a notebook is
// the one checked. Each line names the window by its class and label.
std::vector<std::string> LayoutFaults(wxWindow& top);
// The same as one text, each fault on a line of its own: EXPECT_EQ(ListedLayoutFaults(w), "")
// shows them all.
std::string ListedLayoutFaults(wxWindow& top);

// The least room a button leaves on each side of its label.
constexpr int ButtonPaddingPx = 6;
