/*
 * Deep-copies an attribute list by marshalling it into a buffer and scanning that buffer back into
 * new memory; m_allocations holds the memory of the copy, and m_list points to the list in it.
 */
#include "printsim/KeptAttributeList.h"

#include <utility>

namespace printsim {

namespace {

constexpr int32_t Level = 16;

} // namespace

KeptAttributeList::~KeptAttributeList()
{
    trpc_client_trpc_sscanf_free_allocs(m_allocations);
}

int32_t KeptAttributeList::Keep(const ConcordAttributes* list)
{
    char* buffer = nullptr;
    const int32_t length =
        trpc_client_trpc_sprintf(Level, 0, nullptr, &buffer, "%0*{", list, g_ConcordAttributes_fmt,
                                 g_ConcordAttributes_offsets);
    if (length < 0)
        return length;
    ConcordAttributes* copy = nullptr;
    void* allocations = nullptr;
    const int32_t status = trpc_client_trpc_sscanf_with_alloc_tail(
        &allocations, Level, 0, nullptr, buffer, "%08*{", &copy, g_ConcordAttributes_fmt,
        g_ConcordAttributes_offsets);
    concord_core_free(buffer);
    if (status != 0) {
        trpc_client_trpc_sscanf_free_allocs(allocations);
        return status;
    }
    // The old list is given up only here, after both steps have succeeded; the swap leaves its
    // memory in allocations, which the last call frees.
    std::swap(m_allocations, allocations);
    m_list = copy;
    trpc_client_trpc_sscanf_free_allocs(allocations);
    return 0;
}

} // namespace printsim
