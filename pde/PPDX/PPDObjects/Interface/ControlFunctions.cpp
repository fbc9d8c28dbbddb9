// Exported plain functions over single controls: any kind, Booleans, popups and integer ranges.

#include "PPDXInterface.h"

#include "Guarded.h"
#include "PPDXBooleanControl.h"
#include "PPDXPopupControl.h"
#include "PPDXRangeControl.h"

#include <climits>

namespace {

// Narrows a size to the exported 32-bit type and stops at the top instead of wrapping: 5 stays 5,
// while 3000000000 becomes 2147483647 and not a negative number.
int32_t Position(std::size_t position)
{
    return position > INT32_MAX ? INT32_MAX : static_cast<int32_t>(position);
}

// Shared end of FirstItem and NextItem. The record is cleared before the item is looked at, so at
// the end of a walk it holds two null pointers and not the previous choice.
bool Deliver(const _PopupItem* item, PPDXPopupItemInfo* info)
{
    if (info == nullptr)
        return false;
    *info = PPDXPopupItemInfo{};
    if (item == nullptr)
        return false;
    // Both fields point into the popup's item and nothing is copied for the caller, so they must
    // not be used after the item is gone.
    info->keyword = item->keyword;
    // A name that is null inside becomes a null pointer, which lets the caller test the pointer
    // alone.
    info->displayName = item->name.IsNull() ? nullptr : &item->name;
    return true;
}

} // namespace

