#pragma once

#include <cstdint>
#include <string>

class QnControlInfo;

// Reads a device description file (PPD or PDD) into a new model: the only place the runtime
// calls the model's reader. Negative on failure.
int32_t LoadDeviceDescription(QnControlInfo& model, const std::wstring& path);

// A replacement reader (tests build their models in code); null restores the model's reader.
using DeviceDescriptionReader = int32_t (*)(QnControlInfo& model, const std::wstring& path);
void SetDeviceDescriptionReader(DeviceDescriptionReader reader);
