// The server's Looseleaf master jobs, read on the caller's thread a page of jobs at a time on
// the data source's JOBM session.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/AttributeListEntries.h"

#include <array>
#include <cstring>
#include <string>

namespace quarn_ap_internal_framework {

namespace {

// Serves as the size of the id array, the number of jobs asked for and the step between pages; the
// three must stay equal.
constexpr int32_t JobsPerPage = 100;
// These names are used both to ask for the attributes and to find them in the answer, so one
// constant serves both places.
constexpr const char* MasterName = "looseleaf master name";
constexpr const char* MasterNumber = "looseleaf master number";
constexpr const char* JobId = "ID";
constexpr const char* Title = "title";

// The selection of every page: the masters only, with their name, number, id and title.
class MasterSelection
{
public:
    // The list points into this object's own arrays. A copy would still point into the original,
    // so the object is used in place and must outlive the calls that take Get().
    MasterSelection()
    {
        m_list.names = const_cast<char**>(m_names.data());
        m_list.values = const_cast<char**>(m_values.data());
        m_list.flags = m_flags.data();
        m_list.subAttributes = m_nested.data();
        m_list.count = static_cast<int32_t>(m_names.size());
    }
    const ConcordAttributes* Get() const { return &m_list; }

private:
    std::array<const char*, 5> m_names{"is looseleaf master?", MasterName, MasterNumber, JobId,
                                       Title};
    // Index-aligned with the names: "yes" belongs to the master question, and the null values
    // belong to attributes that are asked for without a value to match. A new name needs an entry
    // in every array.
    std::array<const char*, 5> m_values{"yes", nullptr, nullptr, nullptr, nullptr};
    std::array<uint8_t, 5> m_flags{};
    std::array<ConcordAttributes*, 5> m_nested{};
    ConcordAttributes m_list{};
};

// The value of the entry named exactly `name`, or null.
const char* ValueOf(const ConcordAttributes& list, const char* name)
{
    // The first match wins. An entry with a null value gives the same result as a missing one.
    for (int32_t i = 0; i < list.count; ++i) {
        const char* entry = NameAt(list, i);
        if (entry != nullptr && std::strcmp(entry, name) == 0)
            return ValueAt(list, i);
    }
    return nullptr;
}

CStdStr<wchar_t> Widen(const char* text)
{
    return text != nullptr ? CStdStr<wchar_t>(text) : CStdStr<wchar_t>();
}

// One page's lists into the masters, each list released.
void TakePage(ConcordAttributes** lists, int32_t count, const CStdStr<wchar_t>& encoding,
              LooseleafMasters& masters)
{
    for (int32_t i = 0; lists != nullptr && i < count; ++i) {
        if (lists[i] == nullptr)
            continue;
        const ConcordAttributes& list = *lists[i];
        LLMasterInfo master;
        master.m_name = Widen(ValueOf(list, MasterName));
        master.m_number = Widen(ValueOf(list, MasterNumber));
        const char* title = ValueOf(list, Title);
        // The title alone is converted with the server's encoding; name, number and id are widened
        // directly. Without a title the field keeps its default.
        if (title != nullptr)
            master.m_title = CComm_Concord::ConvertcharToString(title, encoding);
        masters.emplace(Widen(ValueOf(list, JobId)), master);
        // ValueOf returns pointers into this list, so it is released after the last value has been
        // converted.
        freeConcordAttributes(lists[i]);
    }
    concord_free(lists);
}

} // namespace

int32_t CComm_Concord::BlockGetLooseleafNames(const CStdStr<wchar_t>& dataSource,
                                              LooseleafMasters& masters)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    int32_t jobCount = 0;
    ConcordResult result = JOBM_getNumJobs(session, &jobCount, nullptr);
    const CStdStr<wchar_t> encoding = GetServerEncoding(dataSource);
    const MasterSelection selection;
    // With 250 jobs the pages start at 0, 100 and 200. The number of jobs is read once before the
    // loop, and the first failing page ends it; masters from earlier pages stay in the caller's
    // container.
    for (int32_t first = 0; result == 0 && first < jobCount; first += JobsPerPage) {
        std::array<ConcordJobId, JobsPerPage> ids{};
        ConcordAttributes** lists = nullptr;
        // Passed by address and read back as the number of lists, so it is set again for each
        // page.
        int32_t count = JobsPerPage;
        result = JOBM_getJobListWithSelectedAttributes(session, first, JobsPerPage, ids.data(),
                                                       selection.Get(), &lists, &count, nullptr);
        // A failed page passes a count of 0, so it adds no masters while the list array is still
        // released.
        TakePage(lists, result == 0 ? count : 0, encoding, masters);
    }
    return result;
}

} // namespace quarn_ap_internal_framework
