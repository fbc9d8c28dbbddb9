/* The callbacks of the KT setup event subscriptions: the address of a record that lives only
 * during the call, and for the extended one the subscriber's user data. */
#pragma once

struct KTSetupEvent;

typedef void (*KTSetupEventCallback)(struct KTSetupEvent* event);
typedef void (*KTSetupEventCallbackEx)(struct KTSetupEvent* event, void* userData);
