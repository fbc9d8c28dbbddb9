/*
 * Sends a load to the replacement reader when one is set, else to the model's LoadFile.
 */
#include "JPDeviceReader.h"

#include "QnControlInfo.h"

#include <atomic>

namespace {

std::atomic<DeviceDescriptionReader> g_reader{nullptr};

int32_t ReadWithModel(QnControlInfo& model, const std::wstring& path)
{
    return model.LoadFile(path);
}

} // namespace

int32_t LoadDeviceDescription(QnControlInfo& model, const std::wstring& path)
{
    // One load, so a concurrent reset cannot null the pointer between test and call.
    const DeviceDescriptionReader reader = g_reader.load(std::memory_order_acquire);
    return reader != nullptr ? reader(model, path) : ReadWithModel(model, path);
}

void SetDeviceDescriptionReader(DeviceDescriptionReader reader)
{
    g_reader.store(reader, std::memory_order_release);
}
