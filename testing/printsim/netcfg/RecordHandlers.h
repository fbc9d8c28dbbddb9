#pragma once
// Handlers of the shapes most network-configuration operations share. Each reads the request
// with the operation's request format, so a request of other items or types is refused with
// ProtocolError, and replies in the operation's reply format. A Set keeps a copy of the record
// it received; a Get answers the kept record, or a zero one.

#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/NetcfgState.h"

#include <functional>
#include <memory>
#include <string>

namespace printsim::netcfg {

template <typename Record> using KeptMember = KeptRecords<Record> NetcfgSettings::*;

// Get by selector: "%O%n", reply "%n%0{".
template <typename Record>
ServiceRegistry::Handler GetRecordHandler(std::shared_ptr<NetcfgState> state,
                                          KeptMember<Record> member)
{
    return [state, member](loopback::ServerCall& call) {
        int32_t selector = 0;
        if (call.Read("%O%n", nullptr, nullptr, &selector) != 0)
            return ProtocolError;
        std::lock_guard<std::mutex> lock(state->mutex);
        const KeptRecords<Record>& kept = (*state).*member;
        call.Reply("%n%0{", 0, &kept.Get(selector), kept.Format(), kept.Offsets());
        return 0;
    };
}

// Get of the one record of its kind: "%O", reply "%n%0{".
template <typename Record>
ServiceRegistry::Handler GetOnlyRecordHandler(std::shared_ptr<NetcfgState> state,
                                              KeptMember<Record> member)
{
    return [state, member](loopback::ServerCall& call) {
        if (call.HasRequest()) // "%O" sends nothing
            return ProtocolError;
        std::lock_guard<std::mutex> lock(state->mutex);
        const KeptRecords<Record>& kept = (*state).*member;
        call.Reply("%n%0{", 0, &kept.Get(0), kept.Format(), kept.Offsets());
        return 0;
    };
}

template <typename Record>
int32_t KeepSent(NetcfgState& state, KeptMember<Record> member, int32_t selector,
                 const Record* record)
{
    if (record == nullptr)
        return BadArgument;
    std::lock_guard<std::mutex> lock(state.mutex);
    return (state.*member).Keep(selector, *record) == 0 ? 0 : ProtocolError;
}

// Set by selector: "%0*{%n", reply "%n".
template <typename Record>
ServiceRegistry::Handler SetRecordHandler(std::shared_ptr<NetcfgState> state,
                                          KeptMember<Record> member)
{
    return [state, member](loopback::ServerCall& call) {
        const KeptRecords<Record>& kept = (*state).*member;
        Record* record = nullptr;
        int32_t selector = 0;
        if (call.Read("%08*{%n", &record, kept.Format(), kept.Offsets(), &selector) != 0)
            return ProtocolError;
        call.Reply("%n", KeepSent(*state, member, selector, record));
        return 0;
    };
}

// Writes a line of the server's log: which wire form a client used.
using FormLog = std::function<void(const std::string& line)>;
// Lines into the log of the registry's server state.
FormLog ServerLogOf(ServiceRegistry& registry);

// Set by selector in either form: ours sends the record and the selector ("%0*{%n") and reads
// the result; the server's own sends the selector alone ("%O%n") and reads the result and the
// kept record ("%n%0{"), so it changes nothing.
template <typename Record>
ServiceRegistry::Handler SetRecordInEitherFormHandler(std::shared_ptr<NetcfgState> state,
                                                      KeptMember<Record> member, FormLog log)
{
    return [state, member, log](loopback::ServerCall& call) {
        const KeptRecords<Record>& kept = (*state).*member;
        Record* record = nullptr;
        int32_t selector = 0;
        if (call.Read("%08*{%n", &record, kept.Format(), kept.Offsets(), &selector) == 0) {
            log(call.Name() + " " + std::to_string(selector) + ": our form, the record sent");
            call.Reply("%n", KeepSent(*state, member, selector, record));
            return 0;
        }
        if (call.Read("%O%n", nullptr, nullptr, &selector) != 0)
            return ProtocolError;
        log(call.Name() + " " + std::to_string(selector) + ": the server's form, the selector alone");
        std::lock_guard<std::mutex> lock(state->mutex);
        call.Reply("%n%0{", 0, &kept.Get(selector), kept.Format(), kept.Offsets());
        return 0;
    };
}

// Get of the one record of its kind in either form: ours sends nothing ("%O") and reads the
// result and the kept record ("%n%0{"); the server's own sends the caller's record ("%0*{") and
// reads the result alone ("%n").
template <typename Record>
ServiceRegistry::Handler GetOnlyRecordInEitherFormHandler(std::shared_ptr<NetcfgState> state,
                                                          KeptMember<Record> member, FormLog log)
{
    return [state, member, log](loopback::ServerCall& call) {
        const KeptRecords<Record>& kept = (*state).*member;
        if (!call.HasRequest()) {
            log(call.Name() + ": our form, the record answered");
            std::lock_guard<std::mutex> lock(state->mutex);
            call.Reply("%n%0{", 0, &kept.Get(0), kept.Format(), kept.Offsets());
            return 0;
        }
        Record* record = nullptr;
        if (call.Read("%08*{", &record, kept.Format(), kept.Offsets()) != 0)
            return ProtocolError;
        log(call.Name() + ": the server's form, a record sent");
        call.Reply("%n", record != nullptr ? 0 : BadArgument);
        return 0;
    };
}

// Set of the one record of its kind: "%0*{", reply "%n".
template <typename Record>
ServiceRegistry::Handler SetOnlyRecordHandler(std::shared_ptr<NetcfgState> state,
                                              KeptMember<Record> member)
{
    return [state, member](loopback::ServerCall& call) {
        const KeptRecords<Record>& kept = (*state).*member;
        Record* record = nullptr;
        if (call.Read("%08*{", &record, kept.Format(), kept.Offsets()) != 0)
            return ProtocolError;
        call.Reply("%n", KeepSent(*state, member, 0, record));
        return 0;
    };
}

// A record that is the field `part` of the one record of its kind, read and stored alone:
// "%O", reply "%n%0{"; and "%0*{", reply "%n". A store keeps the whole record again with the
// part replaced, so a part that holds strings is copied like any kept record.
template <typename Record, typename Part>
ServiceRegistry::Handler GetPartHandler(std::shared_ptr<NetcfgState> state,
                                        KeptMember<Record> member, Part Record::*part,
                                        const char* format, const ConcordOffset* offsets)
{
    return [state, member, part, format, offsets](loopback::ServerCall& call) {
        if (call.HasRequest()) // "%O" sends nothing
            return ProtocolError;
        std::lock_guard<std::mutex> lock(state->mutex);
        call.Reply("%n%0{", 0, &(((*state).*member).Get(0).*part), format, offsets);
        return 0;
    };
}

template <typename Record, typename Part>
ServiceRegistry::Handler SetPartHandler(std::shared_ptr<NetcfgState> state,
                                        KeptMember<Record> member, Part Record::*part,
                                        const char* format, const ConcordOffset* offsets)
{
    return [state, member, part, format, offsets](loopback::ServerCall& call) {
        Part* sent = nullptr;
        if (call.Read("%08*{", &sent, format, offsets) != 0)
            return ProtocolError;
        if (sent == nullptr) {
            call.Reply("%n", BadArgument);
            return 0;
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        KeptRecords<Record>& kept = (*state).*member;
        auto record = std::make_unique<Record>(kept.Get(0)); // may be large for a stack
        (*record).*part = *sent;
        call.Reply("%n", kept.Keep(0, *record) == 0 ? 0 : ProtocolError);
        return 0;
    };
}

// A value the server keeps: its store "%n", reply "%n"; and its read "%O", reply "%n%0n".
using ValueMember = int32_t NetcfgSettings::*;
ServiceRegistry::Handler SaveValueHandler(std::shared_ptr<NetcfgState> state, ValueMember value);
ServiceRegistry::Handler GetValueHandler(std::shared_ptr<NetcfgState> state, ValueMember value);

// An operation of one int32 that the server takes note of and nothing more (the Saves of a
// selected record): "%n", reply "%n".
ServiceRegistry::Handler AcceptNumberHandler();

// A question about one selector that the server answers yes for every one: "%O%n", reply
// "%n%0b".
ServiceRegistry::Handler AnswerYesHandler();

// Enable by selector: "%b%n", reply "%n"; and the matching question: "%O%n", reply "%n%0b".
using FlagMember = std::map<int32_t, uint8_t> NetcfgSettings::*;
ServiceRegistry::Handler EnableHandler(std::shared_ptr<NetcfgState> state, FlagMember member);
ServiceRegistry::Handler IsEnabledHandler(std::shared_ptr<NetcfgState> state, FlagMember member);

} // namespace printsim::netcfg
