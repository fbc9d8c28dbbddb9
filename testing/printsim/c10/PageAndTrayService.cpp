// DEV: the server's own pages (state.deviceServices.pages), the trays of each device
// (state.deviceServices.trays) and the alignment calls, which the server takes note of
// (state.deviceServices.calls, with the page prints) and answers 0. An unknown page is -15, a
// device the scenario lacks -16.
#include "printsim/c10/C10Services.h"

#include "dev_stubs.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace printsim::c10 {

namespace {

// Serves the page, tray and alignment calls from the deviceServices part of ServerData. Handlers
// read their parameters, look up or note something inside State().With, and reply from local
// copies afterwards. Page calls go through FindPageKey, which returns a copy of the key or nullopt
// for an unknown id. Tray replies need WireTrays, whose records point into the copied trays, so
// both must live until Reply returns. Alignment calls share one handler that differs only in
// operation name and number count, and a refused call leaves no note.
std::optional<std::string> FindPageKey(ServerState& state, int32_t pageId)
{
    return state.With([pageId](ServerData& data) -> std::optional<std::string> {
        const auto& pages = data.deviceServices.pages;
        const auto found = std::find_if(pages.begin(), pages.end(),
                                        [pageId](const ServerPage& page) { return page.id == pageId; });
        if (found == pages.end())
            return std::nullopt;
        return found->nameKey;
    });
}

void ServePages(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("DEV_getAvailablePages", [&state](loopback::ServerCall& call) {
        // The ids are copied in stored order into a local vector, because Reply is given a pointer
        // to the array and a separate count.
        std::vector<int32_t> ids = state.With([](ServerData& data) {
            std::vector<int32_t> list;
            for (const ServerPage& page : data.deviceServices.pages)
                list.push_back(page.id);
            return list;
        });
        call.Reply("%n%O%0n@8n", 0, nullptr, ids.data(), 1, static_cast<int32_t>(ids.size()));
        return 0;
    });
    registry.Serve("DEV_getPageName", [&state](loopback::ServerCall& call) {
        int32_t pageId = 0;
        if (call.Read("%O%n", nullptr, nullptr, &pageId) != 0)
            return ProtocolError;
        const std::optional<std::string> key = FindPageKey(state, pageId);
        if (!key)
            return ItemNotFound;
        call.Reply("%n%08s", 0, key->c_str());
        return 0;
    });
    registry.Serve("DEV_printPage", [&state](loopback::ServerCall& call) {
        int32_t pageId = 0;
        int32_t option = 0;
        // The page id comes first on the wire and the option second, while the note below keeps
        // them as option, then page id. Reading option 2 for page 7 takes 7, 2 and notes {2, 7}.
        if (call.Read("%n%n", &pageId, &option) != 0)
            return ProtocolError;
        if (!FindPageKey(state, pageId))
            return ItemNotFound;
        // Reached only for a known page, so a print of an unknown one answers ItemNotFound and is
        // not noted.
        state.With([&](ServerData& data) {
            data.deviceServices.calls.push_back({"DEV_printPage", {option, pageId}, std::nullopt});
        });
        call.Reply("%n", 0);
        return 0;
    });
}

// The wire record of one tray, over the entry and blocks this object keeps.
class WireTrays
{
public:
    // Fills a record with pointers into the tray's own strings and list3, so the tray must be
    // neither moved, changed nor destroyed while the record is in use. Missing texts and empty
    // lists become null pointers.
    void Add(TrayEntry& tray)
    {
        // This reference stays valid through the second Texts call, because adding at the end of a
        // deque does not move its existing elements.
        std::vector<char*>& list1 = Texts(tray.list1);
        std::vector<char*>& list2 = Texts(tray.list2);
        ConcordTrayInfo record{};
        record.text1 = tray.text1 ? tray.text1->data() : nullptr;
        record.text2 = tray.text2 ? tray.text2->data() : nullptr;
        record.number1 = tray.number1;
        record.number2 = tray.number2;
        record.list1 = list1.empty() ? nullptr : list1.data();
        record.list2 = list2.empty() ? nullptr : list2.data();
        record.list3 = tray.list3.empty() ? nullptr : tray.list3.data();
        record.entryCount = static_cast<int32_t>(tray.list1.size());
        // Maps the tray's array onto separately named fields: numbers[0] goes to number3 and
        // numbers[9] to number12. number1 and number2 have their own members in TrayEntry and are
        // set above.
        int32_t* numbers[] = {&record.number3, &record.number4,  &record.number5, &record.number6,
                              &record.number7, &record.number8,  &record.number9, &record.number10,
                              &record.number11, &record.number12};
        for (std::size_t i = 0; i < 10; ++i)
            *numbers[i] = tray.numbers[i];
        m_records.push_back(record);
        // The pointer is taken after the record is complete and in its final place in the deque;
        // the local record is gone when Add returns.
        m_list.push_back(&m_records.back());
    }

