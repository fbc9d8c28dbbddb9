/*
 * Builds the image shift controls and keeps the offsets, arrows and unit of the two page sides in
 * step. The constructor turns an ordered key list into controls and records their ids in m_slots,
 * where -1 marks a slot that was not built. SetUpdateFlags attaches rules to the controls,
 * UpdateUI runs them when a control changes, and OnCommandEvent turns arrow presses into offset
 * steps. With the align box on, the back offsets follow the front ones, and with the switch off
 * everything else is disabled.
 */
#include "JPUIImageShift.h"

#include "JPUICheckBox.h"
#include "JPUIControlType.h"
#include "JPUIRadioButton.h"
#include "JPUIUnitSize.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnUnknownSetting.h"
#include "UILanguageManager.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int SwitchStyle = 771;
constexpr int UnitStyle = 257;
constexpr int OffsetStyle = 276;
constexpr int IndentPx = 16;
constexpr int GapPx = 10;
constexpr int NoteGapPx = 6;
constexpr int ArrowRowBorderPx = 30;
constexpr int KeyCount = 7;
const wchar_t* const BackXKey = L"*QnImageBackX";
const wchar_t* const ShiftUnit = L"Point";

// The arrow kinds of JPUIBase in slot order: up, left, right, down.
constexpr int ArrowKinds[] = {3, 1, 2, 4};

// An offset field named for its side and axis ("Front X"), as messages and tips call it.
class OffsetField : public JPUIUnitSize
{
public:
    OffsetField(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                const CStdStr<wchar_t>& axis, const wxString& side)
        : JPUIUnitSize(session, parent, key, axis, OffsetStyle, wxHORIZONTAL, ShiftUnit, ShiftUnit)
    {
        m_strUIName = side + " " + wxString(axis);
    }
};

// The slot of the key at `index` in the key list.
int SlotOfKey(int index)
{
    // The position in the key list alone decides a key's role, so callers must keep this order:
    // index 3 is the front X offset and index 5 the back X offset. The index must lie between 0
    // and KeyCount - 1.
    constexpr int slots[KeyCount] = {JPUIImageShift::SwitchSlot, JPUIImageShift::AlignSlot,
                                     JPUIImageShift::UnitSlot,   JPUIImageShift::FrontXSlot,
                                     JPUIImageShift::FrontYSlot, JPUIImageShift::BackXSlot,
                                     JPUIImageShift::BackYSlot};
    return slots[index];
}

bool IsEmptyValue(const CStdStr<wchar_t>& value)
{
    return value.empty() || IsUnknownSetting(value);
}

bool IsZero(const CStdStr<wchar_t>& value)
{
    // True for a text made of zeros only, such as "0" or "00", and for an empty one.
    return value.find_first_not_of(L"0") == CStdStr<wchar_t>::npos;
}

// The value mirrored: a leading "-" goes, else one comes; zero stays zero.
CStdStr<wchar_t> Mirrored(const CStdStr<wchar_t>& value)
{
    if (IsEmptyValue(value) || IsZero(value))
        return value;
    // Works on the text, so no digits are lost in a conversion: "12" becomes "-12" and "-12"
    // becomes "12".
    if (value[0] == L'-')
        return value.substr(1);
    return L"-" + value;
}

CStdStr<wchar_t> UnitOfKey(const wxString& key)
{
    // The unit is recognised by a case-sensitive part of the choice's key; a key with neither word
    // means millimetres.
    if (key.Contains("Inch"))
        return L"Inch";
    if (key.Contains("Point"))
        return L"Point";
    return L"MM";
}

} // namespace

JPUIImageShift::JPUIImageShift(long session, wxWindow* parent, const KeyValue& group,
                               const std::vector<CStdStr<wchar_t>>& keys)
    : JPGroupControls(session, parent, group, 0), m_slots(SlotCount, -1)
{
    SetScrollbars(0, 0, 0, 0);
    // Every slot holds -1 by now, so a slot whose key is absent reads as not built.
    CreateUIs(session, keys);
}

// --- Building ---

