#include "KeyForest.h"

#include "KVCache.h"

namespace {

// Popups of real files offer a few options to a dozen: room for the first few at once saves
// the smallest steps of growth.
constexpr std::size_t InitialOptions = 8;

} // namespace

void KeyForest::insert(int64_t key, int64_t option)
{
    const auto [at, isNew] = m_options.try_emplace(key);
    if (isNew)
        at->second.reserve(InitialOptions);
    at->second.push_back(option);
}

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
