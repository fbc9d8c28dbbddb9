#pragma once

// Small UI items for the framework's tests.
#include "UIBase.h"
#include "UIContainer.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <vector>

// An item whose run is its panel (id) and `fields` text fields after it (id + 1, ...), laid out
// in a row.
class RunItem : public UIBase
{
public:
    RunItem(wxWindow* parent, int id, int fields, const wxString& key = wxEmptyString)
        : UIBase(parent, key, id)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (int i = 1; i <= fields; ++i) {
            row->Add(new wxTextCtrl(this, id + i, wxEmptyString), wxSizerFlags().Border());
            ++m_nUIIdCount;
        }
        SetSizerAndFit(row);
    }
    wxTextCtrl* Field(int i) const { return static_cast<wxTextCtrl*>(FindWindow(m_nUIId + i)); }
    void SetName(const wxString& name) { m_strUIName = name; }
};

// An item with a display name and a text value.
class ValueItem : public RunItem
{
public:
    ValueItem(wxWindow* parent, int id, const wxString& key, const wxString& name,
              const wxString& value)
        : RunItem(parent, id, 0, key), m_value(value)
    {
        SetName(name);
    }
    using UIBase::GetUISelection;
    void GetUISelection(wxString& text) const override { text = m_value; }

private:
    wxString m_value;
};

// An item whose validation answers as told and counts the questions; a refusal hands back its
// field (when it has one).
class CheckedItem : public RunItem
{
public:
    CheckedItem(wxWindow* parent, int id, bool valid, bool handsBackField = true)
        : RunItem(parent, id, 1), m_valid(valid), m_handsBackField(handsBackField)
    {}
    bool ValidateSetting(wxControl** failing) override
    {
        ++asked;
        if (!m_valid && m_handsBackField)
            *failing = Field(1);
        return m_valid;
    }
    int asked = 0;

private:
    bool m_valid;
    bool m_handsBackField;
};

// A container that records the ids its OnUIEvents receives.
class RecordingContainer : public UIContainer
{
public:
    using UIContainer::UIContainer;
    bool OnUIEvents(int id) override
    {
        ids.push_back(id);
        return UIContainer::OnUIEvents(id);
    }
    std::vector<int> ids;
};

// A drop-down stand-in: a panel with a field, which takes an Escape or wheel key-down (0) while
// it is open.
class DropDown : public wxPanel
{
public:
    explicit DropDown(wxWindow* parent) : wxPanel(parent)
    {
        field = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& key) {
            keys.push_back(key.GetKeyCode());
            if (!open)
                key.Skip();
        });
    }
    wxTextCtrl* field;
    bool open = false;
    std::vector<int> keys;
};
