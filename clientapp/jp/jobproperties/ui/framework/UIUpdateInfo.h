#pragma once

#include <wx/dynarray.h>

// One update rule of a UI item: when the item's value changes through the user, the container
// that applies its rules updates the items that own the window ids in `m_arrIds` in the way
// `m_nType` names. Each container gives the types its own meaning.
struct UIUpdateInfo
{
    int m_nType = 0;
    wxArrayInt m_arrIds;
};
