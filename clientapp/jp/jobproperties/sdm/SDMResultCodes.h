#pragma once

#include <cstdint>

// Results of the server-data manager (SDM codes): what its exported functions and the slots of
// the callback table answer. Application-processor codes reach callers through
// CSDMToAP::ConvertResult; the document writer's 7151 is kSDMDocumentWriteFailed.
constexpr int32_t kSDMOk = 0;
constexpr int32_t kSDMNullParameter = 7100;   // also a null handle or a missing argument
constexpr int32_t kSDMOutOfMemory = 7115;     // a block or the session could not be allocated
constexpr int32_t kSDMStillConnecting = 6096; // a first run is under way
constexpr int32_t kSDMNotConnected = 6097;
constexpr int32_t kSDMConnectFailed = 6098; // the last run failed
constexpr int32_t kSDMNoServerData = 6107;  // connected, but no server-data set
constexpr int32_t kSDMNoEntries = 6108;     // no trays, colorants or stored options
constexpr int32_t kSDMBadDeviceIndex = 7132; // a device index not below the device count
constexpr int32_t kSDMNotInitialised = 7166; // also a server-data function the loader did not find
constexpr int32_t kSDMNoPaperCatalog = 4096; // the server has no paper catalog
constexpr int32_t kSDMPPDFileMissing = 7546;
constexpr int32_t kSDMPDDFileMissing = 7547;
constexpr int32_t kSDMDownloadFailed = 7548;
// Unconverted: a run that a slot waited for ended with a non-zero result.
constexpr int32_t kSDMWaitedRunFailed = -4000;
