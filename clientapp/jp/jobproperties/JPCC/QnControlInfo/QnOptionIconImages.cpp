/*
 * Finds the built-in picture of an option icon id by binary search in a constant table, which the
 * preprocessor fills with one entry per OPTION_ICON_IMAGE line of the icon list.
 */
#include "QnOptionIconImages.h"

#include <algorithm>
#include <iterator>

// Every picture of icons/ as svg_<name>.
#include "OptionIconArt.inc"

namespace {

struct IconImage
{
    int32_t iconId;
    SvgPicture picture;
};

// Sorted by icon id.
constexpr IconImage IconImages[] = {
#define OPTION_ICON_IMAGE(id, name) {id, {svg_##name, OptionIconSize, OptionIconSize}},
#include "icons/OptionIconImages.def"
#undef OPTION_ICON_IMAGE
};

} // namespace

const SvgPicture* FindOptionIconImage(int32_t iconId)
{
    // For an id in a gap of the table the search stops at the next larger id, hence the equality
    // test below.
    auto image =
        std::lower_bound(std::begin(IconImages), std::end(IconImages), iconId,
                         [](const IconImage& entry, int32_t id) { return entry.iconId < id; });
    return image != std::end(IconImages) && image->iconId == iconId ? &image->picture : nullptr;
}
