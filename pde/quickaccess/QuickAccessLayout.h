#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The geometry of the quick-access grid, apart from any toolkit: a document 500 points wide
// and 150 × ceil(n / 4) high (at least 150) for n shortcut slots, two controls to a row of 75
// points, columns at x 0 and 250. The document is not flipped: y grows upward from its bottom
// edge, and the first row lies under the top edge. Slots whose control is not drawn take no
// place, but every drawn slot keeps its own index as tag (its icon 2000 + index).

enum class QuickAccessKind
{
    None, // no control, or a kind the grid does not draw
    Popup,
    JobNote,
    Boolean,
};

struct LayoutFrame
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const LayoutFrame& a, const LayoutFrame& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

struct QuickAccessSlotLayout
{
    static constexpr int32_t IconTagOffset = 2000;

    int32_t tag = 0; // the slot's index
    QuickAccessKind kind = QuickAccessKind::None;
    bool leftColumn = true;
    LayoutFrame label; // empty for a check box, which carries its own title
    LayoutFrame icon;
    LayoutFrame control;
};

struct QuickAccessLayout
{
    static constexpr int32_t WidthPt = 500;
    static constexpr int32_t RowHeightPt = 75;
    static constexpr int32_t MinHeightPt = 150;
    static constexpr int32_t LineScrollPt = 75;

    int32_t heightPt = MinHeightPt;
    std::vector<QuickAccessSlotLayout> slots; // the drawn slots in order
};

// The layout of the slots, one kind per shortcut slot.
QuickAccessLayout LayOutQuickAccess(const std::vector<QuickAccessKind>& kinds);

// A label's text and font: 0 points is the normal font, another size the small palette font.
struct LabelForm
{
    std::string text;
    int32_t fontSizePt = 0;

    friend bool operator==(const LabelForm& a, const LabelForm& b)
    {
        return a.text == b.text && a.fontSizePt == b.fontSizePt;
    }
};

// The display name followed by ":"; on a Japanese PPD a label over 14 characters is small.
LabelForm PopupLabel(const std::string& displayName, bool japanese);
// The display name followed by ":"; on a Japanese PPD a label over 24 characters shows its first
// 13 and "...", otherwise a label over 16 characters is small.
LabelForm JobNoteLabel(const std::string& displayName, bool japanese);
// A check box's title: over 24 characters its first 21 and "...", small; 17 to 24 small.
LabelForm BooleanTitle(const std::string& displayName);
