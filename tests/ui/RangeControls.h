#pragma once

// The mailbox-number, pages-per-sheet and print-range controls in a shown option container over
// a UI session of tests/fixtures/ui/range-controls.ppd (or another description file of
// tests/fixtures/ui), with a main window that records what it is asked and lets the print-range
// control answer for the print range (OptionContainers.h). The server's features may be given.
#include "EventPump.h"
#include "OptionContainers.h"

#include "JPJob.h"
#include "JobManager.h"

#include "QnUnknownSetting.h"

#include <wx/radiobut.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

using ServerFeatures = std::map<std::wstring, std::optional<std::wstring>>;

// A server that offers variable-data record ranges and imposition.
inline ServerFeatures RecordsAndSheets()
{
    return {{L"VDPImpose", L"30"}, {L"VARNOVERSION", L"30"}};
}

class RangeControlTest : public ShownContainerTest
{
protected:
    // The session's index; scope 4 allows the unknown value, scope 1 does not.
    long Open(int jobs = 1, JPUIScope scope = 1, const ServerFeatures& features = {},
              const std::string& fixture = "range-controls.ppd")
    {
        return OpenOn(fixture, jobs, scope, features);
    }

    // The radio button clicked: checked, then its event as the toolkit sends it.
    static void Click(wxRadioButton* button)
    {
        button->SetValue(true);
        wxCommandEvent clicked(wxEVT_RADIOBUTTON, button->GetId());
        clicked.SetEventObject(button);
        clicked.SetInt(1);
        button->GetEventHandler()->ProcessEvent(clicked);
    }
    void Set(const std::wstring& key, const std::wstring& value)
    {
        ASSERT_GE(Model().SetControlSetting(key, value), 0) << "setting up " << value;
    }
    void SelectJobs(const std::vector<int32_t>& jobs) { Model().SetJobSelected(jobs); }
    JPJob& Job(int32_t index) const { return *Session().GetJobManager().GetJob(index); }
    bool Called(const std::string& call)
    {
        const std::vector<std::string>& calls = Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};
