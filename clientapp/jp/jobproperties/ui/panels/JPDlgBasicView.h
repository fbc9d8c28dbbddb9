#pragma once

#include "JPDlgContainer.h"

#include <memory>
#include <vector>

class BasicViewLists;
class CNVerticalHeaderCtrl;
class wxListBox;

// The Customize Basic dialog: "Available Properties", the options that may stand in the basic
// panel grouped by feature panel, beside "Current Properties", the basic key list in its order.
// Buttons move keys between the lists and reorder the current list; "&Defaults" loads the
// model's shortcut keys. OK stores a changed list in the session's UI state and ends with
// IdStored; Cancel, and OK without a change, end with IdUnchanged. The list rules live in
// BasicViewLists; this class mirrors them into the two list widgets.
//
// Built on the basic panel's stack for one modal run; the widgets are child windows. GUI thread
// only.
class JPDlgBasicView : public JPDlgContainer
{
public:
    static constexpr int IdDefaults = 4000;
    static constexpr int IdStored = wxID_OK;        // 5100
    static constexpr int IdUnchanged = wxID_CANCEL; // 5101

    JPDlgBasicView(long session, wxWindow* parent);
    ~JPDlgBasicView() override;

    // OK, Cancel, "&Defaults" and the list buttons. False when the dialog ended or the press
    // only closed an open drop-down.
    bool OnUIEvents(int id) override;

    // What OK does: stores a changed list; the code the dialog ends with.
    int Confirm();
    void AddTo();
    void RemoveFrom();
    void MoveUp();
    void MoveDown();
    void Defaults();
    // The buttons follow the selections of both lists.
    void UpdateButtons();

    CNVerticalHeaderCtrl* GetAvailableList() const { return m_available; }
    wxListBox* GetCurrentList() const { return m_current; }
    const BasicViewLists& GetLists() const { return *m_lists; }
    int GetAddId() const { return m_addId; }
    int GetRemoveId() const { return m_removeId; }
    int GetMoveUpId() const { return m_moveUpId; }
    int GetMoveDownId() const { return m_moveDownId; }

private:
    void CreateUI();
    void InitKeys();
    // Both lists show the keys anew: current the keys, available the rest.
    void InitUI(const std::vector<CStdStr<wchar_t>>& keys);
    // The current list shows the rows of the lists, these selected.
    void ShowCurrent(const std::vector<int>& selected);
    std::vector<int> CurrentSelections() const;
    void RefreshAvailable();
    void EnableButton(int id, bool enable);
    void OnListBox(wxCommandEvent& event);

    int m_addId;
    int m_removeId;
    int m_moveUpId;
    int m_moveDownId;
    CNVerticalHeaderCtrl* m_available = nullptr; // child window
    wxListBox* m_current = nullptr;              // child window
    std::unique_ptr<BasicViewLists> m_lists;
};
