/*
 * Stores an attribute's new value, queues the event that reports it and, when the key names a
 * supply level, works out whether the supply has just become low or empty. The level's key gives
 * the keys of the supply's name and capacity, which are looked up in the same attribute table. Old
 * and new level are each graded against that capacity, and only a change of grade to low or out
 * goes on to SetDeviceState with a message.
 */
#include "printsim/AttributeChanges.h"

#include "printsim/ServerEventPayloads.h"
#include "printsim/StateChanges.h"

#include "c10_types.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace printsim {

namespace {

// A tray or toner supply, by the keys of its attributes.
struct Supply
{
    bool isTray = false;
    std::string nameKey;
    std::string capacityKey;
    std::string fallbackName;
    int64_t defaultCapacity = 0; // a toner's level is in per cent unless it names its capacity
};

// The number between `prefix` and `suffix` of `key`, or 0.
int32_t NumberBetween(const std::string& key, const std::string& prefix, const std::string& suffix)
{
    // An equal length is refused too: "vidInputCurrentLevel" has no number between its parts.
    if (key.size() <= prefix.size() + suffix.size() || key.compare(0, prefix.size(), prefix) != 0 ||
        key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    // Four digits always fit atoi. A leading zero is refused because the number is written back
    // into other keys: "vidInput02CurrentLevel" must not be taken for tray 2, and 0 itself means
    // no match.
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos ||
        digits[0] == '0')
        return 0;
    return std::atoi(digits.c_str());
}

// The supply whose level `key` names: "vidInput<n>CurrentLevel" or "vidMarkerSupply<n>Level".
std::optional<Supply> SupplyOfLevel(const std::string& key)
{
    if (const int32_t tray = NumberBetween(key, "vidInput", "CurrentLevel")) {
        const std::string number = std::to_string(tray);
        return Supply{true, "vidInput" + number + "Name", "vidInput" + number + "MaxCapacity",
                      "Tray " + number, 0};
    }
    if (const int32_t toner = NumberBetween(key, "vidMarkerSupply", "Level")) {
        const std::string number = std::to_string(toner);
        return Supply{false, "vidMarkerColorant" + number + "Value",
                      "vidMarkerSupply" + number + "MaxCapacity", "Supply " + number, 100};
    }
    return std::nullopt;
}

std::optional<std::string> FirstValue(const ServerData& data, int32_t deviceIndex,
                                      const std::string& key)
{
    const auto found = data.jobRequests.attributeValues.find({deviceIndex, key});
    if (found == data.jobRequests.attributeValues.end() || found->second.empty())
        return std::nullopt;
    return found->second.front().first;
}

std::optional<int64_t> NumberOf(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    // strtoll reports overflow only through errno, which it never resets. The check of `end` then
    // refuses trailing text, so "12%" is no number.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text->c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return std::nullopt;
    return number;
}

enum class Fill
{
    Unknown, // no level, or a device convention such as -2 (unknown) or -3 (some left)
    Enough,
    Low,
    Out,
};

// Low is a tenth of the capacity or less: level * 10 <= capacity, compared without the product,
// which a level near the largest number would overflow.
Fill FillOf(std::optional<int64_t> level, int64_t capacity)
{
    if (!level || *level < 0)
        return Fill::Unknown;
    if (*level == 0)
        return Fill::Out;
    // With a capacity of 255 the limit is 25: level 25 is Low, 26 is Enough. Without a positive
    // capacity no level counts as Low, so such a supply goes straight from Enough to Out.
    return capacity > 0 && *level <= capacity / 10 ? Fill::Low : Fill::Enough;
}

std::string SupplyMessage(const Supply& supply, const std::string& name, Fill fill)
{
    const char* state = fill == Fill::Out ? "out" : "low";
    return supply.isTray ? name + ": paper " + state : name + " toner " + state;
}

} // namespace

bool SetDeviceAttribute(ServerData& data, int32_t deviceIndex, const std::string& key,
                        const std::string& value)
{
    if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= data.scenario.devices.size())
        return false;
    // Must be read before the assignment below replaces the value, or no change of grade would
    // ever be seen.
    const std::optional<std::string> before = FirstValue(data, deviceIndex, key);
    auto& values = data.jobRequests.attributeValues[{deviceIndex, key}];
    // The flag stored beside the first value survives the change; further values of the attribute
    // are dropped. A new attribute starts with flag 0.
    const int32_t flag = values.empty() ? 0 : values.front().second;
    values = {{value, flag}};
    const Device& device = data.scenario.devices[static_cast<std::size_t>(deviceIndex)];
    data.outbox.events.push_back(OutgoingEvent{
        ConcordAttrEventCode, 0,
        AttrEventPayload(AttrEvent{AttributeChangedEvent, deviceIndex, key, value})});
    Log(data, "attribute event " + std::to_string(AttributeChangedEvent) + ": " + device.name +
                  " " + key + "=" + value);

    const std::optional<Supply> supply = SupplyOfLevel(key);
    if (!supply)
        return true;
    // A missing or unreadable capacity falls back to the default: 100 for a toner, 0 for a tray,
    // which then reports only "out".
    const int64_t capacity =
        NumberOf(FirstValue(data, deviceIndex, supply->capacityKey)).value_or(supply->defaultCapacity);
    const Fill was = FillOf(NumberOf(before), capacity);
    const Fill now = FillOf(NumberOf(value), capacity);
    // A message goes out on entering a grade, not on each step within it. For a toner of capacity
    // 100, 50 to 10 sends "low", 10 to 5 nothing, and 5 to 0 "out".
    if (now == was || (now != Fill::Low && now != Fill::Out))
        return true;
    std::string name = FirstValue(data, deviceIndex, supply->nameKey).value_or("");
    if (name.empty())
        name = supply->fallbackName;
    // The device's current state is passed along, so only the message is new.
    SetDeviceState(data, deviceIndex, device.state, SupplyMessage(*supply, name, now));
    return true;
}

} // namespace printsim
