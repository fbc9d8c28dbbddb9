#pragma once
// Records of one kind that the server keeps, by selector (a net, a protocol, a library; 0 for
// the kinds that have one record). Each is the server's own copy, strings included, taken
// through the record's format; a selector nothing was kept for reads as a zero record with
// null strings. Not locked: its owner's lock guards it.

#include <ccore/ccore.h>

#include <cstdint>
#include <map>
#include <utility>

namespace printsim::netcfg {

template <typename Record>
class KeptRecords
{
public:
    KeptRecords(const char* format, const ConcordOffset* offsets)
        : m_format(format), m_offsets(offsets)
    {}

    const char* Format() const { return m_format; }
    const ConcordOffset* Offsets() const { return m_offsets; }

    const Record& Get(int32_t selector) const
    {
        const auto kept = m_kept.find(selector);
        return kept == m_kept.end() ? m_zero : kept->second.value;
    }

    // The kept record, created zero when there was none; its fields that hold no pointer may
    // be changed in place.
    Record& Edit(int32_t selector) { return m_kept[selector].value; }

    // The selector reads as a zero record again.
    void Forget(int32_t selector) { m_kept.erase(selector); }

    // Replaces the selector's record with a copy of `record`; 0, or the marshaller's code with
    // the old record kept.
    int32_t Keep(int32_t selector, const Record& record)
    {
        char* buffer = nullptr;
        const int32_t length = trpc_client_trpc_sprintf(Level, 0, nullptr, &buffer, "%{", &record,
                                                        m_format, m_offsets);
        if (length < 0)
            return length;
        Copy copy;
        const int32_t status = trpc_client_trpc_sscanf_with_alloc_tail(
            &copy.allocations, Level, 0, nullptr, buffer, "%{", &copy.value, m_format, m_offsets);
        concord_core_free(buffer);
        if (status == 0)
            m_kept[selector].Swap(copy);
        return status;
    }

private:
    static constexpr int32_t Level = 16;

    // A record and the blocks of its strings.
    struct Copy
    {
        Copy() = default;
        Copy(const Copy&) = delete;
        Copy& operator=(const Copy&) = delete;
        ~Copy() { trpc_client_trpc_sscanf_free_allocs(allocations); }
        void Swap(Copy& other) noexcept
        {
            std::swap(value, other.value);
            std::swap(allocations, other.allocations);
        }

        Record value{};
        void* allocations = nullptr;
    };

    // Not const, so that a set of records can be replaced by a new one (NetcfgState::Reset).
    const char* m_format;
    const ConcordOffset* m_offsets;
    Record m_zero{};
    std::map<int32_t, Copy> m_kept;
};

} // namespace printsim::netcfg
