/*
 * Lists a model's property pages and saves or restores them as a count followed by one id per
 * page. Pages made from a store are handed to the owner, while the list keeps plain pointers.
 * First and Next pass over null entries. Save walks with the same cursor, so it must not be called
 * in the middle of another iteration.
 */
#include "PPDXProperties.h"

#include "MacStatus.h"
#include "PPDXControls.h"
#include "PPDXGroups.h"
#include "PPDXProperty.h"
#include "Settings.h"

namespace {

constexpr int32_t FirstPropertyId = kPropertyTag + 1;

} // namespace

PPDXProperties::PPDXProperties(Settings& store, OwnedElements& owner)
{
    int64_t count = 0;
    GetSettingsNumber(store, kPropertyTag, kPropertyCount, count);
    // The stored count is not relied on alone: the loop also ends at the store's own item count,
    // which bounds a damaged value.
    for (int64_t index = 0; index < count && index < store.Count(); ++index) {
        auto page =
            std::make_unique<PPDXProperty>(store, FirstPropertyId + static_cast<int32_t>(index));
        // The pointer is listed before the move, which leaves page null.
        Add(page.get());
        owner.push_back(std::move(page));
    }
}

void PPDXProperties::Add(PPDXProperty* page)
{
    m_pages.push_back(page);
}

PPDXProperty* PPDXProperties::First()
{
    m_cursor = 0;
    return NextPresent();
}

PPDXProperty* PPDXProperties::Next()
{
    if (m_cursor < m_pages.size())
        ++m_cursor;
    return NextPresent();
}

PPDXProperty* PPDXProperties::NextPresent()
{
    while (m_cursor < m_pages.size() && m_pages[m_cursor] == nullptr)
        ++m_cursor;
    return m_cursor < m_pages.size() ? m_pages[m_cursor] : nullptr;
}

PPDXProperty* PPDXProperties::Find(const char* keyword, bool exact) const
{
    for (PPDXProperty* page : m_pages) {
        if (page != nullptr && KeywordMatches(*page, keyword, exact))
            return page;
    }
    return nullptr;
}

int32_t PPDXProperties::Save(Settings& store)
{
    // A thousandth page would take the ids of the groups' items.
    if (m_pages.size() >= static_cast<std::size_t>(kGroupTag - kPropertyTag))
        return MacStatus::ParamErr;
    int32_t status = AddSettingsNumber<int64_t>(store, kPropertyTag, kPropertyCount,
                                                static_cast<int64_t>(m_pages.size()));
    int32_t id = FirstPropertyId;
    // Ids run on from 3001, so three pages take 3001 to 3003. The second shares id 3002 with the
    // count item but uses other tags. The first failing page ends the loop and its status is
    // returned.
    for (PPDXProperty* page = First(); page != nullptr && status == MacStatus::NoErr; page = Next())
        status = page->Save(store, id++);
    return status;
}