void JPUIImageShift::CreateUIs(long session, const std::vector<CStdStr<wchar_t>>& keys)
{
    // The boxes are made before the controls they surround, since a static box created later can
    // cover its siblings on some platforms.
    auto* front = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, UILanguageManager::Localize1("Front")), wxVERTICAL);
    auto* back = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, UILanguageManager::Localize1("Back")), wxVERTICAL);
    // Surplus keys are ignored, and a shorter list leaves the remaining slots unbuilt.
    const int count = std::min<int>(KeyCount, static_cast<int>(keys.size()));
    for (int index = 0; index < count; ++index) {
        // An empty key still takes up its position, so the keys after it keep their roles.
        if (keys[static_cast<std::size_t>(index)].empty())
            continue;
        const int slot = SlotOfKey(index);
        // A side's four arrows are made along with its X field, just before it. A side without an
        // X key gets no arrows.
        if (slot == FrontXSlot || slot == BackXSlot)
            CreateArrows(session, slot == FrontXSlot ? FrontArrowsSlot : BackArrowsSlot);
        JPUIBase* item = GetCtrlUI(session, slot, keys[static_cast<std::size_t>(index)]);
        AddUIBase(item, /*inDialog=*/false);
        m_slots[static_cast<std::size_t>(slot)] = item->GetUIId();
    }
    // The rules store control ids, so they can be set only after the slots are filled.
    SetUpdateFlags();
    LayoutControls(front, back);
}

JPUIBase* JPUIImageShift::GetCtrlUI(long session, int slot, const CStdStr<wchar_t>& key)
{
    if (slot == SwitchSlot || slot == AlignSlot)
        return new JPUICheckBox(session, this, key, SwitchStyle);
    if (slot == UnitSlot)
        return new JPUIRadioButton(session, this, key, UnitStyle, 0);
    const bool isY = slot == FrontYSlot || slot == BackYSlot;
    // Relies on the slot order, in which the front slots come before BackArrowsSlot.
    const wxString side = slot < BackArrowsSlot ? Tr("Front") : Tr("Back");
    auto* field = new OffsetField(session, this, key, isY ? L"Y" : L"X", side);
    // The X range stays hidden because the Y field's text serves both offsets of the side.
    if (!isY)
        field->GetRangeUI()->Hide();
    field->SetRangeFormat(L"(%s-%s)");
    return field;
}

void JPUIImageShift::CreateArrows(long session, int firstSlot)
{
    // ArrowKinds and the slots share one order, so the second arrow made is the left one and goes
    // to firstSlot + 1.
    for (int i = 0; i < 4; ++i) {
        auto* arrow = new JPUIBase(session, this, ArrowKinds[i]);
        AddUIBase(arrow, /*inDialog=*/false);
        m_slots[static_cast<std::size_t>(firstSlot + i)] = arrow->GetUIId();
    }
}

void JPUIImageShift::SetUpdateFlags()
{
    // Leaves out slots that were not built, so that a rule's targets are real ids.
    auto ids = [this](std::initializer_list<int> slots) {
        wxArrayInt found;
        for (int slot : slots) {
            if (IsUIDefined(slot))
                found.Add(GetSlotId(slot));
        }
        return found;
    };
    // The switch rule affects all the controls, and UpdateUI reads no target for it.
    if (JPUIBase* item = GetSlotUI(SwitchSlot))
        item->AddUpdateUIInfo(SwitchRule, -1);
    if (JPUIBase* item = GetSlotUI(AlignSlot))
        item->AddUpdateUIInfo(AlignRule, ids({BackXSlot, BackYSlot}));
    if (JPUIBase* item = GetSlotUI(UnitSlot))
        item->AddUpdateUIInfo(UnitRule, ids({FrontXSlot, FrontYSlot, BackXSlot, BackYSlot}));
    // No targets are listed, because UpdateBackSame finds the back fields by slot.
    for (int slot : {FrontXSlot, FrontYSlot}) {
        if (JPUIBase* item = GetSlotUI(slot))
            item->AddUpdateUIInfo(FrontOffsetRule, wxArrayInt());
    }
}

