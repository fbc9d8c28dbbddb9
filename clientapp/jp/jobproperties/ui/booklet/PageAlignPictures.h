#pragma once

#include <vector>

// The page-alignment page's two annotated pictures: which pictures, captions, turns and guide
// marks the booklet type and binding call for, and where the caption and the guide lines of one
// annotated picture go. Plain geometry in pixels, no toolkit; the page draws what this plans.
namespace PageAlignPictures {

// Caption placement, as the wx alignment flags the plan reads.
constexpr int TextRight = 0x20;         // wxRIGHT: the caption right of the picture
constexpr int TextRightAligned = 0x200; // wxALIGN_RIGHT: below, ending at the picture's edge
constexpr int TextBelow = 0x400;        // wxALIGN_BOTTOM: the caption below the picture
constexpr int TextCentred = 0x900;      // wxALIGN_CENTER: either bit centres the caption
constexpr int MinimumWidth = 130;

// Guide marks: none, the centre picture's and the spine picture's bound-edge marks (cover case),
// and the gutter line of a turned centre picture.
enum GuideKind : int
{
    NoGuide = 0,
    CentreGuide = 1,
    SpineGuide = 2,
    GutterGuide = 3,
};

struct AlignCase
{
    const char* caption; // untranslated: "Margin" or "Gutter"
    int pictureBase;     // the centre picture; the spine picture is one further
    int flags;           // caption placement
    int turns;           // quarter turns counter-clockwise: 0, 1 or 2
    bool squeezed;       // after turning: scaled to the first picture's width, 0.8 of its height
    bool coverCase;      // perfect binding with a cover
};

// binding: 0 left, 1 top, 2 right.
AlignCase ChooseCase(bool perfect, bool coverDefined, int binding);

struct AlignPicture
{
    int picture;      // booklet picture row
    bool zeroCaption; // the caption followed by "=0"
    GuideKind kind;
};

// The two pictures in the order of the centring control's options: the centre picture first
// when the first option is "Middle", else the spine picture first. Guide kinds outside the cover
// case: the centre picture's becomes GutterGuide when turned, else NoGuide; the spine picture
// gets NoGuide.
std::vector<AlignPicture> Arrange(const AlignCase& alignCase, bool firstOptionIsMiddle);

// A picture scaled to the first picture's width and 0.8 of its height, truncated.
void SqueezedSize(int firstWidth, int firstHeight, int& width, int& height);

struct Line
{
    int x1;
    int y1;
    int x2;
    int y2;
};

// One annotated picture: the picture at (0, 0), the caption at (textX, textY), the guide lines.
struct FinalLayout
{
    int width = 0;
    int height = 0;
    int textX = 0;
    int textY = 0;
    std::vector<Line> lines;
};

// For a picture of pictureWidth x pictureHeight and a caption of textWidth x textHeight.
FinalLayout PlanFinal(int pictureWidth, int pictureHeight, int textWidth, int textHeight, int flags,
                      GuideKind kind);

} // namespace PageAlignPictures
