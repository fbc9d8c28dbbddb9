/* The callback of the colour-pool event subscription: the address of an event that lives only
 * during the call, and the subscriber's user data. */
#pragma once

struct ConcordCpoolEvent;

typedef void (*CpoolEventCallback)(struct ConcordCpoolEvent* event, void* userData);
