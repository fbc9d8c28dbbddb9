// libFuzzer target: random event data and lengths into the conversions the event subscriptions
// make: the attribute lists of scan events (message and "name=value" texts), the text of a pool
// event and the message of a scan alert. The first byte picks the conversion (and the number of
// names), the second cuts the length; the rest is the data, in a block of exactly that many
// bytes, so a read past the length is a finding, as are a crash, a leak and a list left half
// built.
#include "ScanEventData.h"

#include <concord/EventText.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const Names[] = {"MESSAGE", "SECOND", "THIRD"};

// A converted list holds every text it counts; a failed one holds nothing.
void CheckList(const ConcordAttributes& list, int32_t status)
{
    if (status != 0) {
        if (list.count != 0 || list.names != nullptr || list.values != nullptr)
            std::abort();
        return;
    }
    for (int32_t i = 0; i < list.count; ++i)
        if (list.names[i] == nullptr || list.values[i] == nullptr)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, std::size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t choice = input[0];
    const std::size_t available = size - 2;
    const std::size_t length = input[1] == 0xFF ? available : input[1] % (available + 1);
    std::vector<char> data(input + 2, input + 2 + length);
    const char* bytes = length != 0 ? data.data() : nullptr;
    const auto count = static_cast<int32_t>(length);

    ConcordAttributes list{};
    switch (choice % 4) {
    case 0: {
        const int32_t names = 1 + (choice / 4) % 3;
        const int32_t status = cscan::value_buf2attrs(bytes, count, Names, names, &list);
        CheckList(list, status);
        break;
    }
    case 1:
        CheckList(list, cscan::keyvalue_buf2attrs(bytes, count, &list));
        break;
    case 2:
        std::free(concord::events::CopyEventText(bytes, count));
        break;
    default: {
        char* message = cscan::copy_alert_message(bytes, count);
        if (message != nullptr && message[length] != '\0')
            std::abort();
        std::free(message);
        break;
    }
    }
    cscan::free_attrs(&list);
    return 0;
}
