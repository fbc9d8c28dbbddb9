#pragma once

#include <cstdint>
#include <vector>

class QnSettingControl;

// The setting control of each pair of one settings list, by position, as the model resolved
// them while converting the list to UI form, so that setting the list into the jobs finds no
// keyword again. It describes the list as the conversion left it, while the store's controls
// are those of `storeVersion`; a pair past `controls` is found by its keyword. Filled and read
// on the model's thread.
struct QnListControls
{
    std::vector<QnSettingControl*> controls; // not owned; null where the pair names none
    uint64_t storeVersion = 0;               // the store's version they were found in
};
