#pragma once

// Choice-type option controls over a UI session of the harness: a fixture on the option-controls
// device (tests/fixtures/ui/option-controls.ppd) with a main-window stand-in that passes refreshes
// to its container, scripted constraint dialogs, and one container in the test's frame that the
// controls are added to as a feature panel adds them.
#include "OptionContainers.h"

#include "EventPump.h"
#include "UserInput.h"

#include "QnUnknownSetting.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <string>

class ChoiceControlTest : public OptionContainerTest
{
protected:
    // The session's index; scope 4 allows the unknown value, scope 1 does not.
    long Open(JPUIScope scope = 1, const std::string& fixture = "option-controls.ppd")
    {
        const long session = OptionContainerTest::Open(1, scope, fixture);
        m_container = AddContainer(session);
        m_container->SetSize(Frame().GetClientSize());
        return session;
    }

    RecordingContainer* Container() const { return m_container; }
    // The control in the container, showing the model's value, laid out and drawn.
    template <typename Item> Item* Add(Item* item) { return AddShown(m_container, item); }

    void Set(const std::wstring& key, const std::wstring& value)
    {
        ASSERT_GE(Model().SetControlSetting(key, value), 0) << "setting up " << value;
    }
    bool Called(const std::string& call)
    {
        const std::vector<std::string>& calls = Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

private:
    RecordingContainer* m_container = nullptr; // a child window of the test's frame
};

// A control that counts and records the values it is asked to write.
template <typename Control> class WriteRecording : public Control
{
public:
    using Control::Control;
    long SetControlSetting(const CStdStr<wchar_t>& value) override
    {
        m_written.push_back(value);
        m_statuses.push_back(Control::SetControlSetting(value));
        return m_statuses.back();
    }

    std::vector<CStdStr<wchar_t>> m_written;
    std::vector<long> m_statuses;
};

// A square picture of one colour.
inline wxBitmap FilledPicture(const wxColour& colour, int side)
{
    wxBitmap picture(side, side);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
    }
    return picture;
}
