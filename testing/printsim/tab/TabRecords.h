#pragma once
// The tab service's entries as the wire records of cquarn's TAB interface, both ways: records
// for one reply (pointing into the entries, which must outlive them, and into blocks this
// object keeps) and entries read from the records a request carried.

#include "printsim/tab/TabScenario.h"

#include "cquarn.h"

#include <deque>
#include <vector>

namespace printsim {

class TabReplyRecords
{
public:
    ConcordTabTemplate* OldTemplate(const TabTemplateEntry& entry);
    ConcordTabTemplateEx* ExtendedTemplate(const TabTemplateEntry& entry);
    ConcordTabJob* OldJob(const TabJobEntry& entry);
    ConcordTabJobEx* ExtendedJob(const TabJobEntry& entry);

private:
    int32_t* List(const std::vector<int32_t>& values);

    std::deque<ConcordTabTemplate> m_oldTemplates;
    std::deque<ConcordTabTemplateEx> m_extendedTemplates;
    std::deque<ConcordTabJob> m_oldJobs;
    std::deque<ConcordTabJobEx> m_extendedJobs;
    std::deque<std::vector<ConcordTabSetting>> m_oldSettings;
    std::deque<std::vector<ConcordTabSettingEx>> m_extendedSettings;
    std::deque<std::vector<int32_t>> m_lists;
};

TabTemplateEntry TemplateEntryOf(const ConcordTabTemplate& record);
TabTemplateEntry TemplateEntryOf(const ConcordTabTemplateEx& record);
TabJobEntry JobEntryOf(const ConcordTabJob& record);
TabJobEntry JobEntryOf(const ConcordTabJobEx& record);

} // namespace printsim
