/*
 * Registers the reads and stores of source routing, NetBIOS, SMB, port 9100, LPD, the DNS resolver
 * and the language. Each pair works on one member of the shared NetcfgState, so a store shows in
 * the next read with no further step. The records are kept under selector 0 and read as zero until
 * stored.
 */
#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/RecordHandlers.h"

namespace printsim::netcfg {

void RegisterPrintServices(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    const std::string prefix = "CONCORD_NETCFG_netcfg";
    registry.Serve(prefix + "GetSourceRoute",
                   GetOnlyRecordHandler(state, &NetcfgState::sourceRoute));
    registry.Serve(prefix + "SaveSourceRoute",
                   SetOnlyRecordHandler(state, &NetcfgState::sourceRoute));
    registry.Serve(prefix + "GetNB", GetOnlyRecordHandler(state, &NetcfgState::netbios));
    // Replaces the whole record, `dynamic` included, so it overwrites what an earlier SetNBDyn
    // stored.
    registry.Serve(prefix + "SaveNB", SetOnlyRecordHandler(state, &NetcfgState::netbios));
    // The dynamic settings are the settings' field `dynamic`: what either store sends, both
    // reads answer.
    registry.Serve(prefix + "GetNBDyn",
                   GetPartHandler(state, &NetcfgState::netbios, &CONCORD_NETCFG_NB_CFG::dynamic,
                                  g_CONCORD_NETCFG_NB_CFG_DYN_fmt,
                                  g_CONCORD_NETCFG_NB_CFG_DYN_offsets));
    // Only `dynamic` changes; the other fields stay as last saved, or zero if nothing was. The
    // format and offsets must describe the type of that field, not the whole record, since the
    // request carries the part alone.
    registry.Serve(prefix + "SetNBDyn",
                   SetPartHandler(state, &NetcfgState::netbios, &CONCORD_NETCFG_NB_CFG::dynamic,
                                  g_CONCORD_NETCFG_NB_CFG_DYN_fmt,
                                  g_CONCORD_NETCFG_NB_CFG_DYN_offsets));
    registry.Serve(prefix + "GetSMB", GetOnlyRecordHandler(state, &NetcfgState::smb));
    registry.Serve(prefix + "SaveSMB", SetOnlyRecordHandler(state, &NetcfgState::smb));
    registry.Serve(prefix + "GetPort9100", GetOnlyRecordHandler(state, &NetcfgState::port9100));
    registry.Serve(prefix + "SavePort9100", SetOnlyRecordHandler(state, &NetcfgState::port9100));
    registry.Serve(prefix + "GetLPD", GetOnlyRecordHandler(state, &NetcfgState::lpd));
    registry.Serve(prefix + "SaveLPD", SetOnlyRecordHandler(state, &NetcfgState::lpd));
    registry.Serve(prefix + "GetDNSResolverCfg",
                   GetOnlyRecordHandler(state, &NetcfgState::dnsResolver));
    registry.Serve(prefix + "SaveDNSResolverCfg",
                   SetOnlyRecordHandler(state, &NetcfgState::dnsResolver));
    registry.Serve(prefix + "GetLanguage", GetValueHandler(state, &NetcfgState::language));
    // Any int32 is kept as sent, with no range check; GetLanguage answers 0 before the first
    // store.
    registry.Serve(prefix + "SaveLanguage", SaveValueHandler(state, &NetcfgState::language));
}

} // namespace printsim::netcfg
