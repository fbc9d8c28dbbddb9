// Deep copies between the old tab records (fixed runs of eight values) and the extended ones (a
// counted value list), for the fallbacks of the extended TAB operations. Every block comes from
// the runtime's zero-filling allocator and every string is the runtime's duplicate, so the
// records go back through the TAB frees and concord_free. A list that counts values or
// settings but has no array is never read: such a record cannot be converted.
#include "cquarn.h"

namespace {

constexpr ConcordResult Converted = 0;
constexpr ConcordResult NotConvertible = -1;
constexpr int32_t OldValueRun = 8; // value13..value20 of a template, value2..value9 of a setting

template <typename T> T* NewRecords(int32_t count)
{
    return static_cast<T*>(concord_core_calloc(count, static_cast<int64_t>(sizeof(T))));
}

char* Duplicate(const char* text)
{
    return text != nullptr ? concord_core_strdup(text) : nullptr;
}

// The list of `count` values, or null when the count is positive and there is no list.
bool ListIsReadable(const int32_t* list, int32_t count)
{
    return count <= 0 || list != nullptr;
}

void ReleaseStrings(char*& first, char*& second)
{
    concord_core_free(first);
    concord_core_free(second);
    first = nullptr;
    second = nullptr;
}

// Both strings and value1..value5, which templates and jobs of both generations have.
template <typename From, typename To> void CopyCommonHead(const From& source, To& copy)
{
    copy.string1 = Duplicate(source.string1);
    copy.string2 = Duplicate(source.string2);
    copy.value1 = source.value1;
    copy.value2 = source.value2;
    copy.value3 = source.value3;
    copy.value4 = source.value4;
    copy.value5 = source.value5;
}

// Both strings and value1..value12, which the two template generations share.
template <typename From, typename To> void CopyTemplateHead(const From& source, To& copy)
{
    CopyCommonHead(source, copy);
    copy.value6 = source.value6;
    copy.value7 = source.value7;
    copy.value8 = source.value8;
    copy.value9 = source.value9;
    copy.value10 = source.value10;
    copy.value11 = source.value11;
    copy.value12 = source.value12;
}

void CopyOldTemplate(const ConcordTabTemplate& old, ConcordTabTemplateEx& copy)
{
    CopyTemplateHead(old, copy);
    copy.valueList = NewRecords<int32_t>(OldValueRun);
    if (copy.valueList == nullptr)
        return;
    const int32_t run[OldValueRun] = {old.value13, old.value14, old.value15, old.value16,
                                      old.value17, old.value18, old.value19, old.value20};
    for (int i = 0; i < OldValueRun; ++i)
        copy.valueList[i] = run[i];
    copy.valueCount = OldValueRun;
}

void CopyValueRun(const int32_t* list, ConcordTabTemplate& copy)
{
    int32_t* const run[OldValueRun] = {&copy.value13, &copy.value14, &copy.value15,
                                       &copy.value16, &copy.value17, &copy.value18,
                                       &copy.value19, &copy.value20};
    for (int i = 0; i < OldValueRun; ++i)
        *run[i] = list[i];
}

// The old setting's value2..value9, first to last.
int32_t* SettingRun(ConcordTabSetting& setting, int index)
{
    int32_t* const run[OldValueRun] = {&setting.value2, &setting.value3, &setting.value4,
                                       &setting.value5, &setting.value6, &setting.value7,
                                       &setting.value8, &setting.value9};
    return run[index];
}

template <typename From, typename To> void CopyJobHead(const From& source, To& copy)
{
    CopyCommonHead(source, copy);
    copy.settingCount = source.settingCount;
}

// False when the setting holds more values than the old one has room for, or counts values it
// does not have; its strings and value1 are copied either way.
bool CopyExtendedSetting(const ConcordTabSettingEx& source, ConcordTabSetting& copy)
{
    copy.string1 = Duplicate(source.string1);
    copy.string2 = Duplicate(source.string2);
    copy.value1 = source.value1;
    if (source.valueCount > OldValueRun || !ListIsReadable(source.valueList, source.valueCount))
        return false;
    for (int32_t i = 0; i < source.valueCount; ++i)
        *SettingRun(copy, i) = source.valueList[i];
    return true;
}

void CopyOldSetting(ConcordTabSetting& source, ConcordTabSettingEx& copy)
{
    copy.string1 = Duplicate(source.string1);
    copy.string2 = Duplicate(source.string2);
    copy.value1 = source.value1;
    copy.valueList = NewRecords<int32_t>(OldValueRun);
    if (copy.valueList == nullptr)
        return;
    for (int i = 0; i < OldValueRun; ++i)
        copy.valueList[i] = *SettingRun(source, i);
    copy.valueCount = OldValueRun;
}

} // namespace