    // One pointer for each added tray, in the order of the Add calls. Fetch it after the last Add,
    // since a further one may reallocate m_list.
    void** List() { return m_list.data(); }
    int32_t Count() const { return static_cast<int32_t>(m_list.size()); }

private:
    // Builds an array of pointers to the given strings and keeps it in m_texts. The characters are
    // not copied, so the strings must outlive this object's use.
    std::vector<char*>& Texts(std::vector<std::string>& texts)
    {
        m_texts.emplace_back();
        for (std::string& text : texts)
            m_texts.back().push_back(text.data());
        return m_texts.back();
    }

    // Deques, because the records hold pointers into these vectors and m_list holds pointers to
    // the records; a vector of either could reallocate and leave them dangling.
    std::deque<std::vector<char*>> m_texts;
    std::deque<ConcordTrayInfo> m_records;
    std::vector<void*> m_list;
};

void ServeTrays(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("DEV_getTrayInfo", [&state](loopback::ServerCall& call) {
        int32_t device = 0;
        if (call.Read("%O%O%n", nullptr, nullptr, nullptr, nullptr, &device) != 0)
            return ProtocolError;
        std::optional<std::vector<TrayEntry>> trays =
            DeviceEntries(state, device, &DeviceServicesData::trays);
        if (!trays)
            return BadDeviceIndex;
        WireTrays wire;
        // Iterates by reference, as wire keeps pointers into each element; a loop copy would be
        // destroyed before the reply.
        for (TrayEntry& tray : *trays)
            wire.Add(tray);
        const int32_t count = wire.Count();
        call.Reply("%n%0n%0n@08**{", 0, &count, wire.List(), 1, count, g_ConcordTrayInfo_fmt,
                   g_ConcordTrayInfo_offsets);
        return 0;
    });
}

// An alignment call of `numberCount` numbers (at most nine), noted in parameter order.
void ServeAlignment(ServiceRegistry& registry, const std::string& operation,
                    std::size_t numberCount)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, operation, numberCount](loopback::ServerCall& call) {
        // One %n for each number, so a count of 4 builds "%n%n%n%n".
        std::string format;
        for (std::size_t i = 0; i < numberCount; ++i)
            format += "%n";
        int32_t read[9] = {};
        // All nine addresses are passed whatever the count; the format decides how many are
        // filled. With a count of 4, read[4] to read[8] are not used below. A count above nine
        // would run past the array.
        if (call.Read(format.c_str(), &read[0], &read[1], &read[2], &read[3], &read[4], &read[5],
                      &read[6], &read[7], &read[8]) != 0)
            return ProtocolError;
        // The wire carries the numbers in reverse parameter order, so they are turned round: with
        // a count of 4, read values 30, 20, 10, 0 become 0, 10, 20, 30. The last number read is
        // thus numbers[0], the device index, which is why the count must be at least one.
        std::vector<int32_t> numbers(std::make_reverse_iterator(read + numberCount),
                                     std::make_reverse_iterator(read));
        const bool known = state.With([&](ServerData& data) {
            // The sign is tested before the cast, and the note is made in the same With call only
            // once the device is known.
            if (numbers[0] < 0 ||
                static_cast<std::size_t>(numbers[0]) >= data.scenario.devices.size())
                return false;
            data.deviceServices.calls.push_back({operation, numbers, std::nullopt});
            return true;
        });
        if (!known)
            return BadDeviceIndex;
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace

void RegisterPagesAndTrays(ServiceRegistry& registry)
{
    ServePages(registry);
    ServeTrays(registry);
    // The counts include the device index: 6 means the index and five further numbers.
    ServeAlignment(registry, "DEV_setAlignmentValuesWithPageSize", 6);
    ServeAlignment(registry, "DEV_setDuplexAlignmentValuesWithPageSize", 9);
    ServeAlignment(registry, "DEV_printAlignmentPage", 4);
    ServeAlignment(registry, "DEV_printAlignmentConfirmationPage", 4);
}

} // namespace printsim::c10
