#pragma once

#include <wx/string.h>

#include <cstdint>

// What the printer status panel shows of a tray or toner level (percent; -1 not available, -2
// unknown). Display-free; any thread.
class PrinterLevels
{
public:
    // A tray's level label, the level its picture is drawn for, and whether the label warns in
    // red (an empty tray that is not ready).
    struct TrayView
    {
        wxString text;
        int32_t drawnLevel = 0;
        bool isEmptyWarning = false;
    };

    // The level with "%"; empty for a negative level.
    static wxString GetTextFromLevel(int32_t level);
    static TrayView GetTrayView(int32_t level, bool ready);
    // The sheets a tray picture shows: none at 0, else 2, 3, 3 or 4 by quarters (negative
    // levels as the lowest quarter).
    static int SheetCount(int32_t level);
    // The top row of a cartridge's fill (it reaches row 77), levels above 100 as 100; -1 for no
    // fill (level 0 or below).
    static int TonerFillTop(int32_t level);
};
