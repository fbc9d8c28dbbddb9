#pragma once

#include "CStdString.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

// Kinds of change in the client data model. Types are compared for equality, never bit by bit:
// an event of kSubscriptionJobs does not match a subscription of kSubscriptionJobsActive.
enum enumSubscription : int32_t
{
    kSubscriptionNone = 0,
    kSubscriptionJobsActive = 1,
    kSubscriptionJobsPrinted = 2,
    kSubscriptionJobsLooseleaf = 4,
    kSubscriptionJobsArchived = 8,
    kSubscriptionJobs = 15,
    kSubscriptionLogJobs = 16,
    kSubscriptionLogErrors = 32,
    kSubscriptionLogDevice = 64,
    kSubscriptionLogServer = 128,
    kSubscriptionLog = 240,
    kSubscriptionStatus = 0x1F00,
    kSubscriptionDataSourceUpdated = 0x4000,
    kSubscriptionConnectionLost = 0x8000,
    kSubscriptionScan = 0x20000,
};

// An update event: which kind of change (type), in which data source (source ID), of which
// object (subject ID), an optional finer code (specific event type, -1 for none) and an ordered
// list of key/value updates. Events are values; a copy is deep.
class IEvent
{
public:
    // One key/value update; nested entries are copied with it.
    struct CUpdateEventData
    {
        enum Operation : uint8_t
        {
            kNone = 0,
            kAddKey = 1,
            kAddValue = 2,
            kUpdateKeyValue = 3,
            kUpdateKeyValueByIndex = 4,
        };

        CStdStr<wchar_t> m_strKey;
        CStdStr<wchar_t> m_strKeyContext;
        int16_t m_nKeyIndex = -1;  // -1: none
        CStdStr<wchar_t> m_strValue;
        CStdStr<wchar_t> m_strValueContext;
        int16_t m_nValueIndex = -1;  // -1: none
        Operation m_eOperation = kNone;
        std::vector<CUpdateEventData> m_vNested;
    };

    virtual ~IEvent() = default;

    virtual void Dump() const = 0;
    virtual bool IsType(enumSubscription type) const = 0;
    // Each appends exactly one entry at the end of the update data.
    virtual void AddKey(int16_t index, const CStdStr<wchar_t>& key,
                        const CStdStr<wchar_t>& context) = 0;
    virtual void AddValue(int16_t index, const CStdStr<wchar_t>& value,
                          const CStdStr<wchar_t>& context) = 0;
    virtual void UpdateKeyValue(int16_t keyIndex, const CStdStr<wchar_t>& value,
                                const CStdStr<wchar_t>& context) = 0;
    virtual void UpdateKeyValueByIndex(int16_t keyIndex, int16_t valueIndex) = 0;
    virtual CStdStr<wchar_t> GetSourceID() const = 0;
    virtual void SetSourceID(const CStdStr<wchar_t>& source) = 0;
    virtual CStdStr<wchar_t> GetSubjectID() const = 0;
    virtual void SetSubjectID(const CStdStr<wchar_t>& subject) = 0;
    virtual enumSubscription GetType() const = 0;
    virtual void SetType(enumSubscription type) = 0;
    virtual void SetSpecificEventType(int32_t code) = 0;
    virtual int32_t GetSpecificEventType() const = 0;

protected:
    IEvent() = default;
    IEvent(const IEvent&) = default;
    IEvent& operator=(const IEvent&) = default;

    enumSubscription m_eType = kSubscriptionNone;
    CStdStr<wchar_t> m_strSourceID;
    CStdStr<wchar_t> m_strSubjectID;
    int32_t m_nSpecificEventType = -1;
    std::vector<CUpdateEventData> m_vUpdateData;
};

} // namespace quarn_ap_internal_framework
