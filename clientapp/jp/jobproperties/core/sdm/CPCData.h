#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "PCColumnValues.h"

#include <vector>

// One medium of the server's paper catalog.
struct CPCData
{
    PCColumnValues m_columnValues; // the medium's value per catalog column
    std::vector<KeyValue> m_ppdKeyValues; // the PPD keyword settings that select the medium
    CStdStr<wchar_t> m_name;              // display name
    bool m_trayGiven = false; // whether the server named a tray for it (the number is not kept)
};
