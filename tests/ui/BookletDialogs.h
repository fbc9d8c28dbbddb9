#pragma once

// The booklet maker wizard and the gang-up print dialog over a UI session on
// tests/fixtures/ui/booklet-dialogs.ppd: the booklet pages' fixture with the dialog built on
// the test's frame and driven from inside its modal loop.
#include "BookletPages.h"

#include "BmDlgBookletMaker.h"

#include <wx/button.h>

class BookletDialogTest : public BookletPageTest
{
protected:
    // The session (jobs selected, the driver or KRD scope), the settings written in order after
    // a pre-printed cover input, with which the model takes any booklet type.
    void OpenDialogs(const std::vector<KeyValue>& settings = {}, int jobs = 1,
                     const std::wstring& controlScope = L"KRD")
    {
        OpenBooklet("booklet-dialogs.ppd", jobs, /*catalog=*/true, controlScope);
        Container()->Hide();
        ASSERT_GE(Model().SetControlCurrentSetting(L"*QnTray3Unit", L"NotInstalled"), 0);
        Set(L"*QnBookCoverInType", L"PrePrinted");
        for (const KeyValue& setting : settings)
            Set(setting.key, setting.value);
    }
    // Every selected job's value of the key, then the model reads them back as its current one.
    void SetJobs(const std::wstring& key, const std::vector<std::wstring>& values)
    {
        for (std::size_t job = 0; job < values.size(); ++job)
            ASSERT_GE(Model().SetJobControlSetting(static_cast<int32_t>(job),
                                                   KeyValue(key, values[job])),
                      0)
                << wxString(key) << " " << wxString(values[job]);
        Model().LoadSelectedJobsControls({key});
    }
    std::vector<std::wstring> JobValues(const std::wstring& key, int jobs) const
    {
        std::vector<std::wstring> values;
        for (int32_t job = 0; job < jobs; ++job)
            values.push_back(JobValue(job, key));
        return values;
    }
    bool IsOptionEnabled(const wchar_t* key, const wchar_t* option) const
    {
        bool enabled = false;
        Model().GetControlOptionEnabled(key, option, enabled);
        return enabled;
    }

    static int ShownPage(const BmDlgBookletMaker& dialog)
    {
        int index = -1;
        dialog.GetCurrentBasicUI(index);
        return index;
    }
    static void Press(wxWindow& dialog, const JPUIBase* button)
    {
        ASSERT_NE(button, nullptr);
        ClickButton(dialog, button->GetUIId());
    }
    static wxString Label(const JPUIBase* button)
    {
        const wxWindow* widget = button->FindWindow(button->GetUIId());
        return widget != nullptr ? widget->GetLabel() : wxString();
    }
};
