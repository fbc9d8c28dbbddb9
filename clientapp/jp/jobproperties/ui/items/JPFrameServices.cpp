/*
 * Finds the service interface of a session's main window and supplies fallback bodies for the
 * calls a window may leave out. The fallbacks do nothing and answer in the form a caller tests
 * for: false, null, -1, an empty string or kModelResultFailed. Their treatment of an output text
 * differs: some clear it, others leave it as the caller passed it, so code that reads the text
 * after a refusal has to know which kind it called.
 */
#include "JPFrameServices.h"

#include "JPCtrlData.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnModelResult.h"

JPFrameServices* GetFrameServices(long session)
{
    // The session number is narrowed to 32 bits for the lookup, so it has to fit that range.
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    if (owner == nullptr)
        return nullptr;
    // The frame's class joins this interface with the window type by multiple inheritance, hence
    // the run-time cast across. It gives null both for a null frame and for one that lacks the
    // interface, so callers need one null test.
    return dynamic_cast<JPFrameServices*>(owner->GetUIManager().GetFrame());
}

int32_t JPFrameServices::OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>&,
                                                          const CStdStr<wchar_t>&,
                                                          CStdStr<wchar_t>& text, int32_t)
{
    // Cleared so that a caller reusing one string for several options does not show the previous
    // option's text.
    text.clear();
    return kModelResultFailed;
}

bool JPFrameServices::GetMixedMediaDescription(enumMMSettingType, const CStdStr<wchar_t>&,
                                               CStdStr<wchar_t>& text)
{
    text.clear();
    return false;
}

void JPFrameServices::UpdateDetailsPanel(const CStdStr<wchar_t>&) {}

bool JPFrameServices::HasSummaryUI()
{
    return false;
}

void JPFrameServices::GetJobControlUISetting(long, int32_t, const CStdStr<wchar_t>&,
                                             CStdStr<wchar_t>& text)
{
    // With no return value, the empty text is the caller's sole sign that nothing was found.
    text.clear();
}

bool JPFrameServices::HasMixedMediaUI()
{
    return false;
}

void JPFrameServices::GoToMixedMediaSetting(int32_t) {}

void JPFrameServices::EditMixedMediaSetting(int32_t) {}

void JPFrameServices::SortPaperCatalogItems() {}

int32_t JPFrameServices::GetControlUIName(const CStdStr<wchar_t>&, CStdStr<wchar_t>&)
{
    // The name is not cleared, so a caller can put a fallback name in it before the call and keep
    // that on failure.
    return kModelResultFailed;
}

bool JPFrameServices::GetMixedMediaUIName(const CStdStr<wchar_t>&, CStdStr<wchar_t>&)
{
    return false;
}

void JPFrameServices::UpdateUIOptions(const CStdStr<wchar_t>&, const std::vector<CStdStr<wchar_t>>&)
{
}

void JPFrameServices::EnableUIs(const CStdStr<wchar_t>&, bool) {}

void JPFrameServices::GetUIGroups(std::vector<KeyValue>&) {}

JPUIContainer* JPFrameServices::GetMixedMediaContainer() const
{
    return nullptr;
}

bool JPFrameServices::HasLayoutUI() const
{
    return false;
}

void JPFrameServices::EnableMixedMediaUI() {}

int JPFrameServices::ApplyBookletChoice(int, wxWindow*)
{
    return -1;
}

void JPFrameServices::LoadSelectedJobs() {}

void JPFrameServices::UpdateJobViewMixedMediaView() {}

void JPFrameServices::UpdateBasicViewControlUI() {}

void JPFrameServices::ReleaseJobOverviewContainer(JPUIContainer*) {}

void JPFrameServices::UpdateSummaryBasicView() {}

void JPFrameServices::OnBtnPrintProperties() {}

void JPFrameServices::LaunchHTMLFile(const wxString&) {}

wxString JPFrameServices::GetBookletMarkHelpFile() const
{
    return wxString();
}

void JPFrameServices::ShowBookletMakerHelps() {}
