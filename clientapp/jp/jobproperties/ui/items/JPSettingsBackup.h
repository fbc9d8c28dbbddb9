#pragma once

#include "CStdString.h"

#include <map>
#include <vector>

// The model's values of option keys saved before a dialog changes them: per key one value per
// job selected when the key was saved, in the model's selection order, or the current setting
// alone when no job was selected. The first save of a key wins. Owned by the caller.
using JPSettingsBackup = std::map<CStdStr<wchar_t>, std::vector<CStdStr<wchar_t>>>;

// A window that keeps a settings backup which others add to: the job dialogs take over the
// backup of a constraint dialog opened inside them, so that their Cancel also undoes its
// resolutions. GUI thread only.
class JPSettingsBackupOwner
{
public:
    virtual ~JPSettingsBackupOwner() = default;
    // Takes the entries of `backup` whose keys the own backup lacks.
    virtual void UpdateBackupSettings(const JPSettingsBackup& backup) = 0;
};
