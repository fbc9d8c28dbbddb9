/*
 * Computes where the quick-access controls go and how their labels are shortened, as plain numbers
 * and text. LayOutQuickAccess walks the slots and lets PlaceSlot position each drawn one; the
 * label functions work independently of it.
 */
#include "quickaccess/QuickAccessLayout.h"

#include "support/DisplayText.h"

namespace {

constexpr int32_t RightColumnX = 250;
constexpr int32_t SlotsPerBlock = 4; // two rows of two
constexpr std::size_t PopupLabelSmallAfter = 14;
constexpr std::size_t JobNoteLabelCutAfter = 24;
constexpr std::size_t JobNoteLabelKept = 13;
constexpr std::size_t JobNoteLabelSmallAfter = 16;
constexpr std::size_t TitleCutAfter = 24;
constexpr std::size_t TitleKept = 21;
constexpr std::size_t TitleSmallAfter = 16;
constexpr int32_t SmallLabelPt = 11;
constexpr int32_t SmallerLabelPt = 10;
constexpr char Ellipsis[] = "...";

// Here y is the top edge of the row, and the frames hang below it: with y 150, the icon spans 90
// to 120 and a popup's label 120 to 140.
QuickAccessSlotLayout PlaceSlot(int32_t tag, QuickAccessKind kind, int32_t x0, int32_t y)
{
    QuickAccessSlotLayout slot;
    slot.tag = tag;
    slot.kind = kind;
    slot.leftColumn = x0 == 0;
    slot.icon = {x0 + 10, y - 60, 30, 30};
    switch (kind) {
    case QuickAccessKind::Popup:
        slot.label = {x0 + 50, y - 30, 175, 20};
        slot.control = {x0 + 50, y - 60, 150, 30};
        break;
    case QuickAccessKind::JobNote:
        slot.label = {x0 + 50, y - 30, 175, 20};
        slot.control = {x0 + 50, y - 60, 160, 25};
        break;
    case QuickAccessKind::Boolean:
        slot.control = {x0 + 50, y - 70, 200, 40};
        break;
    case QuickAccessKind::None:
        break;
    }
    return slot;
}

} // namespace

QuickAccessLayout LayOutQuickAccess(const std::vector<QuickAccessKind>& kinds)
{
    QuickAccessLayout layout;
    const auto count = static_cast<int32_t>(kinds.size());
    // Rounds up: 5 slots give (5 + 3) / 4 = 2 blocks and a height of 300. Slots that are not drawn
    // count here too.
    const int32_t blocks = (count + SlotsPerBlock - 1) / SlotsPerBlock;
    layout.heightPt = blocks > 0 ? QuickAccessLayout::MinHeightPt * blocks
                                 : QuickAccessLayout::MinHeightPt;
    int32_t baseline = layout.heightPt;
    bool left = true;
    for (int32_t i = 0; i < count; ++i) {
        // The column does not flip for a skipped slot, so the next one closes the gap: Popup,
        // None, Boolean puts tags 0 and 2 side by side.
        if (kinds[i] == QuickAccessKind::None)
            continue;
        layout.slots.push_back(PlaceSlot(i, kinds[i], left ? 0 : RightColumnX, baseline));
        // The row is full only after its right-hand slot, so only then does the baseline move
        // down.
        if (!left)
            baseline -= QuickAccessLayout::RowHeightPt;
        left = !left;
    }
    return layout;
}

LabelForm PopupLabel(const std::string& displayName, bool japanese)
{
    LabelForm form{displayName + ":", 0};
    // The length is in characters, not bytes, and includes the colon.
    if (japanese && CharacterCount(form.text) > PopupLabelSmallAfter)
        form.fontSizePt = SmallLabelPt;
    return form;
}

LabelForm JobNoteLabel(const std::string& displayName, bool japanese)
{
    LabelForm form{displayName + ":", 0};
    const std::size_t length = CharacterCount(form.text);
    // A cut label has 13 + 3 = 16 characters, which is not over the limit for small type, so it
    // keeps the normal font.
    if (japanese && length > JobNoteLabelCutAfter)
        form.text = FirstCharacters(form.text, JobNoteLabelKept) + Ellipsis;
    else if (length > JobNoteLabelSmallAfter)
        form.fontSizePt = SmallerLabelPt;
    return form;
}

LabelForm BooleanTitle(const std::string& displayName)
{
    LabelForm form{displayName, 0};
    const std::size_t length = CharacterCount(displayName);
    // The cut title has 21 + 3 = 24 characters, as long as the longest title shown whole.
    if (length > TitleCutAfter)
        form = {FirstCharacters(displayName, TitleKept) + Ellipsis, SmallerLabelPt};
    else if (length > TitleSmallAfter)
        form.fontSizePt = SmallerLabelPt;
    return form;
}