void JPUIImageShift::LayoutControls(wxStaticBoxSizer* front, wxStaticBoxSizer* back)
{
    wxSizer* layout = GetLayoutSizer();
    // Each slot is tested before use here, so the layout also works with a partial key list.
    if (JPUIBase* item = GetSlotUI(SwitchSlot)) {
        layout->Add(item, 0, wxLEFT, IndentPx);
        layout->Add(0, GapPx);
    }
    std::vector<wxBoxSizer*> columns;
    CreateSizers(columns, 2);
    if (JPUIBase* item = GetSlotUI(AlignSlot))
        columns[0]->Add(item);
    if (JPUIBase* item = GetSlotUI(UnitSlot))
        columns[1]->Add(item);
    layout->Add(0, GapPx);
    auto* sides = new wxBoxSizer(wxHORIZONTAL);
    sides->Add(front);
    sides->Add(back, 0, wxLEFT, GapPx);
    layout->Add(sides, 0, wxLEFT, IndentPx);
    LayoutBoxUI(front, /*back=*/false);
    LayoutBoxUI(back, /*back=*/true);
    layout->Add(0, NoteGapPx);
    wxStaticText* note = UIBase::CreateStaticUI(
        this,
        UILanguageManager::Localize1("Note: Values entered may cause images to bleed off page."),
        /*useUIFace=*/false);
    note->SetFont(note->GetFont().Bold());
    // GTK takes the bold font into the label's best size only once it is drawn.
    note->SetMinSize(note->GetTextExtent(note->GetLabel()));
    layout->Add(note, 0, wxLEFT, IndentPx);
    layout->Add(0, GapPx);
    layout->Layout();
}

void JPUIImageShift::LayoutBoxUI(wxStaticBoxSizer* box, bool back)
{
    const int arrows = back ? BackArrowsSlot : FrontArrowsSlot;
    // The arrows surround the page picture: up above, left and right beside it, down below. The
    // offset fields follow underneath.
    if (JPUIBase* up = GetSlotUI(arrows + ArrowUp))
        box->Add(up, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (JPUIBase* left = GetSlotUI(arrows + ArrowLeft))
        row->Add(left, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, GetImageBitmap()));
    if (JPUIBase* right = GetSlotUI(arrows + ArrowRight))
        row->Add(right, 0, wxALIGN_CENTER_VERTICAL);
    box->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, ArrowRowBorderPx);
    if (JPUIBase* down = GetSlotUI(arrows + ArrowDown))
        box->Add(down, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, GapPx);
    if (JPUIBase* x = GetSlotUI(back ? BackXSlot : FrontXSlot))
        box->Add(x, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, GapPx);
    // The range text belongs to the Y field, so a side without one has nothing more to place.
    auto* y = dynamic_cast<JPUIFloatSpin*>(GetSlotUI(back ? BackYSlot : FrontYSlot));
    if (y == nullptr)
        return;
    box->Add(y, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, GapPx);
    // One range text per side, under the Y field, for both offsets of the side.
    wxStaticText* range = y->GetRangeUI();
    // A window may be in one sizer only, so the text leaves the field's sizer before it joins the
    // box. It also has to become a child of this container, whose sizer now places it.
    if (wxSizer* own = range->GetContainingSizer())
        own->Detach(range);
    range->Reparent(this);
    box->Add(range, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, GapPx);
    // Lays the field out again now that its range text is gone.
    y->Layout();
}

// --- Rules ---

void JPUIImageShift::UpdateUI(UIBase* changed, bool fromUser)
{
    if (changed == nullptr)
        return;
    // A control may carry several rules, and each is applied in turn.
    for (const UIUpdateInfo& rule : changed->GetUpdateInfoSet()) {
        switch (rule.m_nType) {
        case SwitchRule:
            // Values are reset only when the user turns the switch off. A refresh from the program
            // disables the controls but keeps their values.
            if (GetUISetting(changed->GetUIId()) == 0)
                DisableUIs(/*reset=*/fromUser);
            else
                EnableUIs(true);
            break;
        case AlignRule:
            UpdateAlign(changed, rule.m_arrIds);
            break;
        case UnitRule:
            UpdateUnits(changed, rule.m_arrIds);
            break;
        case FrontOffsetRule:
            UpdateBackSame();
            break;
        default:
            break;
        }
    }
}

void JPUIImageShift::OnCommandEvent(wxCommandEvent& event)
{
    // The offset is stepped before the container handles the event, which it does for arrows and
    // other controls alike.
    if (IsArrowUI(event.GetId()))
        UpdateArrow(event.GetId());
    JPUIContainer::OnUIEvents(event.GetId());
}

void JPUIImageShift::EnableUIs(bool enable)
{
    JPUIContainer::EnableUIs(enable);
    // The base has just enabled controls without regard to the switch, so an off switch is applied
    // again. Nothing is reset here.
    if (IsSwitchOff())
        DisableUIs(/*reset=*/false);
}

