/*
 * Turns a scenario event into the bytes a client receives for it. Each function fills a C record
 * on its stack, with pointers into the event, the scenario or other locals, and passes it to
 * MarshalRecord with that record type's format and offset tables. Whatever the record points to
 * must therefore stay alive until that call returns.
 */
#include "printsim/ServerEventPayloads.h"

#include "printsim/EventPayloads.h"
#include "printsim/ServerRecordsWire.h"
#include "printsim/WireAttributes.h"

#include "acct_stubs.h"
#include "attr_stubs.h"
#include "dev_stubs.h"
#include "server_stubs.h"

namespace printsim {

namespace {

char* Text(const std::string& text)
{
    return const_cast<char*>(text.c_str());
}

// An absent text becomes a null pointer, while an empty one stays a pointer to a terminated empty
// string, so the two remain distinct in the record.
char* Text(const std::optional<std::string>& text)
{
    return text ? const_cast<char*>(text->c_str()) : nullptr;
}

} // namespace

std::vector<uint8_t> ServerEventPayload(const ServerEvent& event, const Scenario& scenario)
{
    ConcordServerInfo info =
        event.info ? ServerInfoRecord(*event.info, scenario) : ConcordServerInfo{};
    ConcordRipInfo rip = event.rip ? RipRecord(*event.rip, event.ripIndex) : ConcordRipInfo{};
    ConcordServerEvent record{};
    record.code = event.code;
    // The optionals decide what is sent, not the code: an event with code 0 but no info still goes
    // out, with a null pointer here.
    record.info = event.info ? &info : nullptr;
    record.rip = event.rip ? &rip : nullptr;
    return MarshalRecord(&record, g_ConcordServerEvent_fmt, g_ConcordServerEvent_offsets);
}

std::vector<uint8_t> DeviceEventPayload(const DeviceEvent& event, const Scenario& scenario)
{
    // With two devices, indexes 0 and 1 pass, while -1 and 2 give an empty result.
    if (event.deviceIndex < 0 ||
        static_cast<std::size_t>(event.deviceIndex) >= scenario.devices.size())
        return {};
    ConcordDeviceInfo device = DeviceRecord(
        scenario.devices[static_cast<std::size_t>(event.deviceIndex)], event.deviceIndex);
    ConcordDeviceEvent record{};
    record.code = event.code;
    record.message = Text(event.message);
    record.device = &device;
    return MarshalRecord(&record, g_ConcordDeviceEvent_fmt, g_ConcordDeviceEvent_offsets);
}

std::vector<uint8_t> AttrEventPayload(const AttrEvent& event)
{
    ConcordAttrEvent record{};
    record.code = event.code;
    record.deviceIndex = event.deviceIndex;
    record.key = Text(event.key);
    record.value = Text(event.value);
    return MarshalRecord(&record, g_ConcordAttrEvent_fmt, g_ConcordAttrEvent_offsets);
}

std::vector<uint8_t> AccountingEventPayload(const AccountingEvent& event)
{
    // Kept in a named local because the record takes its pointer from Get() and is read only in
    // the last statement.
    WireAttributes attributes(event.attributes);
    ConcordAccountingEventData record{};
    record.type = event.type;
    record.recordNumber = event.recordNumber;
    // No attributes are sent as a null pointer.
    record.attributes = event.attributes.empty() ? nullptr : attributes.Get();
    return MarshalRecord(&record, g_ConcordAccountingEventData_fmt,
                         g_ConcordAccountingEventData_offsets);
}

} // namespace printsim
