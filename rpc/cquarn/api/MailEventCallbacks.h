/* The callbacks of the mail event subscriptions: the address of an event that lives only during
 * the call, and for the Ex form the subscriber's user data. */
#pragma once

struct ConcordMailEvent;

typedef void (*MailEventCallback)(struct ConcordMailEvent* event);
typedef void (*MailEventCallbackEx)(struct ConcordMailEvent* event, void* userData);