CONCORD_EXPORT void tab_copy_templateEx(ConcordTabTemplate** oldList, ConcordTabTemplateEx*** newList,
                                        int32_t count)
{
    if (oldList == nullptr || count < 1 || newList == nullptr)
        return;
    auto** list = NewRecords<ConcordTabTemplateEx*>(count);
    if (list == nullptr)
        return;
    *newList = list;
    for (int32_t i = 0; i < count; ++i) {
        ConcordTabTemplate* old = oldList[i];
        if (old == nullptr)
            continue;
        list[i] = NewRecords<ConcordTabTemplateEx>(1);
        if (list[i] == nullptr)
            continue;
        CopyOldTemplate(*old, *list[i]);
        // The old record's strings go now; cleared, a later free of the record releases nothing.
        ReleaseStrings(old->string1, old->string2);
    }
}

CONCORD_EXPORT ConcordResult tab_copy_template(const ConcordTabTemplateEx* source,
                                               ConcordTabTemplate** copy)
{
    if (source == nullptr)
        return Converted;
    if (copy == nullptr)
        return NotConvertible;
    ConcordTabTemplate* record = NewRecords<ConcordTabTemplate>(1);
    *copy = record;
    if (record == nullptr)
        return NotConvertible;
    CopyTemplateHead(*source, *record);
    if (source->valueCount != OldValueRun || source->valueList == nullptr) {
        ReleaseStrings(record->string1, record->string2);
        return NotConvertible;
    }
    CopyValueRun(source->valueList, *record);
    return Converted;
}

CONCORD_EXPORT ConcordResult tab_copy_tab_jobEx(const ConcordTabJobEx* source, ConcordTabJob* copy)
{
    if (source == nullptr || copy == nullptr)
        return NotConvertible;
    CopyJobHead(*source, *copy);
    if (source->settingCount <= 0)
        return Converted;
    if (source->settings == nullptr)
        return NotConvertible;
    copy->settings = NewRecords<ConcordTabSetting>(source->settingCount);
    if (copy->settings == nullptr)
        return NotConvertible;
    for (int32_t i = 0; i < source->settingCount; ++i) {
        if (!CopyExtendedSetting(source->settings[i], copy->settings[i]))
            return NotConvertible;
    }
    return Converted;
}

CONCORD_EXPORT ConcordResult tab_copy_tab_job(const ConcordTabJob* source, ConcordTabJobEx* copy)
{
    if (source == nullptr || copy == nullptr)
        return NotConvertible;
    CopyJobHead(*source, *copy);
    if (source->settingCount <= 0 || source->settings == nullptr) {
        copy->settingCount = 0;
        return Converted;
    }
    copy->settings = NewRecords<ConcordTabSettingEx>(source->settingCount);
    if (copy->settings == nullptr) {
        copy->settingCount = 0;
        return Converted;
    }
    for (int32_t i = 0; i < source->settingCount; ++i)
        CopyOldSetting(source->settings[i], copy->settings[i]);
    return Converted;
}
