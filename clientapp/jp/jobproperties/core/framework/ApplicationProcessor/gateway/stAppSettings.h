#pragma once

#include "CStdString.h"

#include <cstdint>
#include <string>

// Feature flags of stAppSettings::m_nFlags: which parts of the connect transaction run and which
// server events are registered. Only these bits mean something; the default 1 sets bit 0, which
// nothing tests.
constexpr uint64_t kAppFlagDeviceData = 0x2;
constexpr uint64_t kAppFlagRipInfo = 0x4;
constexpr uint64_t kAppFlagMixedMedia = 0x8;
constexpr uint64_t kAppFlagMediaTypes = 0x10;
constexpr uint64_t kAppFlagColumns = 0x20;
constexpr uint64_t kAppFlagJobSession = 0x40;
constexpr uint64_t kAppFlagJobLogData = 0x80;
constexpr uint64_t kAppFlagFeatures = 0x100;
constexpr uint64_t kAppFlagInstalledOptions = 0x200;
constexpr uint64_t kAppFlagJobEvents = 0x400;
constexpr uint64_t kAppFlagDeviceEvents = 0x800;
constexpr uint64_t kAppFlagServerEvents = 0x1000;
constexpr uint64_t kAppFlagJobStatus = 0x2000;
constexpr uint64_t kAppFlagJobLog = 0x4000;
constexpr uint64_t kAppFlagAttrEvents = 0x8000;
constexpr uint64_t kAppFlagScan = 0x10000;
constexpr uint64_t kAppFlagUpdateEvents = 0x20000;
constexpr uint64_t kAppFlagJobProperties = 0x10000000;

// The settings the host hands to the application processor at start.
struct stAppSettings
{
    stAppSettings();

    uint64_t m_nFlags;                     // kAppFlag... bits
    double m_dUpdateInterval;              // seconds
    CStdStr<wchar_t> m_strTmpPath;         // the module's temporary path, absolute
    CStdStr<wchar_t> m_strLocale;
    CStdStr<wchar_t> m_strEncoding;        // application encoding, a name of the encoding set
    CStdStr<wchar_t> m_strServerEncoding;
    int32_t m_nTimeout;                    // seconds
    // The password colour sessions open with; "GUEST" unless the host sets another. Never
    // logged or shown.
    std::string m_strColorPassword;
};
