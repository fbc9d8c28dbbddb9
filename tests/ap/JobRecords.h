#pragma once

#include "data/CDictionary.h"
#include "jobs/CJobInfo.h"
#include "gateway/SingletonHolderMod.h"

#include <c10_types.h>

#include <initializer_list>
#include <string>

// A job record of top-level attributes, their texts pooled in the process's dictionary.
inline quarn_ap_internal_framework::CJobInfo MakeJob(
    std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    using namespace quarn_ap_internal_framework;
    CDictionary& dictionary = *SingletonHolderMod<CDictionary>::GetInstance();
    CJobInfo job;
    for (const auto& [key, value] : attributes) {
        const std::string* pooledKey = nullptr;
        const std::string* pooledValue = nullptr;
        dictionary.AddWord(key, pooledKey);
        dictionary.AddWord(value, pooledValue);
        job.AddAttribute(CJobAttribute(nullptr, pooledKey, pooledValue));
    }
    return job;
}

// A job event of the server "srv" (or of a connection without a host name).
struct TestJobEvent
{
    TestJobEvent(int32_t type, const char* jobId, ConcordAttributes* attributes,
                 const char* host = "srv")
    {
        server.host = const_cast<char*>(host);
        event.type = type;
        event.jobId = const_cast<char*>(jobId);
        event.attributes = attributes;
        event.server = &server;
    }

    ConcordServerHandle server{};
    ConcordJobEvent event{};
};
