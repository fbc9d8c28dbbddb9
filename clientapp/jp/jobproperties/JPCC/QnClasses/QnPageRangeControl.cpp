/*
 * Keeps a list of fixed options, copied once from a source control, and appends typed ranges
 * behind them as jobs are set. The three setters first pass their text through AddRangeIfNew, so
 * it is normally an option by the time the base class handles it. A new range takes over the
 * constraints of "Even". The fixed count marks where typed ranges begin, and Reset cuts the list
 * back to it.
 */
#include "QnPageRangeControl.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

namespace {

const wchar_t* const EvenPages = L"Even";

} // namespace

QnPageRangeControl::QnPageRangeControl(const QnOptionControl& source)
    : QnOptionControl(source.GetOwner(), source.GetGroupKeyword(),
                      KeyValue(source.GetKeyword(), source.GetDisplayName()), UITypeIntegerRange,
                      source.GetFlags())
{
    SetSubGroupKeyword(source.GetSubGroupKeyword());
    KeyValue ppdDefault;
    (void)source.GetPPDDefault(ppdDefault);
    (void)SetPPDDefault(ppdDefault.key, ppdDefault.value);
    for (const auto& option : source.GetOptions())
        (void)AddOption(KeyValue(option->GetKey(), option->GetDisplayName()), /*atFront=*/false);
    // Taken from the finished list, before a typed range can join it. With 3 fixed options, typed
    // ranges start at index 3, which is where Reset deletes from.
    m_fixedOptionCount = static_cast<int32_t>(GetOptions().size());
}

void QnPageRangeControl::Reset()
{
    DeleteOptionsFrom(static_cast<std::size_t>(m_fixedOptionCount));
    QnOptionControl::Reset();
}

int32_t QnPageRangeControl::SetCurrentOption(const CStdStr<wchar_t>& setting)
{
    AddRangeIfNew(setting);
    return QnOptionControl::SetCurrentOption(setting);
}

int32_t QnPageRangeControl::SetJobSetting(int32_t job, const CStdStr<wchar_t>& setting)
{
    AddRangeIfNew(setting);
    return QnOptionControl::SetJobSetting(job, setting);
}

int32_t QnPageRangeControl::SetJobDefaultSetting(int32_t job, const CStdStr<wchar_t>& setting)
{
    AddRangeIfNew(setting);
    return QnOptionControl::SetJobDefaultSetting(job, setting);
}

void QnPageRangeControl::SetJobSettingAndDefault(int32_t job, const CStdStr<wchar_t>& setting)
{
    (void)SetJobSetting(job, setting);
    (void)SetJobDefaultSetting(job, setting);
}

bool QnPageRangeControl::IsValidOption(const CStdStr<wchar_t>& setting) const
{
    // The unknown setting passes here so that AddRangeIfNew does not turn it into an option.
    return IsUnknownSetting(setting) || GetOptionByOptionKeyword(setting) != nullptr;
}

int32_t QnPageRangeControl::AddNewOption(const CStdStr<wchar_t>& range)
{
    const QnOption* even = GetOptionByOptionKeyword(EvenPages);
    std::vector<QnConstraint*> evenConstraints;
    if (even != nullptr)
        evenConstraints = even->GetConstraintList();
    if (CreateOptions({KeyValue(range, range)}) < 0)
        return kModelResultFailed;
    QnOption* added = GetOptionByOptionKeyword(range);
    (void)added->AddConstraints(evenConstraints);
    // Without "Even" there is nothing whose constraints a typed range could take over.
    if (even != nullptr)
        (void)m_owner->UpdateOptionConstraints(added, even);
    return kModelResultOk;
}

void QnPageRangeControl::AddRangeIfNew(const CStdStr<wchar_t>& setting)
{
    // Setting "1-5" twice appends one option, as the second call finds the first. A failed add is
    // ignored, and the caller still passes the setting on.
    if (!IsValidOption(setting))
        (void)AddNewOption(setting);
}
