/* Exported surface of cctp, the client of the print server's CTP interface: spot colours, the
 * plate viewer, the dynamic options of copier keys and re-exposure (cctp_stubs.h, generated from
 * ctp.ops), with the names and descriptions of enumDevSetting.
 *
 * Operations return ConcordResult values; the version operations return nothing. What an
 * operation hands out comes from the runtime's allocator and belongs to the caller: a
 * SpotColorInfoStruct goes back whole through CTP_freeSpotInfo; the viewer data path, each
 * CtpDynamicOptionStruct (its two strings first) and the option array through concord_free (the
 * runtime's concord_core_free). A session lives from CTP_openSession, which sends the handle's
 * own user name and password, to CTP_closeSession; the caller owns the session record. */
#pragma once

#include "cctp_stubs.h"
