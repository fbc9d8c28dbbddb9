#pragma once

#include "JPIconTables.h"
#include "QnIconInfo.h"
#include "QnOptionIconImages.h"

#include <set>
#include <string>
#include <vector>

// One built-in picture with the first id a table gives it.
struct PictureRow
{
    int32_t id;
    std::string name;
    const SvgPicture* picture;
};

// Every picture the window can show, once each: the id table, the common and booklet tables and
// the option icons, in that order.
inline std::vector<PictureRow> AllPictureRows()
{
    std::vector<PictureRow> rows;
    std::set<const char*> seen; // a picture's text, shared by its names and ids
    auto add = [&](int32_t id, const std::string& name, const SvgPicture* picture) {
        if (picture == nullptr || seen.insert(picture->svg).second)
            rows.push_back({id, name, picture});
    };
    int32_t count = 0;
    const JPIconRow* idRows = JPIconTables::IdRows(count);
    for (int32_t i = 0; i < count; ++i)
        add(idRows[i].id, idRows[i].image, JPIconTables::FindImage(idRows[i].image));
    for (int32_t entry = 1; entry < JPIconTables::CommonCount; ++entry) {
        const JPIconRow* row = JPIconTables::CommonRow(entry);
        add(row->id, row->image, JPIconTables::FindImage(row->image));
    }
    for (int32_t entry = 0; entry < JPIconTables::BookletCount; ++entry) {
        const JPIconRow* row = JPIconTables::BookletRow(entry);
        add(row->id, row->image, JPIconTables::FindImage(row->image));
    }
    for (int32_t id : QnIconInfo::GetAllIconIds()) {
        if (const SvgPicture* picture = FindOptionIconImage(id))
            add(id, "option icon " + std::to_string(id), picture);
    }
    return rows;
}
