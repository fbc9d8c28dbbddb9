#pragma once
// The families of services the simulated server offers, one registration function for each
// client library's services (in its own folder). A new family adds its function here and to
// AllFamilies; PrintSim registers them all.

namespace printsim {

class ServiceRegistry;

// c10: authentication, devices, file transfer, attributes, job manager, features (c10/).
void RegisterC10Family(ServiceRegistry& registry);
// cquarn's network configuration (netcfg/).
void RegisterNetcfgFamily(ServiceRegistry& registry);
// cquarn's manager interface: stored passwords, the older download session, job data
// (quarnm/). After c10's family, whose newer download session it shares a name with.
void RegisterQuarnmFamily(ServiceRegistry& registry);
// cktsetup's KT setup (ktsetup/).
void RegisterKtSetupFamily(ServiceRegistry& registry);
// cctp's CTP (ctp/).
void RegisterCtpFamily(ServiceRegistry& registry);
// cscan's scan service: sessions, jobs, data, control, mailboxes (scan/).
void RegisterScanFamily(ServiceRegistry& registry);
// cquarn's mail service and colour pool (mail/).
void RegisterMailFamily(ServiceRegistry& registry);
// cquarn's tab-template service (tab/).
void RegisterTabFamily(ServiceRegistry& registry);
// cquarn's copier integration, Tessel (tessel/).
void RegisterTesselFamily(ServiceRegistry& registry);
// ccorp's directory (corp/).
void RegisterCorpFamily(ServiceRegistry& registry);
// caddress's (and cquarn's) address books (address/).
void RegisterAddressFamily(ServiceRegistry& registry);

// cquarn's nesting, job-template, PostScript-setup and tiling services (layout/).
void RegisterLayoutFamily(ServiceRegistry& registry);
// cipsec's IPsec settings (ipsec/).
void RegisterIpsecFamily(ServiceRegistry& registry);
// cextra's display and attribute trees (extra/).
void RegisterExtraFamily(ServiceRegistry& registry);
// cclick's meter counters (click/).
void RegisterClickFamily(ServiceRegistry& registry);

// csftp's (and cquarn's) send-to-server service (sftp/).
void RegisterSftpFamily(ServiceRegistry& registry);
// cglobobj's (and cquarn's) global objects (globobj/).
void RegisterGlobObjFamily(ServiceRegistry& registry);

// cpreview's job previews (preview/).
void RegisterPreviewFamily(ServiceRegistry& registry);
// cquarn's remote file-system callbacks (filesys/).
void RegisterFileSysFamily(ServiceRegistry& registry);
// cpcat's paper catalog (pcat/).
void RegisterPcatFamily(ServiceRegistry& registry);
// cquarn_color's colour defaults, colour sessions and profiles (color/).
void RegisterColorFamily(ServiceRegistry& registry);

using FamilyRegistration = void (*)(ServiceRegistry& registry);

inline constexpr FamilyRegistration AllFamilies[] = {
    RegisterC10Family,
    RegisterNetcfgFamily,
    RegisterQuarnmFamily,
    RegisterKtSetupFamily,
    RegisterCtpFamily,
    RegisterScanFamily,
    RegisterMailFamily,
    RegisterTabFamily,
    RegisterTesselFamily,
    RegisterCorpFamily,
    RegisterAddressFamily,
    RegisterLayoutFamily,
    RegisterSftpFamily,
    RegisterGlobObjFamily,
    RegisterIpsecFamily,
    RegisterExtraFamily,
    RegisterClickFamily,
    RegisterPreviewFamily,
    RegisterFileSysFamily,
    RegisterPcatFamily,
    RegisterColorFamily,
};

} // namespace printsim
