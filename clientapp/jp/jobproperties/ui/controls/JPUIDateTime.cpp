/*
 * Shows a stored count of seconds as a check box and a date and time widget, and reads it back
 * from them. SetUISetting fills both from the stored value, OnCheckBox carries the user's tick
 * over to the widget, and GetUISetting and SetControlFromUI then go by the widget's enabled state
 * rather than by the box. The two must therefore change together. ValidateSetting works on the
 * jobs' stored values, except in the simple UI, where it checks the time field.
 */
#include "JPUIDateTime.h"

#include "CNDateTime.h"
#include "CNTime.h"
#include "CNTimeCtrl.h"
#include "MessageBox.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"

#include <wx/checkbox.h>

#include <cerrno>
#include <cwchar>

namespace {

constexpr int CheckBoxStyle = JPStyleLock;
constexpr int CheckBoxBorder = 6;
constexpr int WidgetBorder = 2;
// Beyond about 3000 years either side of 1970 a count is no moment the toolkit can show.
constexpr long long MaxShownSeconds = 100000000000LL;

bool IsEmptyValue(const std::wstring& value)
{
    return value.empty() || IsUnknownSetting(value);
}

// The leading decimal count of a stored value; 0 when it begins with no number.
long long SecondsOf(const std::wstring& value)
{
    // wcstoll sets errno on overflow but never clears it, so an old ERANGE would turn a good count
    // into 0. "1700000000" gives that number, "12abc" gives 12, and "200000000000" lies beyond the
    // limit and gives 0.
    errno = 0;
    const long long seconds = std::wcstoll(value.c_str(), nullptr, 10);
    if (errno == ERANGE || seconds > MaxShownSeconds || seconds < -MaxShownSeconds)
        return 0;
    return seconds;
}

// A count that SecondsOf rejects shows as the start of 1970 UTC.
wxDateTime MomentOf(const std::wstring& value)
{
    return wxDateTime(static_cast<time_t>(SecondsOf(value)));
}

} // namespace

JPUIDateTime::JPUIDateTime(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : JPUIBaseControl(session, parent, key, style)
{
    CreateUI(session);
}

void JPUIDateTime::CreateUI(long session)
{
    const bool twelveHour = UsesTwelveHourClock(GetGlobalData()->GetLanguage());
    AddCheckBox(session, CheckBoxStyle, CheckBoxBorder, /*inColumn=*/true);
    // GetDateTimeHandle finds the widget at m_nUIId + 1, so NewId has to yield that id here; no
    // other id may be taken in between.
    auto* widget = new CNDateTime(this, NewId(), twelveHour, /*dateOnly=*/false);
    AddControl(widget, WidgetBorder);
    m_nUIIdCount = 2;
}

bool JPUIDateTime::UsesTwelveHourClock(wxLanguage language)
{
    return language != wxLANGUAGE_GERMAN;
}

CNDateTime* JPUIDateTime::GetDateTimeHandle() const
{
    return dynamic_cast<CNDateTime*>(GetUIHandle(m_nUIId + 1));
}

bool JPUIDateTime::CheckSchedulePrint() const
{
    const CNDateTime* widget = GetDateTimeHandle();
    return widget != nullptr && widget->CheckSchedulePrint();
}

// A dialog opened by the widget counts as the control's own; otherwise the base class's flag
// decides.
bool JPUIDateTime::GetDialogOn() const
{
    const CNDateTime* widget = GetDateTimeHandle();
    if (widget != nullptr && widget->IsDialogOn())
        return true;
    return JPUIBaseControl::GetDialogOn();
}

void JPUIDateTime::OnCheckBox(wxCommandEvent& event)
{
    // The widget is switched before the event goes on, so a later handler that calls GetUISetting
    // sees the new state.
    if (CNDateTime* widget = GetDateTimeHandle())
        widget->CheckSchedulePrint(event.IsChecked());
    event.Skip();
}

bool JPUIDateTime::GetUISetting(wxString& value) const
{
    value.clear();
    // CheckSchedulePrint is false without a widget, so the handle needs no null test of its own.
    if (CheckSchedulePrint())
        value = wxString::Format("%ld", GetDateTimeHandle()->GetTicks());
    return true;
}

bool JPUIDateTime::SetUISetting(const CStdStr<wchar_t>& value)
{
    CNDateTime* widget = GetDateTimeHandle();
    if (widget == nullptr)
        return true;
    // The old flag is restored rather than cleared, so a call made during an outer update does not
    // end that update early.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    const bool scheduled = !IsEmptyValue(value);
    if (scheduled)
        widget->SetValue(MomentOf(value));
    else
        widget->SetNow(false);
    // Setting a wxCheckBox from code raises no event, so OnCheckBox does not run and the widget
    // must be switched here.
    widget->CheckSchedulePrint(scheduled);
    static_cast<wxCheckBox*>(GetUIHandle())->SetValue(scheduled);
    m_bUpdating = updating;
    return true;
}

// Steps in only when the schedule is on and GetTicks gives -1, the mark for a moment without a
// count; all other cases go to the base class.
long JPUIDateTime::SetControlFromUI()
{
    const CNDateTime* widget = GetDateTimeHandle();
    if (m_bUpdating || widget == nullptr || !widget->CheckSchedulePrint() ||
        widget->GetTicks() != -1)
        return JPUIBaseControl::SetControlFromUI();
    int hour = 0;
    int minute = 0;
    int second = 0;
    // No readable time means the field is still being typed, so the text is left alone. A readable
    // time means the moment itself has no count, so the model's value is shown again and failure
    // is returned.
    if (!widget->m_pTime->GetTime(hour, minute, second))
        return 0; // the focus check settles the field
    SetUIFromControl();
    return kModelResultFailed;
}

int JPUIDateTime::GetUIType() const
{
    return JPUIControlType::DateTime;
}

bool JPUIDateTime::DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                            CStdStr<wchar_t>& value) const
{
    wxDateTime parsed; // the date country was set once, when the module loaded
    wxString::const_iterator end;
    if (!parsed.ParseDateTime(wxString(text), &end) || !parsed.IsValid())
        return false;
    const long seconds = CNDateTime::TicksOf(parsed);
    // Since -1 is the failure mark, the second just before 1970 UTC is refused too.
    if (seconds == -1)
        return false;
    value = wxString::Format("%ld", seconds).ToStdWstring();
    return true;
}

