/* The callbacks of the scan event subscriptions. Each receives the address of a record that
 * lives only during the call, its texts and arrays included. */
#pragma once

struct ConcordScanEvent;
struct ConcordScanEventEx;
struct ConcordScanAlert;

typedef void (*ScanEventCallback)(struct ConcordScanEvent* event);
typedef void (*ScanEventExCallback)(struct ConcordScanEventEx* event);
typedef void (*ScanAlertCallback)(struct ConcordScanAlert* alert);
