/* Types of cquarn_color, the client framework of the print server's colour services. */
#pragma once

#include <stdint.h>

/* Status of a colour call: 0 for success, a negative value for a failure. */
typedef int32_t e_color_status;

enum
{
    COLR_PARAMERR = -1,
    COLR_DIRERR = -2,
    COLR_MISCERR = -3,
    COLR_CALLERR = -4,
    COLR_NOMEMERR = -5,
    COLR_ACCESSERR = -6,
    COLR_OBJECTERR = -7,
    COLR_PASSWORDERR = -8,
    COLR_INVALID_CLASS = -9,
    COLR_INVALID_HANDLE = -10,
    COLR_INVALID_ID = -11,
    COLR_INVALID_PROFILE = -12,
    COLR_IN_USE = -13,
    COLR_JOB_NOT_FOUND = -14,
    COLR_SCAN_WAITING = -20,
    COLR_SCAN_IN_PROCESS = -21,
    COLR_ACAL_PROCESSING = -22,
    COLR_SAVING_ACAL_DATA = -23,
    COLR_CANT_CANCEL = -26,
    COLR_SCAN_CANCELLING = -27,
    COLR_SCAN_CANCELLED = -28,
    COLR_SCANERR = -29,
    COLR_PROFILE_UPDATED = -30,
    COLR_DEV_NOT_CONFIGURED = -31,
    COLR_INTERNAL_ERROR = -99,
    COLR_UNSUPPORTED = -100
};

/* CLDF_getNextValue's answer with a key's last value. */
enum
{
    CLDF_LAST_VALUE = 5
};