void JPUIImageShift::DisableUIs(bool reset)
{
    JPUIBase* toggle = GetSlotUI(SwitchSlot);
    if (toggle == nullptr)
        return;
    const std::vector<JPUIBase*> items = Items();
    for (JPUIBase* item : items) {
        // The switch itself has to stay usable, or it could not be turned on again.
        if (item == toggle)
            continue;
        item->EnableUI(false);
        // Records the switch's key as the reason the control is disabled.
        item->AddDisabledKey(toggle->GetKey());
    }
    if (!reset)
        return;
    for (JPUIBase* item : items) {
        CStdStr<wchar_t> value;
        // Controls without a setting, or with an empty or unknown one, are left alone so that they
        // do not gain a value.
        if (item == toggle || !item->GetControlSetting(value) || IsEmptyValue(value))
            continue;
        // The control is set to 0 first, and its setting is then taken from it.
        item->SetUISelection(0L);
        SetControlFromUI(item);
    }
    // The unit choice may just have been reset too, so the offset fields are brought to the unit
    // it now shows.
    if (JPUIBase* unit = GetSlotUI(UnitSlot)) {
        for (const UIUpdateInfo& rule : unit->GetUpdateInfoSet()) {
            if (rule.m_nType == UnitRule)
                UpdateUnits(unit, rule.m_arrIds);
        }
    }
}

void JPUIImageShift::UpdateAlign(UIBase* source, const wxArrayInt& targets)
{
    // The switch outranks alignment; going on could enable fields that it has disabled.
    if (IsSwitchOff())
        return;
    const bool follow = GetUISetting(source->GetUIId()) != 0;
    for (int id : targets) {
        JPUIBase* field = dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(id));
        if (field == nullptr)
            continue;
        // While the back follows the front its fields are locked. Otherwise the model decides
        // whether they may be used.
        bool enable = !follow;
        if (enable)
            (void)Model().GetControlEnabled(field->GetKey().ToStdWstring(), enable);
        field->EnableUI(enable);
        if (!enable)
            field->AddDisabledKey(source->GetKey());
        // The arrows of an offset share its state, or they could still change a locked field.
        EnableArrows(id, enable, source->GetKey());
        // Copies the front values at once, without waiting for the next front change. The targets
        // are the two back fields, so an id other than back X means back Y.
        if (follow)
            SetSameSetting(GetSlotUI(id == GetSlotId(BackXSlot) ? FrontXSlot : FrontYSlot), field);
    }
}

void JPUIImageShift::UpdateUnits(UIBase* source, const wxArrayInt& targets)
{
    wxString key;
    source->GetUISetting(key);
    // Without a known unit the fields keep the one they have.
    if (IsEmptyValue(key.ToStdWstring()))
        return;
    const CStdStr<wchar_t> unit = UnitOfKey(key);
    for (int id : targets) {
        auto* field = dynamic_cast<JPUIUnitSize*>(GetUIBaseFromUIId(id));
        if (!IsUnitSizeControl(field))
            continue;
        field->UpdateUnits(unit);
        // The number shown was in the former unit, so the field is filled from its setting again.
        field->SetUIFromControl();
    }
}

void JPUIImageShift::UpdateBackSame()
{
    // Without an align box, or with it unticked, the back offsets are independent.
    if (!IsUIDefined(AlignSlot) || GetUISetting(GetSlotId(AlignSlot)) == 0)
        return;
    SetSameSetting(GetSlotUI(FrontXSlot), GetSlotUI(BackXSlot));
    SetSameSetting(GetSlotUI(FrontYSlot), GetSlotUI(BackYSlot));
}

void JPUIImageShift::SetSameSetting(JPUIBase* front, JPUIBase* back)
{
    if (front == nullptr || back == nullptr)
        return;
    // Copies the stored setting rather than the text shown; if the front has none to give, the
    // back stays unchanged.
    CStdStr<wchar_t> value;
    if (!front->GetControlSetting(value))
        return;
    // Only X changes sign: a front X of 12 gives a back X of -12, while Y is copied as it is.
    if (back->GetKey() == BackXKey)
        value = Mirrored(value);
    (void)back->SetControlSetting(value);
    back->SetUIFromControl();
}

// --- Arrows ---

void JPUIImageShift::UpdateArrow(int arrowId)
{
    int step = 0;
    // This call also sets `step`, which is used further down. An id that is no arrow finds no
    // offset field, and the method ends at the check below.
    auto* field = dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(GetArrowSizeUIID(arrowId, step)));
    if (!IsUnitSizeControl(field))
        return;
    field->SetUISelection(field->GetUISelection() + step);
    SetControlFromUI(field->GetUIId());
    // Must follow the storing of the new value, because the copy reads the front settings.
    UpdateBackSame();
}

