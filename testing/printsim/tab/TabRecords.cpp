/*
 * Converts tab entries to wire records for a reply and wire records back to entries for a request.
 * On the way out a record is appended to one of the object's deques, its head is filled by a
 * shared template, and its strings point straight into the entry; number lists are either spread
 * over eight fields (old form) or copied into a kept block (extended form). On the way in
 * everything is copied, so the resulting entry no longer depends on the record. Null pointers and
 * absent strings stand for each other in both directions.
 */
#include "printsim/tab/TabRecords.h"

#include <algorithm>

namespace printsim {

namespace {

constexpr std::size_t OldRun = 8;

// Lends the entry's own characters instead of copying them, so the pointer holds only while that
// string is neither changed nor destroyed. The cast is there because the records take a plain
// char*. An absent string becomes null, while an empty one becomes a pointer to a terminator, so
// the two stay distinct.
char* Text(const std::optional<std::string>& text)
{
    return text ? const_cast<char*>(text->c_str()) : nullptr;
}

std::optional<std::string> TextOf(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// The first eight values of a list, padded with 0.
std::array<int32_t, OldRun> OldRunOf(const std::vector<int32_t>& list)
{
    // The braces zero all eight places first, so a short list needs no padding step: {5, 6, 7}
    // becomes 5, 6, 7, 0, 0, 0, 0, 0. Of a list of ten, the last two values are dropped.
    std::array<int32_t, OldRun> run{};
    std::copy_n(list.begin(), std::min(list.size(), OldRun), run.begin());
    return run;
}

// Null, a zero count and a negative count all give an empty list. With a positive count, the
// pointer must lead to at least that many values.
std::vector<int32_t> ListOf(const int32_t* list, int32_t count)
{
    return list != nullptr && count > 0 ? std::vector<int32_t>(list, list + count)
                                        : std::vector<int32_t>{};
}

// A template because the old and the extended record are separate types that share these field
// names. The value lists differ between them and are left to the caller.
template <typename Record> void SetHead(Record& record, const TabTemplateEntry& entry)
{
    record.string1 = Text(entry.string1);
    record.string2 = Text(entry.string2);
    // The position in this table decides the field: values[0] goes to value1 and values[11] to
    // value12. It needs one pointer for each element of entry.values.
    int32_t* const values[] = {&record.value1, &record.value2, &record.value3, &record.value4,
                               &record.value5, &record.value6, &record.value7, &record.value8,
                               &record.value9, &record.value10, &record.value11, &record.value12};
    for (std::size_t i = 0; i < entry.values.size(); ++i)
        *values[i] = entry.values[i];
}

template <typename Record> TabTemplateEntry HeadOf(const Record& record)
{
    TabTemplateEntry entry;
    entry.string1 = TextOf(record.string1);
    entry.string2 = TextOf(record.string2);
    entry.values = {record.value1, record.value2, record.value3, record.value4,
                    record.value5, record.value6, record.value7, record.value8,
                    record.value9, record.value10, record.value11, record.value12};
    return entry;
}

// Fills only what both job forms share; the settings and their count are set by the caller.
template <typename Job> void SetJobHead(Job& job, const TabJobEntry& entry)
{
    job.string1 = Text(entry.string1);
    job.string2 = Text(entry.string2);
    job.value1 = entry.values[0];
    job.value2 = entry.values[1];
    job.value3 = entry.values[2];
    job.value4 = entry.values[3];
    job.value5 = entry.values[4];
}

template <typename Job> TabJobEntry JobHeadOf(const Job& job)
{
    TabJobEntry entry;
    entry.string1 = TextOf(job.string1);
    entry.string2 = TextOf(job.string2);
    entry.values = {job.value1, job.value2, job.value3, job.value4, job.value5};
    return entry;
}

template <typename Setting> TabSettingEntry SettingHeadOf(const Setting& setting)
{
    TabSettingEntry entry;
    entry.string1 = TextOf(setting.string1);
    entry.string2 = TextOf(setting.string2);
    entry.value1 = setting.value1;
    return entry;
}

} // namespace

// Keeps a copy in a deque because appending to a deque leaves earlier elements where they are, so
// pointers already handed out for this reply stay valid. An empty list gives null, to go with a
// count of 0.
int32_t* TabReplyRecords::List(const std::vector<int32_t>& values)
{
    m_lists.push_back(values);
    return m_lists.back().empty() ? nullptr : m_lists.back().data();
}

ConcordTabTemplate* TabReplyRecords::OldTemplate(const TabTemplateEntry& entry)
{
    // The new record starts zeroed, and the returned pointer survives later calls since the deque
    // only grows at its end.
    ConcordTabTemplate& record = m_oldTemplates.emplace_back();
    SetHead(record, entry);
    const auto run = OldRunOf(entry.valueList);
    int32_t* const values[] = {&record.value13, &record.value14, &record.value15, &record.value16,
                               &record.value17, &record.value18, &record.value19, &record.value20};
    for (std::size_t i = 0; i < OldRun; ++i)
        *values[i] = run[i];
    return &record;
}

ConcordTabTemplateEx* TabReplyRecords::ExtendedTemplate(const TabTemplateEntry& entry)
{
    ConcordTabTemplateEx& record = m_extendedTemplates.emplace_back();
    SetHead(record, entry);
    record.valueList = List(entry.valueList);
    record.valueCount = static_cast<int32_t>(entry.valueList.size());
    return &record;
}

ConcordTabJob* TabReplyRecords::OldJob(const TabJobEntry& entry)
{
    ConcordTabJob& job = m_oldJobs.emplace_back();
    SetJobHead(job, entry);
    // The vector gets its full size at once and is not resized afterwards, so the address stored
    // in job.settings stays good.
    std::vector<ConcordTabSetting>& settings = m_oldSettings.emplace_back(entry.settings.size());
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const TabSettingEntry& source = entry.settings[i];
        ConcordTabSetting& setting = settings[i];
        setting.string1 = Text(source.string1);
        setting.string2 = Text(source.string2);
        setting.value1 = source.value1;
        const auto run = OldRunOf(source.valueList);
        // The setting's list starts at value2, because value1 is a field of its own: run[0] goes
        // to value2 and run[7] to value9.
        int32_t* const values[] = {&setting.value2, &setting.value3, &setting.value4,
                                   &setting.value5, &setting.value6, &setting.value7,
                                   &setting.value8, &setting.value9};
        for (std::size_t v = 0; v < OldRun; ++v)
            *values[v] = run[v];
    }
    job.settings = settings.empty() ? nullptr : settings.data();
    job.settingCount = static_cast<int32_t>(settings.size());
    return &job;
}

ConcordTabJobEx* TabReplyRecords::ExtendedJob(const TabJobEntry& entry)
{
    ConcordTabJobEx& job = m_extendedJobs.emplace_back();
    SetJobHead(job, entry);
    std::vector<ConcordTabSettingEx>& settings = m_extendedSettings.emplace_back(entry.settings.size());
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const TabSettingEntry& source = entry.settings[i];
        settings[i].string1 = Text(source.string1);
        settings[i].string2 = Text(source.string2);
        settings[i].value1 = source.value1;
        settings[i].valueList = List(source.valueList);
        settings[i].valueCount = static_cast<int32_t>(source.valueList.size());
    }
    job.settings = settings.empty() ? nullptr : settings.data();
    job.settingCount = static_cast<int32_t>(settings.size());
    return &job;
}

