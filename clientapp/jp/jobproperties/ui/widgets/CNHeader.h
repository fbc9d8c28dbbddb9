#pragma once

#include "KeyValue.h"

#include <string>
#include <vector>

class CNBitmapButton;

// One group of a CNVerticalHeaderCtrl: its header (key and shown name), its sub-header rows with
// what the settings summary keeps per row and column, the item flags (selected rows of a
// selectable control, marked rows of the summary) and the open/close arrow button. Copied by
// value when the control's group list grows; the copies share the button, which the control
// window owns. GUI thread only.
class CNHeader
{
public:
    // The open/close arrow: right (CNArrowBitmap direction 2) when closed, down (4) when open,
    // in a 10 x 10 bitmap, 5 pixels long, grey.
    static constexpr int ArrowRight = 2;
    static constexpr int ArrowDown = 4;
    static constexpr int ArrowSidePx = 10;
    static constexpr int ArrowLength = 5;
    static constexpr unsigned char ArrowGrey = 100;

    // Every list empty, no focus mark; the button (null in tests without windows) shows the
    // arrow of the open state.
    CNHeader(const KeyValue& header, CNBitmapButton* button, bool open);

    // The button's arrow: down when open, right when closed.
    void ShowArrowOfState();
    // Sub-header rows shown below the header row: all of them when open, none when closed.
    int VisibleSubHeaderCount() const;
    int SubHeaderCount() const { return static_cast<int>(m_subHeaders.size()); }

    KeyValue m_header;                                 // key and shown name
    std::vector<KeyValue> m_subHeaders;                // key and shown name per row
    std::vector<std::vector<std::wstring>> m_settings; // per row, one text per column
    std::vector<std::vector<bool>> m_settingFlags;     // per row, one flag per column
    std::vector<int> m_arrowTypes;                     // per row; 0 none
    std::vector<std::vector<bool>> m_allowEdit;        // per column, one permission per row
    std::vector<bool> m_itemFlags;                     // per row: selected or marked
    CNBitmapButton* m_button = nullptr;                // not owned: a child of the control
    bool m_open = false;
    bool m_focus = false; // the header row carries the keyboard focus mark
};
