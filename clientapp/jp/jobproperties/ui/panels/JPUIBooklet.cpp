/*
 * Disables the booklet settings while a selected job has no booklet. CreateUIBase tags the booklet
 * control with a rule, UpdateUI answers that rule with EnableUIs, and EnableUIs applies DisableUIs
 * on top of the base's enabling. The decision comes from the jobs' settings in the model, not from
 * what the control shows.
 */
#include "JPUIBooklet.h"

#include "JPUIBase.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"

namespace {

const wchar_t* const BookletKey = L"*QnRIPBooklet";

QnControlInfo& ModelOf(long session)
{
    return *GetControlData(static_cast<int32_t>(session))->GetControlInfo();
}

} // namespace

JPUIBooklet::JPUIBooklet(long session, wxWindow* parent, const KeyValue& group,
                         const std::vector<CStdStr<wchar_t>>&)
    : JPGroupControls(session, parent, group, 0)
{
    SetScrollbars(0, 0, 0, 0);
}

JPUIBase* JPUIBooklet::CreateUIBase(wxWindow* parent, const CStdStr<wchar_t>& key, int32_t type)
{
    JPUIBase* control = JPGroupControls::CreateUIBase(parent, key, type);
    // UpdateUI looks only at the rule's type, so the -1 has no effect there.
    if (control != nullptr && control->HasKey(BookletKey))
        control->AddUpdateUIInfo(BookletRule, -1);
    return control;
}

void JPUIBooklet::UpdateUI(UIBase* changed, bool)
{
    if (changed == nullptr)
        return;
    for (const UIUpdateInfo& rule : changed->GetUpdateInfoSet()) {
        if (rule.m_nType == BookletRule)
            EnableUIs(true);
    }
}

void JPUIBooklet::EnableUIs(bool)
{
    // The base goes first, so that its enabling cannot undo the booklet rule.
    JPUIContainer::EnableUIs(true);
    JPUIBase* booklet = GetUIBaseFromKeyword(BookletKey);
    if (booklet == nullptr)
        return;
    DisableUIs(booklet, IsAnyJobWithoutBooklet());
}

void JPUIBooklet::DisableUIs(JPUIBase* pivot, bool disable)
{
    if (pivot == nullptr)
        return;
    const std::vector<JPUIBase*> items = Items();
    // Starts at 1 to leave the first control alone; an empty list is fine.
    for (std::size_t i = 1; i < items.size(); ++i) {
        JPUIBase* item = items[i];
        if (item == pivot)
            continue;
        if (disable) {
            item->AddDisabledKey(pivot->GetKey());
            item->EnableUI(false);
            continue;
        }
        // A failed query or a "no" leaves the control as it is.
        bool enabled = false;
        if (ModelOf(m_nSession).GetControlEnabled(item->GetKey().ToStdWstring(), enabled) ==
                kModelResultOk &&
            enabled)
            item->EnableUI(true);
    }
}

bool JPUIBooklet::IsAnyJobWithoutBooklet() const
{
    const QnControlInfo& model = ModelOf(m_nSession);
    std::vector<int32_t> jobs;
    model.GetJobSelected(jobs);
    // One job with exactly "None" or "False" decides; with no job selected the answer is false.
    for (int32_t job : jobs) {
        KeyValue setting(BookletKey, L"");
        (void)model.GetJobControlSetting(job, setting);
        if (setting.value == L"None" || setting.value == L"False")
            return true;
    }
    return false;
}
