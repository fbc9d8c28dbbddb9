/*
 * Fills the C event structures and the connect payload that the data-model tests feed to a record.
 * TestRip, TestDeviceEvent and TestSummary hold an event together with the records it points at;
 * the constructor links them, and a test passes the address of `event`. Those pointers lead into
 * the object itself, so a copy would still refer to the original: use the object in place and keep
 * it alive for the call. FillConnectPayload instead writes into a payload the caller owns.
 */
#pragma once
// Server records of the tests' own for the data model: what the RPC libraries deliver, built from
// texts that outlive them.

#include "comm/CDataTransConnect.h"

#include <c10.h>
#include <cquarn.h>

#include <vector>

namespace quarn_ap_internal_framework {

struct TestRip
{
    // Both texts are kept as bare pointers; a null `name` is passed on as null and gives an event
    // whose RIP has no name.
    TestRip(int32_t code, const char* name, int32_t kind, const char* status)
    {
        rip.index = 4;
        rip.kind = kind;
        rip.name = const_cast<char*>(name);
        rip.state = 9;
        rip.status = const_cast<char*>(status);
        event.code = code;
        event.rip = &rip;
    }

    ConcordRipInfo rip{};
    ConcordServerEvent event{};
};

struct TestDeviceEvent
{
    TestDeviceEvent(int32_t code, const char* deviceName, const char* message)
    {
        device.name = const_cast<char*>(deviceName);
        event.code = code;
        event.message = const_cast<char*>(message);
        event.device = &device;
    }

    ConcordDeviceInfo device{};
    ConcordDeviceEvent event{};
};

// A job-summary event with one spooling job and `ripping` ripping jobs, the first of which
// carries a three-byte thumbnail.
struct TestSummary
{
    explicit TestSummary(int32_t ripping)
    {
        spooling[0] = {const_cast<char*>("s1"), const_cast<char*>("spool"), nullptr};
        // Only the first job is r1: with three ripping jobs the ids are r1, r2, r2 and the indexes
        // 0, 1, 2.
        for (int32_t i = 0; i < ripping; ++i) {
            ConcordJobRipping entry{};
            entry.jobId = const_cast<char*>(i == 0 ? "r1" : "r2");
            entry.ripIndex = i;
            rips.push_back(entry);
        }
        if (ripping > 0) {
            rips[0].thumbnail = thumbnail;
            rips[0].thumbnailLength = sizeof thumbnail;
        }
        printing[0].jobId = const_cast<char*>("p1");
        printing[0].devicePrettyName = const_cast<char*>("Engine");
        printing[0].numCopies = 3;
        waiting[0] = {7, const_cast<char*>("w1"), const_cast<char*>("wait"), nullptr};
        event.spooling = spooling;
        event.spoolingCount = 1;
        // Taken after the last push_back, because a growing vector may move its elements and leave
        // an earlier pointer dangling.
        event.ripping = rips.data();
        event.rippingCount = ripping;
        event.printing = printing;
        event.printingCount = 1;
        event.waiting = waiting;
        event.waitingCount = 1;
    }

    uint8_t thumbnail[3] = {0xFF, 0xD8, 0x01};
    ConcordJobSpooling spooling[1]{};
    std::vector<ConcordJobRipping> rips;
    ConcordJobPrinting printing[1]{};
    ConcordJobWaiting waiting[1]{};
    ConcordJobSummaryEvent event{};
};

inline stDevInfo MakeDevice(const char* name, std::initializer_list<const char*> fonts = {})
{
    stDevInfo device;
    device.m_sName = name;
    for (const char* font : fonts) {
        stFontInfo info;
        info.m_sName = font;
        device.m_vFonts.push_back(info);
    }
    return device;
}

// A connect's payload of the server "Calder" with two devices, a RIP, a feature, an installed
// option, an installable-option map, a drive and the credentials given.
inline void FillConnectPayload(CDataTransConnect& payload, const wchar_t* user = L"operator",
                               const wchar_t* password = L"secret")
{
    payload.m_pServerInfo->m_sTexts = {"Calder", "2.6", "C-1", "SN1", "Room 3"};
    // Word 3 is the device count, here 2. Words 4-5 and 6-7 are 64-bit numbers, low word first, so
    // the uptime is 1 * 2^32 + 100 = 4294967396.
    payload.m_pServerInfo->m_nWords = {2, 6, 1, 2, 7, 0, 100, 1};
    // The second number is the kind, so a record built from this shows RIP-A/1/idle.
    payload.m_vRips.push_back({0, 1, 0, "RIP-A", "idle"});
    // Devices, like the other push_back lists here, are appended, so a second call on the same
    // payload would double them.
    payload.m_vDevices.push_back(MakeDevice("Engine-1", {"Courier"}));
    payload.m_vDevices.push_back(MakeDevice("Engine-2"));
    payload.m_mapFeatures[L"pdf support"] = L"yes";
    payload.m_vOptions.push_back({"Finisher", "Installed"});
    payload.m_vInstallableOptions.push_back({{"Tray3", "True"}});
    payload.m_vDrives.push_back(std::make_unique<CCalderDriveInfo>());
    payload.m_vDrives.back()->m_strName = L"C:";
    payload.m_vDrives.back()->m_nKind = 3;
    payload.m_vOutputCounters = {{"???"}, {"???"}};
    payload.SetUserPswd(user, password);
}

} // namespace quarn_ap_internal_framework
