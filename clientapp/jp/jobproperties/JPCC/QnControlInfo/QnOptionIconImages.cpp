#include "QnOptionIconImages.h"

#include <algorithm>
#include <iterator>

// Every XPM array of icons/, one #include per file.
#include "OptionIconArt.inc"

namespace {

struct IconImage
{
    int32_t iconId;
    const char* const* xpm;
};

// Sorted by icon id.
constexpr IconImage IconImages[] = {
#define OPTION_ICON_IMAGE(id, xpm) {id, xpm},
#include "icons/OptionIconImages.def"
#undef OPTION_ICON_IMAGE
};

} // namespace

const char* const* FindOptionIconImage(int32_t iconId)
{
    auto image =
        std::lower_bound(std::begin(IconImages), std::end(IconImages), iconId,
                         [](const IconImage& entry, int32_t id) { return entry.iconId < id; });
    return image != std::end(IconImages) && image->iconId == iconId ? image->xpm : nullptr;
}
