#include "KeyForest.h"

#include "KVCache.h"

const std::vector<int64_t>* KeyForest::GetItems(int64_t key) const
{
    const auto at = m_options.find(key);
    return at == m_options.end() ? nullptr : &at->second;
}

void KeyForest::GetKeys(KVCache& keys) const
{
    keys.clear();
    for (const auto& [key, options] : m_options) {
        for (int64_t option : options)
            keys.add({key, option});
    }
}
