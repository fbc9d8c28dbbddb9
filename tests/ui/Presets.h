#pragma once

// The presets' GUI tests: a presets session with the display's test frame, and an answer for
// the preset name dialog.
#include "EventPump.h"
#include "GuiTest.h"
#include "ModalTesting.h"
#include "PresetsSession.h"

#include "DlgPresetName.h"

#include <wx/combobox.h>

// Answers the preset name dialog: records the proposed name, types `name` and ends with `result`.
class ExpectPresetName : public wxExpectModalBase<DlgPresetName, ExpectPresetName>
{
public:
    ExpectPresetName(const wxString& name, int result, wxString* proposal = nullptr)
        : m_name(name), m_result(result), m_proposal(proposal)
    {}

protected:
    int OnInvoked(DlgPresetName* dialog) const override
    {
        if (m_proposal != nullptr)
            *m_proposal = dialog->GetName();
        dialog->GetCombo()->SetValue(m_name);
        return m_result;
    }

private:
    wxString m_name;
    int m_result;
    wxString* m_proposal;
};

class PresetsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_session = std::make_unique<PresetsSession>();
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        m_session.reset();
    }

    PresetsSession& Session() { return *m_session; }
    QnControlInfo& Model() { return m_session->Model(); }
    long Id() const { return m_session->Id(); }
    CStdStr<wchar_t> Current(const std::wstring& key)
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }

private:
    std::unique_ptr<PresetsSession> m_session;
};