bool JPUIDateTime::OptionKeyToDisplayString(const CStdStr<wchar_t>& value,
                                            CStdStr<wchar_t>& text) const
{
    const wxString local = ConvertDateTimeToLocalFormat(wxString(value));
    if (!local.empty()) {
        text = local.ToStdWstring();
        return true;
    }
    return JPUIBaseControl::OptionKeyToDisplayString(value, text);
}

bool JPUIDateTime::IsTimePassed(const CStdStr<wchar_t>& value) const
{
    // Without this test an empty value would read as count 0, the start of 1970, and be reported
    // as past.
    if (IsEmptyValue(value))
        return false;
    return CNDateTime::IsTimePassed(MomentOf(value));
}

bool JPUIDateTime::ValidateSetting(wxControl** failing)
{
    if (IsSimpleUI()) {
        const CNDateTime* widget = GetDateTimeHandle();
        if (widget == nullptr || widget->m_pTime == nullptr)
            return true;
        return widget->m_pTime->m_pTimeCtrl->ValidateSetting();
    }
    if (failing != nullptr)
        *failing = nullptr;
    const JobManager& jobs = Session().GetJobManager();
    // Jobs are asked about in order, and the first No ends the loop. If jobs 0 and 2 lie in the
    // past, Yes to the first question leads to the second, while No returns false at once.
    for (int32_t job = 0; job < jobs.GetJobCount(); ++job) {
        KeyValue pair(Key(), L"");
        Model().GetJobControlSetting(job, pair);
        if (!IsTimePassed(pair.value))
            continue;
        wxString message = UILanguageManager::Localize1(
            "The Schedule Printing date/time '%s' occurs in the past. Continue?");
        message.Replace("%s", ConvertDateTimeToLocalFormat(wxString(pair.value)), false);
        const wxString caption =
            UILanguageManager::Localize1("Warning") + ": " + wxString(jobs.GetJobName(job));
        if (ShowMessageBox(message, caption, wxYES_NO | wxICON_QUESTION, this) == wxNO)
            return false;
    }
    return true;
}
