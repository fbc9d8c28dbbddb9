/*
 * Registers the operations on physical nets, Ethernet, token ring and logical nets, which share
 * one NetcfgState. A Set stores its record at once, and the next Get answers it without a Save in
 * between. The Saves only acknowledge a number or, for Ethernet and token ring, store it for the
 * Get to return beside the record.
 */
#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/RecordHandlers.h"

namespace printsim::netcfg {

namespace {

// Get of Ethernet or token ring: "%O%O", reply "%n%0n%0{" (the value saved, then the record).
template <typename Record>
ServiceRegistry::Handler GetInterfaceHandler(std::shared_ptr<NetcfgState> state,
                                             KeptMember<Record> member,
                                             int32_t NetcfgSettings::*value)
{
    return [state, member, value](loopback::ServerCall& call) {
        if (call.HasRequest()) // "%O%O" sends nothing
            return ProtocolError;
        // Held until after the reply, because Reply is given pointers into the shared state, which
        // a concurrent Set or Save could change.
        std::lock_guard<std::mutex> lock(state->mutex);
        const KeptRecords<Record>& kept = (*state).*member;
        // Selector 0 is where SetOnlyRecordHandler keeps its record. After SaveEthernet with 5 and
        // no SetEthernet, the answer is 0, 5 and a zero record.
        call.Reply("%n%0n%0{", 0, &((*state).*value), &kept.Get(0), kept.Format(),
                   kept.Offsets());
        return 0;
    };
}

} // namespace

void RegisterNetworks(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    const std::string prefix = "CONCORD_NETCFG_netcfg";
    registry.Serve(prefix + "GetPhysicalNet", GetRecordHandler(state, &NetcfgState::physicalNets));
    registry.Serve(prefix + "SetPhysicalNet", SetRecordHandler(state, &NetcfgState::physicalNets));
    registry.Serve(prefix + "SavePhysicalNet", AcceptNumberHandler());
    // The flags live in a map apart from the records, so enabling a net leaves what GetPhysicalNet
    // answers unchanged.
    registry.Serve(prefix + "EnablePhysicalNet",
                   EnableHandler(state, &NetcfgState::physicalNetsEnabled));
    registry.Serve(prefix + "PhysicalNetIsEnabled",
                   IsEnabledHandler(state, &NetcfgState::physicalNetsEnabled));
    registry.Serve(prefix + "GetEthernet",
                   GetInterfaceHandler(state, &NetcfgState::ethernet, &NetcfgState::ethernetValue));
    registry.Serve(prefix + "SetEthernet", SetOnlyRecordHandler(state, &NetcfgState::ethernet));
    // The values saved are what the Gets answer beside the records.
    registry.Serve(prefix + "SaveEthernet", SaveValueHandler(state, &NetcfgState::ethernetValue));
    registry.Serve(prefix + "GetTokenRing", GetInterfaceHandler(state, &NetcfgState::tokenRing,
                                                                &NetcfgState::tokenRingValue));
    registry.Serve(prefix + "SetTokenRing", SetOnlyRecordHandler(state, &NetcfgState::tokenRing));
    registry.Serve(prefix + "SaveTokenRing",
                   SaveValueHandler(state, &NetcfgState::tokenRingValue));
    registry.Serve(prefix + "GetLogicalNet", GetRecordHandler(state, &NetcfgState::logicalNets));
    // Only the form that carries a record changes anything; a selector alone gets the kept record
    // back.
    registry.Serve(prefix + "SetLogicalNet",
                   SetRecordInEitherFormHandler(state, &NetcfgState::logicalNets,
                                                ServerLogOf(registry)));
    registry.Serve(prefix + "SaveLogicalNet", AcceptNumberHandler());
    // Logical networks have no switch of their own here: every one is on.
    registry.Serve(prefix + "LogicalNetIsEnabled", AnswerYesHandler());
}

} // namespace printsim::netcfg