int JPUIImageShift::GetArrowSizeUIID(int arrowId, int& step) const
{
    const int slot = SlotOf(arrowId);
    // A side's arrow slots run from its first arrow up to, but not including, its X slot.
    const bool front = slot >= FrontArrowsSlot && slot < FrontXSlot;
    const bool back = slot >= BackArrowsSlot && slot < BackXSlot;
    if (!front && !back)
        return -1;
    const int arrow = slot - (front ? FrontArrowsSlot : BackArrowsSlot);
    const bool isY = arrow == ArrowUp || arrow == ArrowDown;
    // Up and right add 1, down and left subtract 1. The back's left arrow therefore gives -1 and
    // the back X field.
    step = arrow == ArrowUp || arrow == ArrowRight ? 1 : -1;
    if (front)
        return GetSlotId(isY ? FrontYSlot : FrontXSlot);
    return GetSlotId(isY ? BackYSlot : BackXSlot);
}

// The reverse of GetArrowSizeUIID: a Y field yields up and down, an X field left and right. Ids
// are appended to `arrows`, arrows not built are skipped, and an id that is no offset field adds
// nothing.
void JPUIImageShift::GetSizeArrowIDs(int fieldId, std::vector<int>& arrows) const
{
    const int slot = SlotOf(fieldId);
    const bool front = slot == FrontXSlot || slot == FrontYSlot;
    if (!front && slot != BackXSlot && slot != BackYSlot)
        return;
    const int first = front ? FrontArrowsSlot : BackArrowsSlot;
    const bool isY = slot == FrontYSlot || slot == BackYSlot;
    for (int arrow : {isY ? ArrowUp : ArrowLeft, isY ? ArrowDown : ArrowRight}) {
        if (IsUIDefined(first + arrow))
            arrows.push_back(GetSlotId(first + arrow));
    }
}

void JPUIImageShift::EnableArrows(int fieldId, bool enable, const wxString& disablingKey)
{
    // `disablingKey` is recorded on each arrow only when it is being disabled.
    std::vector<int> arrows;
    GetSizeArrowIDs(fieldId, arrows);
    for (int id : arrows) {
        UIBase* arrow = GetUIBaseFromUIId(id);
        if (arrow == nullptr)
            continue;
        arrow->EnableUI(enable);
        if (!enable)
            arrow->AddDisabledKey(disablingKey);
    }
}

bool JPUIImageShift::IsArrowUI(int id) const
{
    const int slot = SlotOf(id);
    return (slot >= FrontArrowsSlot && slot < FrontXSlot) ||
           (slot >= BackArrowsSlot && slot < BackXSlot);
}

// --- Slots ---

int JPUIImageShift::GetSlotId(int slot) const
{
    // A slot out of range reads the same as one not built.
    return slot >= 0 && slot < static_cast<int>(m_slots.size())
               ? m_slots[static_cast<std::size_t>(slot)]
               : -1;
}

JPUIBase* JPUIImageShift::GetSlotUI(int slot)
{
    return IsUIDefined(slot) ? dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(GetSlotId(slot)))
                             : nullptr;
}

bool JPUIImageShift::IsUIDefined(int slot) const
{
    return GetSlotId(slot) != -1;
}

int JPUIImageShift::SlotOf(int id) const
{
    // Unbuilt slots hold -1, so a search for -1 would wrongly match the first of them.
    if (id == -1)
        return -1;
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
        if (m_slots[slot] == id)
            return static_cast<int>(slot);
    }
    return -1;
}

long JPUIImageShift::GetUISetting(int id)
{
    UIBase* item = GetUIBaseFromUIId(id);
    // A missing control reads as 0, the same as an unticked box, so callers that must tell the two
    // apart test the slot first.
    return item != nullptr ? item->GetUISelection() : 0;
}

bool JPUIImageShift::IsUnitSizeControl(const JPUIBase* item)
{
    return item != nullptr && item->GetUIType() == JPUIControlType::UnitSize;
}

bool JPUIImageShift::IsSwitchOff()
{
    // A sub-group without a switch is never off.
    return IsUIDefined(SwitchSlot) && GetUISetting(GetSlotId(SwitchSlot)) == 0;
}

wxBitmapBundle JPUIImageShift::GetImageBitmap() const
{
    return GetGlobalData()->GetCommonBundle(PagePicture);
}

QnControlInfo& JPUIImageShift::Model() const
{
    // The session must still be registered and have its model when this is called.
    return *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
}
