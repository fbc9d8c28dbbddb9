#pragma once

#include "JPGroupControls.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/dynarray.h>

#include <vector>

class QnControlInfo;
class wxStaticBoxSizer;

// The image-shift sub-group: the switch, back-follows-front, the unit and the X and Y offsets of
// each side of the sheet, with four auto-repeating arrows around a page picture per side. The
// items keep one another consistent through update rules: the switch off disables the rest (and
// zeroes the offsets when the user turned it off), back-follows-front mirrors the front offsets
// to the back and disables the back, the unit shows every offset in that unit.
//
// The slot table keeps fixed positions whatever keys the model has: a key it lacks leaves its
// slot empty, and a missing X key also leaves out its side's arrows. The items are child windows;
// the table holds their ids. GUI thread only.
class JPUIImageShift : public JPGroupControls
{
public:
    // Slot positions.
    enum Slot
    {
        SwitchSlot = 0,
        AlignSlot = 1,
        UnitSlot = 2,
        FrontArrowsSlot = 3, // up, left, right, down
        FrontXSlot = 7,
        FrontYSlot = 8,
        BackArrowsSlot = 9,
        BackXSlot = 13,
        BackYSlot = 14,
        SlotCount = 15,
    };
    // Update rule types of the items.
    enum RuleType
    {
        AlignRule = 1,
        UnitRule = 2,
        FrontOffsetRule = 3,
        SwitchRule = 5,
    };
    static constexpr int ArrowUp = 0;
    static constexpr int ArrowLeft = 1;
    static constexpr int ArrowRight = 2;
    static constexpr int ArrowDown = 3;
    static constexpr int PagePicture = 19; // the common bitmap between the arrows

    // `keys`: switch, align, unit, front X, front Y, back X, back Y; an empty key for each the
    // model lacks.
    JPUIImageShift(long session, wxWindow* parent, const KeyValue& group,
                   const std::vector<CStdStr<wchar_t>>& keys);

    void UpdateUI(UIBase* changed, bool fromUser) override;
    void OnCommandEvent(wxCommandEvent& event) override;
    void EnableUIs(bool enable) override;

    // The window id in the slot; -1 for an empty slot or a position outside the table.
    int GetSlotId(int slot) const;
    // The item in the slot; null when the slot is empty.
    JPUIBase* GetSlotUI(int slot);
    const std::vector<int>& GetSlots() const { return m_slots; }
    bool IsUIDefined(int slot) const;
    // The field the arrow moves and the step; -1 when the id is no arrow or its field is absent.
    int GetArrowSizeUIID(int arrowId, int& step) const;
    // The two arrows that move the field (left and right for X, up and down for Y).
    void GetSizeArrowIDs(int fieldId, std::vector<int>& arrows) const;
    void UpdateArrow(int arrowId);
    void UpdateBackSame();
    void DisableUIs(bool reset);

private:
    void CreateUIs(long session, const std::vector<CStdStr<wchar_t>>& keys);
    JPUIBase* GetCtrlUI(long session, int slot, const CStdStr<wchar_t>& key);
    void CreateArrows(long session, int firstSlot);
    void LayoutBoxUI(wxStaticBoxSizer* box, bool back);
    void LayoutControls(wxStaticBoxSizer* front, wxStaticBoxSizer* back);
    void SetUpdateFlags();
    long GetUISetting(int id);
    bool IsArrowUI(int id) const;
    static bool IsUnitSizeControl(const JPUIBase* item);
    int SlotOf(int id) const;
    void EnableArrows(int fieldId, bool enable, const wxString& disablingKey);
    void UpdateAlign(UIBase* source, const wxArrayInt& targets);
    void UpdateUnits(UIBase* source, const wxArrayInt& targets);
    void SetSameSetting(JPUIBase* front, JPUIBase* back);
    bool IsSwitchOff();
    QnControlInfo& Model() const;
    wxBitmapBundle GetImageBitmap() const;

    std::vector<int> m_slots; // window id per slot position, -1 for an empty slot
};
