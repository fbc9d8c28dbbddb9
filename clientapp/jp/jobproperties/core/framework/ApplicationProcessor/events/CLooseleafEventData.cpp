/*
 * Builds a one-entry attribute list from separate C allocations, all or nothing. The member is set
 * only after every allocation has succeeded, so it is either null or complete. Free serves both
 * the failed construction and the destructor.
 */
#include "events/CLooseleafEventData.h"

#include <cstdlib>

namespace quarn_ap_internal_framework {

namespace {

// Arrays rather than literals, because the list takes char pointers to writable text. They are
// static, so Free must not release them.
char StatusName[] = "status";
char LooseleafMaster[] = "looseleaf master";
constexpr uint8_t StatusType = 1;

void Free(ConcordAttributes* list)
{
    if (list == nullptr)
        return;
    // std::free accepts null, so a partly built list can be passed in too.
    std::free(list->names);
    std::free(list->values);
    std::free(list->flags);
    std::free(list->subAttributes);
    std::free(list);
}

} // namespace

CLooseleafEventData::CLooseleafEventData()
{
    // Zeroed memory keeps the array pointers null until they are set, and the entry's
    // sub-attribute slot stays null.
    auto* list = static_cast<ConcordAttributes*>(std::calloc(1, sizeof(ConcordAttributes)));
    if (list == nullptr)
        return;
    list->names = static_cast<char**>(std::calloc(1, sizeof(char*)));
    list->values = static_cast<char**>(std::calloc(1, sizeof(char*)));
    list->flags = static_cast<uint8_t*>(std::calloc(1, sizeof(uint8_t)));
    list->subAttributes =
        static_cast<ConcordAttributes**>(std::calloc(1, sizeof(ConcordAttributes*)));
    if (list->names == nullptr || list->values == nullptr || list->flags == nullptr ||
        list->subAttributes == nullptr) {
        Free(list);
        return;
    }
    list->names[0] = StatusName;
    list->values[0] = LooseleafMaster;
    list->flags[0] = StatusType;
    list->count = 1;
    m_pAttributes = list;
}

CLooseleafEventData::~CLooseleafEventData()
{
    Free(m_pAttributes);
}

} // namespace quarn_ap_internal_framework