extern "C" {

// The count goes through Position, so a huge one reads as 2147483647; a null control gives 0.
int32_t GetControlFlagCount(const PPDXControl* control)
{
    return control ? Position(control->ControlFlagCount()) : 0;
}

const char* GetFirstControlFlag(PPDXControl* control)
{
    return control ? control->FirstControlFlag() : nullptr;
}

const char* GetNextControlFlag(PPDXControl* control)
{
    return control ? control->NextControlFlag() : nullptr;
}

bool IsCommandControl(const PPDXControl* control)
{
    return control != nullptr && control->IsCommand();
}

bool IsSpoolerControl(const PPDXControl* control)
{
    return control != nullptr && control->IsSpooler();
}

bool IsSetupControl(const PPDXControl* control)
{
    return control != nullptr && control->IsSetup();
}

bool IsMacFJNControl(const PPDXControl* control)
{
    return control != nullptr && control->IsMacFJN();
}

bool IsMacImgShiftControl(const PPDXControl* control)
{
    return control != nullptr && control->IsMacImgShift();
}

bool IsNoCalderDriverUIControl(const PPDXControl* control)
{
    return control != nullptr && control->IsNoCalderDriverUI();
}

// The control is only tested for presence. The static ValidKeyword judges the keyword, so every
// non-null control gives the same answer for it.
bool IsValidControlKeyword(const PPDXControl* control, const char* keyword)
{
    return control != nullptr && PPDXControl::ValidKeyword(keyword);
}

size_t GetPostScript(PPDXControl* control, char* buffer)
{
    // size_t is named because the bare 0 would otherwise be deduced as int. A failure gives 0, the
    // same as a null control, so 0 means there is nothing to send.
    return CallGuarded<size_t>(0, [&] { return control ? control->PostScript(buffer) : 0; });
}

// The kind is not checked in this or the next two functions: each passes the control on, and a
// popup given here yields the popup's PostScript.
size_t BooleanPostScript(PPDXControl* control, char* buffer)
{
    return GetPostScript(control, buffer);
}

size_t PopupPostScript(PPDXControl* control, char* buffer)
{
    return GetPostScript(control, buffer);
}

size_t RangePostScript(PPDXControl* control, char* buffer)
{
    return GetPostScript(control, buffer);
}

// The return type leaves no room for a failure, so a caller that must know the outcome has to read
// the value back.
void ResetControlToDefault(PPDXControl* control)
{
    CallGuardedVoid([&] {
        if (control != nullptr)
            control->ResetToDefaultValue();
    });
}

void SetValue(PPDXBooleanControl* control, bool state)
{
    CallGuardedVoid([&] {
        if (control != nullptr)
            control->SetValue(state);
    });
}

bool IsTrue(const PPDXBooleanControl* control)
{
    return control != nullptr && control->IsTrue();
}

bool DefaultState(const PPDXBooleanControl* control)
{
    return control != nullptr && control->DefaultState();
}

const char* TrueDisplayText(const PPDXBooleanControl* control)
{
    return control ? control->TrueDisplayText() : nullptr;
}

const char* FalseDisplayText(const PPDXBooleanControl* control)
{
    return control ? control->FalseDisplayText() : nullptr;
}

// Positions count from 1, so 0 is free to mean no choice or no popup.
int32_t GetPopupValue(const PPDXPopupControl* popup)
{
    return popup ? Position(popup->GetValue()) : 0;
}

int32_t GetPopupDefaultValue(const PPDXPopupControl* popup)
{
    return popup ? Position(popup->DefaultValue()) : 0;
}

void SetPopupValue(PPDXPopupControl* popup, int32_t position)
{
    CallGuardedVoid([&] {
        // Negative positions are dropped before the cast, since -1 would turn into the largest
        // std::size_t. Zero and positions past the last item do reach SetValue, which has to deal
        // with them.
        if (popup != nullptr && position >= 0)
            popup->SetValue(static_cast<std::size_t>(position));
    });
}

int32_t PopupItemCount(const PPDXPopupControl* popup)
{
    return popup ? Position(popup->ItemCount()) : 0;
}

bool CanSelectMultipleItems(const PPDXPopupControl* popup)
{
    return popup != nullptr && popup->CanSelectMultipleItems();
}

const char* GetDefaultKeyword(const PPDXPopupControl* popup)
{
    return popup ? popup->GetDefaultKeyword() : nullptr;
}

const char* GetKeywordLocalName(const PPDXPopupControl* popup, const char* option)
{
    // The type is spelled out because nullptr alone would be deduced as std::nullptr_t, which
    // cannot carry the text's address.
    return CallGuarded<const char*>(
        nullptr, [&] { return popup ? popup->GetKeywordLocalName(option) : nullptr; });
}

size_t GetKeywordPSData(const PPDXPopupControl* popup, const char* option, char* buffer)
{
    return CallGuarded<size_t>(0,
                               [&] { return popup ? popup->GetKeywordPSData(option, buffer) : 0; });
}

bool IsKeywordSelected(const PPDXPopupControl* popup, const char* option)
{
    return popup != nullptr && popup->IsKeywordSelected(option);
}

// False covers a null popup, an option that matched no item and a failure inside the call.
bool SetKeywordSelect(PPDXPopupControl* popup, const char* option, bool select)
{
    return CallGuarded(false,
                       [&] { return popup != nullptr && popup->SetKeywordSelect(option, select); });
}

bool FirstItem(PPDXPopupControl* popup, PPDXPopupItemInfo* item)
{
    // The popup is stepped before Deliver looks at the record, so a call with a null item returns
    // false but still moves the walk. A null popup still clears the record.
    return Deliver(popup ? popup->FirstItem() : nullptr, item);
}

bool NextItem(PPDXPopupControl* popup, PPDXPopupItemInfo* item)
{
    return Deliver(popup ? popup->NextItem() : nullptr, item);
}

int64_t GetRangeValue(const PPDXRangeControl* range)
{
    return range ? range->GetValue() : 0;
}

int64_t GetRangeDefaultVal(const PPDXRangeControl* range)
{
    return range ? range->DefaultValue() : 0;
}

// A null range gives 0, so test the range before dividing by the result.
int64_t GetRangeIncrement(const PPDXRangeControl* range)
{
    return range ? range->Increment() : 0;
}

int64_t GetRangeMinimum(const PPDXRangeControl* range)
{
    return range ? range->MinVal() : 0;
}

int64_t GetRangeMaximum(const PPDXRangeControl* range)
{
    return range ? range->MaxVal() : 0;
}

// With an increment of 5 and limits of 0 and 100, the documented rounding stores 13 as 10 and 203
// as 100, so the value read back may differ from the one passed.
void SetRangeValue(PPDXRangeControl* range, int64_t value)
{
    if (range != nullptr)
        range->SetValue(value);
}

} // extern "C"
