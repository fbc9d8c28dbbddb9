/*
 * Answers the calls of both window interfaces with fixed results, so code that needs a main window
 * can run without one. Creating the UI reports OK, while a modal run reports Cancel and the
 * queries report false, null or failure. Output arguments are left untouched, so a caller sees
 * whatever it passed in.
 */
#pragma once

// A stand-in main window that does nothing and offers nothing: tests derive from it and override
// only the calls they watch or answer.
#include "JPFrameServices.h"
#include "JPUIWindow.h"
#include "QnModelResult.h"

#include <vector>

class QuietWindow : public JPUIWindow, public JPFrameServices
{
public:
    // JPUIWindow
    int32_t CreateUI(JP_UI_TYPE) override { return CommandOK; }
    int32_t ShowModal() override { return CommandCancel; }
    bool IsPrinted() const override { return false; }
    void ExitUI() override {}
    bool OpenConstraintDlg() override { return false; }
    void GetUIGroupControlKeys(const CStdStr<wchar_t>&, std::vector<CStdStr<wchar_t>>&) override {}
    void UpdateUIFromControl(const CStdStr<wchar_t>&) override {}
    void EnableControlUI(const CStdStr<wchar_t>&) override {}
    void UpdateJobOverviewSetting(const KeyValue&) override {}
    bool GetPageRangeOffers(bool&, bool&) override { return false; }
    void AddSummaryUpdateKey(const CStdStr<wchar_t>&) override {}
    void PreviewJob(const CStdStr<wchar_t>&) override {}

    // JPFrameServices
    void UpdateUIFromControl(const CStdStr<wchar_t>&, wxWindow*) override {}
    void SettingChanged() override {}
    // Fails without writing the text; PresetsWindow overrides this to clear it as well.
    int32_t GetMixedMediaValueName(long, const CStdStr<wchar_t>&, const CStdStr<wchar_t>&,
                                   CStdStr<wchar_t>&) override
    {
        return kModelResultFailed;
    }
    // Null tells the caller that no control stands for the keyword.
    JPUIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>&) override { return nullptr; }
    void SelectGroupPanel(wxWindow*) override {}
};
