#pragma once

class wxWindow;

// Shows a scrolled window's bars beside its content whenever it scrolls. GTK's overlay bars stay
// hidden until the pointer is over them, so a list cut off below its last visible row looked
// complete. wxWidgets has no switch for it: GTK's own is looked up at run time, and without
// GTK 3.16 (or on another toolkit) nothing changes. GUI thread only.
// `window` scrolls with bars of its own (a list or a scrolled window), so GTK made it a
// scrolled window.
void ShowClassicScrollBars(wxWindow& window);
