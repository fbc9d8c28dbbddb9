#pragma once

#include "propdeck.h"

#include <cstdint>

// Results of the exported job-properties functions.
constexpr uint32_t kJPResultOk = 0;
constexpr uint32_t kJPResultRefused = 1; // no session could be made, or a panel call failed

// Last errors of a server session.
constexpr int32_t kJPErrorNone = 0;
constexpr int32_t kJPErrorModelNotBuilt = 0xA001; // a device's description file did not load
constexpr int32_t kJPErrorServerData = 0xA002;    // the server data or the models are not there
constexpr int32_t kJPErrorUnknownServer = 0xFFFF; // what an unknown handle reads as

// Number of UI-session slots of the control data; ids run from 0 to kJPUISessionSlots - 1.
constexpr int32_t kJPUISessionSlots = 10;
constexpr int32_t kJPNoSession = -1;

// The kind of job-properties window of a UI session; it also decides what OK saves.
enum JP_UI_TYPE : int32_t
{
    JPUITypeKRD = 0,            // scope 1: jobs of the job manager, changed settings saved
    JPUITypeDriver = 1,         // scope 3: driver settings with watermarks
    JPUITypeVirtualPrinter = 2, // scope 5: virtual printers with locked keys
    JPUITypeHotFolder = 3,      // scope 4
    JPUITypeMixedMedia = 4,     // the mixed-media window of one job, without the main window
    JPUITypeImpose = 5,         // scope 6
    JPUITypeTintwell = 6,       // the expert colour dialog alone
    JPUITypeKRDCorvane = 7,     // scope 2: as 0, for the Corvane model
    JPUITypeUnknown = 8,        // any other scope
};

// The UI type a host's scope selects; 4 and 6 come from no scope.
JP_UI_TYPE GetUITypeFromScope(JPUIScope scope);
