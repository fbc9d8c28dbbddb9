#pragma once

// The toolkit's flags of a spin style word in the old numbering, which the panels and dialogs
// pass to the spin controls (4104, that is 0x1008: arrow keys, vertical; 0x3008 also wraps).
// The old arrow-key (0x1000) and wrap (0x2000) bits become wxSP_ARROW_KEYS and wxSP_WRAP; the
// orientation bits and every other bit keep their value, so a word already in the toolkit's
// numbering comes back unchanged.
int ToolkitSpinStyle(int legacyStyle);
