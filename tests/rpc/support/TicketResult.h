#pragma once
// The result of a call started on a caller's ticket: waits for the call, reads its result and
// destroys the ticket.

#include "cbasic.h"

#include <cstdint>

inline int32_t ResultOf(ConcordNBTicket& ticket)
{
    int32_t result = 0;
    NB_block(&ticket);
    NB_checkTicket(&ticket, nullptr, nullptr, &result);
    NB_destroy(&ticket);
    return result;
}
