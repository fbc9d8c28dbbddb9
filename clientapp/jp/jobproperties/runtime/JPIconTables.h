#pragma once

#include "QnOptionIconImages.h"

#include <cstdint>

// The module's built-in pictures: three fixed tables of (image id, image name) whose images are
// SVG pictures compiled into the module (JPPictureCache renders them). The common and booklet tables are read by position, the id
// table by id. Read-only; any thread.
struct JPIconRow
{
    int32_t id;
    const char* image;
};

namespace JPIconTables {

constexpr int32_t CommonCount = 46;  // entry 0 is the icon frame (id table, id 10009)
constexpr int32_t BookletCount = 88;
constexpr int32_t IconFrameId = 10009;
constexpr int32_t DefaultIconId = 3050;
constexpr int32_t ControlBitmapSize = OptionIconSize;

// Rows 1 to 45 of the common table; null for any other entry.
const JPIconRow* CommonRow(int32_t entry);
// Rows 0 to 87 of the booklet table; null for any other entry.
const JPIconRow* BookletRow(int32_t entry);
// The first row of the id table with the id; null when the id is not in it.
const JPIconRow* FindIdRow(int32_t id);
// Every row of the id table, in table order.
const JPIconRow* IdRows(int32_t& count);

// The picture of an image by name; null for a name no table gives.
const SvgPicture* FindImage(const char* image);
// The picture of the id table's first row with the id; null when the id is not in it.
const SvgPicture* FindXPMName(int32_t id);
// FindXPMName, falling back to the default icon (id 3050).
const SvgPicture* GetXPMName(int32_t id);

} // namespace JPIconTables
