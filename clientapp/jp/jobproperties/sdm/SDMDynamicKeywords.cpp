/*
 * Applies server-reported keywords and defaults to a device's data, either merging them into what
 * is there or replacing it.
 */
#include "SDMDynamicKeywords.h"

#include <algorithm>

void MergeDynamicDefaults(SDMDeviceData& device, const DynamicKeywordDefaults& defaults)
{
    std::vector<KeyValue>& serverDefaults = device.m_serverDefaults;
    for (const auto& [keyword, value] : defaults) {
        // A linear search, because the server defaults are a vector whose order must survive the
        // merge.
        auto found = std::find_if(
            serverDefaults.begin(), serverDefaults.end(),
            [&wanted = keyword](const KeyValue& entry) { return entry.key == wanted; });
        if (found != serverDefaults.end())
            found->value = value;
        else
            serverDefaults.emplace_back(keyword, value);
    }
}

void MergeTintwellKeywords(SDMDeviceData& device, const DynamicKeywordOptions& keywords)
{
    for (const auto& [keyword, options] : keywords)
        device.m_dynamicKeywords[keyword] = options;
}

void ReplaceDynamicKeywords(SDMDeviceData& device, const DynamicKeywordOptions& keywords)
{
    // Clearing first drops keywords the server no longer reports, which MergeTintwellKeywords
    // would keep.
    device.m_dynamicKeywords.clear();
    for (const auto& [keyword, options] : keywords) {
        if (!options.empty())
            device.m_dynamicKeywords.emplace(keyword, options);
    }
}
