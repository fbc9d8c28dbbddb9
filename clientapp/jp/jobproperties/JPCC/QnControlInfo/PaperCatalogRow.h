#pragma once

#include "KeyValue.h"

#include <vector>

// One entry of the server's paper catalog as the model keeps it.
struct PaperCatalogRow
{
    KeyValue id;                     // (media id, which is the option key of "*QnPCMID"; name)
    std::vector<KeyValue> columns;   // (column id, value) of the columns the entry has
    std::vector<KeyValue> ppdValues; // ("*keyword", option key): what choosing the entry sets
    bool inTray = false;             // the entry's media is loaded in a tray
};