// The old form carries no length, so the list always comes back with eight values: {5, 6} sent
// through OldTemplate reads back as 5, 6 and six zeros.
TabTemplateEntry TemplateEntryOf(const ConcordTabTemplate& record)
{
    TabTemplateEntry entry = HeadOf(record);
    entry.valueList = {record.value13, record.value14, record.value15, record.value16,
                       record.value17, record.value18, record.value19, record.value20};
    return entry;
}

TabTemplateEntry TemplateEntryOf(const ConcordTabTemplateEx& record)
{
    TabTemplateEntry entry = HeadOf(record);
    entry.valueList = ListOf(record.valueList, record.valueCount);
    return entry;
}

TabJobEntry JobEntryOf(const ConcordTabJob& record)
{
    TabJobEntry entry = JobHeadOf(record);
    // A null array ends the loop at once whatever the count says, and a negative count gives no
    // settings.
    for (int32_t i = 0; record.settings != nullptr && i < record.settingCount; ++i) {
        const ConcordTabSetting& setting = record.settings[i];
        TabSettingEntry& kept = entry.settings.emplace_back(SettingHeadOf(setting));
        kept.valueList = {setting.value2, setting.value3, setting.value4, setting.value5,
                          setting.value6, setting.value7, setting.value8, setting.value9};
    }
    return entry;
}

TabJobEntry JobEntryOf(const ConcordTabJobEx& record)
{
    TabJobEntry entry = JobHeadOf(record);
    for (int32_t i = 0; record.settings != nullptr && i < record.settingCount; ++i) {
        const ConcordTabSettingEx& setting = record.settings[i];
        TabSettingEntry& kept = entry.settings.emplace_back(SettingHeadOf(setting));
        kept.valueList = ListOf(setting.valueList, setting.valueCount);
    }
    return entry;
}

} // namespace printsim
