// The hand-written blocking halves of the five extended TAB operations. Each calls its remote
// set (trpc_physical_X) on a local ticket; only when the server does not offer the operation
// (-100) does it convert the records (TabCopies.cpp) and call the old operation, again on a
// local ticket. Every other result is the caller's unchanged. The old records a fallback
// receives or builds are its own temporaries, released before it returns; what reaches the
// caller is only ever an extended record.
#include "cquarn.h"

namespace {

constexpr ConcordResult Ok = 0;
constexpr ConcordResult OutOfMemory = -11; // the client's general failure
constexpr ConcordResult NotAvailable = -100;

// Releases an old template list a reply allocated: what each record still holds, each record
// and the array.
void ReleaseOldTemplates(ConcordTabTemplate** list, int32_t count)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        trpc_blocking_TAB_freeConcordTabTemplate(list[i], nullptr);
        concord_core_free(list[i]);
    }
    concord_core_free(list);
}

void ReleaseExtendedTemplates(ConcordTabTemplateEx** list, int32_t count)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        trpc_blocking_TAB_freeConcordTabTemplateEx(list[i], nullptr);
        concord_core_free(list[i]);
    }
    concord_core_free(list);
}

// The strings the records of a list hold: a copy holding fewer lost some to a failed allocation.
template <typename Record> int64_t StringCount(Record* const* list, int32_t count)
{
    int64_t strings = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (list[i] != nullptr)
            strings += (list[i]->string1 != nullptr ? 1 : 0) + (list[i]->string2 != nullptr ? 1 : 0);
    }
    return strings;
}

// Whether each old record has its extended copy, value list included.
bool EveryRecordCopied(ConcordTabTemplate* const* old, ConcordTabTemplateEx* const* copies,
                       int32_t count)
{
    if (copies == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (old[i] != nullptr && (copies[i] == nullptr || copies[i]->valueList == nullptr))
            return false;
    }
    return true;
}

// Hands out the old list converted, or nothing and a zero count when the conversion could not
// allocate all of it. The conversion releases the old records' strings either way.
ConcordResult HandOutConverted(ConcordTabTemplate** old, ConcordTabTemplateEx*** templates,
                               int32_t& count)
{
    const int64_t strings = StringCount(old, count);
    ConcordTabTemplateEx** copies = nullptr;
    tab_copy_templateEx(old, &copies, count);
    if (EveryRecordCopied(old, copies, count) && StringCount(copies, count) == strings) {
        *templates = copies;
        return Ok;
    }
    ReleaseExtendedTemplates(copies, count);
    count = 0;
    return OutOfMemory;
}

void ReleaseOldTemplate(ConcordTabTemplate* record)
{
    trpc_blocking_TAB_freeConcordTabTemplate(record, nullptr);
    concord_core_free(record);
}

void ReleaseOldJob(ConcordTabJob* job)
{
    trpc_blocking_TAB_freeConcordTabJob(job, nullptr);
    concord_core_free(job);
}

using OldTemplateCall = ConcordResult (*)(ConcordSessionHandle*, const ConcordTabTemplate*,
                                          ConcordNBTicket*);

// The old form of adding or changing a template: -1 without a call when the template's values
// do not fit the old record.
ConcordResult SendAsOldTemplate(ConcordSessionHandle* session,
                                const ConcordTabTemplateEx* tabTemplate, OldTemplateCall call)
{
    ConcordTabTemplate* old = nullptr;
    ConcordResult result = tab_copy_template(tabTemplate, &old);
    if (result == Ok)
        result = call(session, old, nullptr);
    // A failed conversion cleared the strings it had released, so none goes twice.
    if (old != nullptr)
        ReleaseOldTemplate(old);
    return result;
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_TAB_getTemplatesEx(ConcordSessionHandle* session,
                                                              ConcordTabTemplateEx*** templates,
                                                              int32_t* count, ConcordNBTicket*)
{
    if (count != nullptr)
        *count = 0;
    const ConcordResult result = trpc_physical_TAB_getTemplatesEx(session, templates, count, nullptr);
    if (result != NotAvailable)
        return result;
    ConcordTabTemplate** old = nullptr;
    ConcordResult oldResult = TAB_getTemplates(session, &old, count, nullptr);
    const int32_t oldCount = count != nullptr ? *count : 0;
    if (oldResult == Ok && oldCount > 0 && old != nullptr && templates != nullptr)
        oldResult = HandOutConverted(old, templates, *count);
    ReleaseOldTemplates(old, oldCount);
    return oldResult;
}

CONCORD_EXPORT ConcordResult trpc_blocking_TAB_addTemplateEx(ConcordSessionHandle* session,
                                                             const ConcordTabTemplateEx* tabTemplate,
                                                             ConcordNBTicket*)
{
    const ConcordResult result = trpc_physical_TAB_addTemplateEx(session, tabTemplate, nullptr);
    if (result != NotAvailable)
        return result;
    return SendAsOldTemplate(session, tabTemplate, TAB_addTemplate);
}

CONCORD_EXPORT ConcordResult trpc_blocking_TAB_modifyTemplateEx(
    ConcordSessionHandle* session, const ConcordTabTemplateEx* tabTemplate, ConcordNBTicket*)
{
    const ConcordResult result = trpc_physical_TAB_modifyTemplateEx(session, tabTemplate, nullptr);
    if (result != NotAvailable)
        return result;
    return SendAsOldTemplate(session, tabTemplate, TAB_modifyTemplate);
}

CONCORD_EXPORT ConcordResult trpc_blocking_TAB_getTabsEx(ConcordSessionHandle* session,
                                                         const char* tabsKey, ConcordTabJobEx** job,
                                                         ConcordNBTicket*)
{
    const ConcordResult result = trpc_physical_TAB_getTabsEx(session, tabsKey, job, nullptr);
    if (result != NotAvailable)
        return result;
    ConcordTabJob* old = nullptr;
    const ConcordResult oldResult = TAB_getTabs(session, tabsKey, &old, nullptr);
    if (oldResult == Ok && job != nullptr) {
        // A reply without a job gives none.
        ConcordTabJobEx* converted = nullptr;
        if (old != nullptr) {
            converted = static_cast<ConcordTabJobEx*>(concord_core_calloc(1, sizeof(ConcordTabJobEx)));
            if (converted != nullptr)
                tab_copy_tab_job(old, converted);
        }
        *job = converted;
    }
    if (old != nullptr)
        ReleaseOldJob(old);
    return oldResult;
}

CONCORD_EXPORT ConcordResult trpc_blocking_TAB_setTabsEx(ConcordSessionHandle* session,
                                                         const char* tabsKey,
                                                         const ConcordTabJobEx* job,
                                                         ConcordNBTicket*)
{
    const ConcordResult result = trpc_physical_TAB_setTabsEx(session, tabsKey, job, nullptr);
    if (result != NotAvailable)
        return result;
    if (job == nullptr)
        return TAB_setTabs(session, tabsKey, nullptr, nullptr);
    ConcordTabJob old{};
    ConcordResult oldResult = tab_copy_tab_jobEx(job, &old);
    if (oldResult == Ok)
        oldResult = TAB_setTabs(session, tabsKey, &old, nullptr);
    trpc_blocking_TAB_freeConcordTabJob(&old, nullptr);
    return oldResult;
}
