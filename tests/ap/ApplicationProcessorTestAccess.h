#pragma once

#include "CApplicationProcessor.h"

#include <vector>

namespace quarn_ap_internal_framework {

// What the tests set and read of a gateway that start-up would otherwise fill.
struct CApplicationProcessorTestAccess
{
    static void SetTmpPath(CApplicationProcessor& processor, const std::wstring& path)
    {
        processor.StoreTmpPath(path);
    }
    static std::size_t ErrorCount(const CApplicationProcessor& processor)
    {
        return processor.m_mapErrors.size();
    }
    // The publishers' types in their order.
    static std::vector<enumSubscription> PublisherTypes(CApplicationProcessor& processor)
    {
        std::lock_guard<std::recursive_mutex> lock(processor.m_mutexSubscribers);
        std::vector<enumSubscription> types;
        for (const auto& publisher : processor.m_vecPublishers)
            types.push_back(publisher->GetSubscriptionType());
        return types;
    }
};

} // namespace quarn_ap_internal_framework
