/*
 * Keeps one shared, non-owning pointer, null until a caller installs the dialogs.
 */
#include "JPMediaDialogs.h"

namespace {

JPMediaDialogs* g_mediaDialogs = nullptr;

} // namespace

JPMediaDialogs* GetJPMediaDialogs()
{
    return g_mediaDialogs;
}

void SetJPMediaDialogs(JPMediaDialogs* dialogs)
{
    g_mediaDialogs = dialogs;
}
