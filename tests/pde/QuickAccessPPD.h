#pragma once

#include <string>

// A maker PPD for the quick-access tree: "groups" roll-down groups (QG1, QG2, ...) under the
// hidden scroll pane "QnScrollPane" of one page (so QG1 is the first group shown), each with
// "controls" pick-one popups (*QnG<group>C<control>), an empty group "QGEmpty" after the first
// one, and *%QnShortcut lines for the first "shortcuts" popups in order.
std::string MakeQuickAccessPPD(int groups, int controls, int shortcuts);
