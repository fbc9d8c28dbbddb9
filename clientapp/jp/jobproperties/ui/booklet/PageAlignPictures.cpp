/*
 * Plans annotated alignment pictures as plain data, without drawing or keeping state. ChooseCase
 * turns the booklet type and binding into an AlignCase, and Arrange derives the two pictures and
 * their guide kinds from it. PlanFinal then takes the placement flags and one guide kind and works
 * out the size, caption position and lines of one picture.
 */
#include "PageAlignPictures.h"

#include <algorithm>

namespace PageAlignPictures {

namespace {

constexpr int GutterPicture = 26;
constexpr int MarginPicture = 28;
constexpr int TopBinding = 1;
constexpr int RightBinding = 2;
constexpr int GuideGap = 10; // between the picture and a caption that has guide marks

// Marks stretch 14 pixels into the picture and 6 beyond it, staying inside the GuideGap before the
// caption. The spine gets one line; the centre picture gets two, joined at the outer end.
void AddBoundEdgeMarks(FinalLayout& layout, int width, int height, int flags, GuideKind kind)
{
    if ((flags & TextRight) != 0) {
        layout.lines.push_back({width - 14, 2, width + 6, 2});
        if (kind == CentreGuide) {
            layout.lines.push_back({width - 14, 4, width + 6, 4});
            // The joining stroke runs one pixel past the second line: the lines lie at y 2 and 4,
            // and it ends at 5.
            layout.lines.push_back({width + 6, 2, width + 6, 5});
        }
        return;
    }
    const bool rightAligned = (flags & TextRightAligned) != 0;
    const int x0 = rightAligned ? width - 3 : 2;
    layout.lines.push_back({x0, height - 14, x0, height + 6});
    if (kind != CentreGuide)
        return;
    // The second line lies inward of the first. For a width of 100 and right alignment, x0 is 97,
    // x1 is 95 and the joining stroke ends at 94.
    const int x1 = rightAligned ? x0 - 2 : x0 + 2;
    layout.lines.push_back({x1, height - 14, x1, height + 6});
    layout.lines.push_back({x0, height + 6, rightAligned ? x1 - 1 : x1 + 1, height + 6});
}

} // namespace

// A binding other than top or right counts as left. With a cover each binding has its own turn and
// caption place; without one only top binding differs, being turned once and squeezed.
AlignCase ChooseCase(bool perfect, bool coverDefined, int binding)
{
    if (perfect && coverDefined) {
        if (binding == TopBinding)
            return {"Margin", MarginPicture, TextRight, 1, false, true};
        if (binding == RightBinding)
            return {"Margin", MarginPicture, TextBelow | TextRightAligned, 0, false, true};
        return {"Margin", MarginPicture, TextBelow, 2, false, true};
    }
    if (binding == TopBinding)
        return {"Gutter", GutterPicture, TextRight | TextCentred, 1, true, false};
    return {"Gutter", GutterPicture, TextBelow | TextCentred, 0, false, false};
}

std::vector<AlignPicture> Arrange(const AlignCase& alignCase, bool firstOptionIsMiddle)
{
    // The spine picture directly follows the centre one, so base 28 gives pictures 28 and 29, and
    // only the spine's caption gets the "=0".
    AlignPicture centre{alignCase.pictureBase, false, CentreGuide};
    AlignPicture spine{alignCase.pictureBase + 1, true, SpineGuide};
    if (!alignCase.coverCase) {
        centre.kind = alignCase.turns > 0 ? GutterGuide : NoGuide;
        spine.kind = NoGuide;
    }
    if (firstOptionIsMiddle)
        return {centre, spine};
    return {spine, centre};
}

void SqueezedSize(int firstWidth, int firstHeight, int& width, int& height)
{
    width = firstWidth;
    // The cast drops the fraction: a height of 133 gives 106.
    height = static_cast<int>(firstHeight * 0.8);
}

FinalLayout PlanFinal(int pictureWidth, int pictureHeight, int textWidth, int textHeight, int flags,
                      GuideKind kind)
{
    const int gap = kind != NoGuide ? GuideGap : 0;
    FinalLayout layout;
    layout.width = pictureWidth;
    layout.height = pictureHeight;
    if ((flags & TextBelow) != 0) {
        layout.textY = pictureHeight + gap;
        layout.height = layout.textY + textHeight;
        layout.width = std::max(pictureWidth, textWidth);
    } else if ((flags & TextRight) != 0) {
        layout.textX = pictureWidth + gap + 4;
        layout.width = layout.textX + textWidth;
    }
    // Kept from before the widening to MinimumWidth, because the picture stays at x 0. An 80 pixel
    // picture with a 40 pixel caption below centres it at 20; the widened 130 would put it at 45.
    const int naturalWidth = layout.width;
    layout.width = std::max(layout.width, MinimumWidth);

    if ((flags & TextCentred) != 0) {
        if ((flags & TextRight) != 0) {
            layout.textY = (layout.height - textHeight) / 2;
            // Replaces the position computed above, so a centred caption sits 4 pixels from the
            // picture even when a guide gap was added to the width.
            layout.textX = pictureWidth + 4;
        } else {
            layout.textX = (naturalWidth - textWidth) / 2;
        }
    } else if ((flags & TextRightAligned) != 0) {
        // A caption wider than the picture starts at the left edge rather than off it.
        layout.textX = std::max(pictureWidth - textWidth, 0);
    }

    // The gutter line lies within the picture, measured back from the caption. With a picture of
    // 80 by 100 and textX 84 it runs from x 78 to 55 at y 48.
    if (kind == GutterGuide)
        layout.lines.push_back({layout.textX - 6, (pictureHeight - 4) / 2, layout.textX - 29,
                                (pictureHeight - 4) / 2});
    else if (kind != NoGuide)
        AddBoundEdgeMarks(layout, pictureWidth, pictureHeight, flags, kind);
    return layout;
}

} // namespace PageAlignPictures
