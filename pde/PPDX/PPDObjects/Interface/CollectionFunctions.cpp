// Exported plain functions over control lists and the shortcut list.

#include "PPDXInterface.h"

#include "Guarded.h"
#include "PPDXControl.h"
#include "PPDXControls.h"
#include "PPDXShortcuts.h"

extern "C" {

// A null list returns before the search, so the variable behind kind keeps what the caller had in
// it; read the kind only when a control came back. The call is made without the CallGuarded shell,
// so the promise not to throw rests on the list's own Find.
PPDXControl* Find(const PPDXControls* controls, const char* keyword, CNTL_TYPE* kind,
                  const bool* exact)
{
    // IsExact turns the address into a value: a null exact asks for the whole keyword, and only an
    // address that holds false lets a part of it match.
    return controls ? controls->Find(keyword, kind, IsExact(exact)) : nullptr;
}

// Starts a walk that GetNext continues. Neither call takes a position, so the place is kept on the
// list's side, and both need the list non-const where Find takes it const.
PPDXControl* GetFirst(PPDXControls* controls, CNTL_TYPE* kind)
{
    return controls ? controls->First(kind) : nullptr;
}

// Null stands for the end of the walk and for a null list alike, so a loop that runs until null
// also copes with a missing list.
PPDXControl* GetNext(PPDXControls* controls, CNTL_TYPE* kind)
{
    return controls ? controls->Next(kind) : nullptr;
}

// The typed result takes the place of GetFirst's kind output, so the caller needs no cast. The
// walk may give more popups than GetPopupCount reports, since only the count follows the display
// options.
PPDXPopupControl* GetFirstPopupControl(PPDXControls* controls)
{
    return controls ? controls->FirstPopupControl() : nullptr;
}

PPDXPopupControl* GetNextPopupControl(PPDXControls* controls)
{
    return controls ? controls->NextPopupControl() : nullptr;
}

// Null means no match or no list; a caller that must tell them apart has to test the list first.
PPDXPopupControl* GetFindPopup(const PPDXControls* controls, const char* keyword, const bool* exact)
{
    return controls ? controls->FindPopup(keyword, IsExact(exact)) : nullptr;
}

PPDXBooleanControl* GetFirstBooleanControl(PPDXControls* controls)
{
    return controls ? controls->FirstBooleanControl() : nullptr;
}

PPDXBooleanControl* GetNextBooleanControl(PPDXControls* controls)
{
    return controls ? controls->NextBooleanControl() : nullptr;
}

PPDXBooleanControl* GetFindBoolean(const PPDXControls* controls, const char* keyword,
                                   const bool* exact)
{
    return controls ? controls->FindBoolean(keyword, IsExact(exact)) : nullptr;
}

PPDXRangeControl* GetFirstRangeControl(PPDXControls* controls)
{
    return controls ? controls->FirstRangeControl() : nullptr;
}

PPDXRangeControl* GetNextRangeControl(PPDXControls* controls)
{
    return controls ? controls->NextRangeControl() : nullptr;
}

PPDXRangeControl* GetFindRangeControl(const PPDXControls* controls, const char* keyword,
                                      const bool* exact)
{
    return controls ? controls->FindRangeControl(keyword, IsExact(exact)) : nullptr;
}

PPDXFloatRangeControl* GetFirstFloatRangeControl(PPDXControls* controls)
{
    return controls ? controls->FirstFloatRangeControl() : nullptr;
}

PPDXFloatRangeControl* GetNextFloatRangeControl(PPDXControls* controls)
{
    return controls ? controls->NextFloatRangeControl() : nullptr;
}

PPDXFloatRangeControl* GetFindFloatRangeControl(const PPDXControls* controls, const char* keyword,
                                                const bool* exact)
{
    return controls ? controls->FindFloatRangeControl(keyword, IsExact(exact)) : nullptr;
}

PPDXJobNote* GetFirstJobNote(PPDXControls* controls)
{
    return controls ? controls->FirstJobNote() : nullptr;
}

PPDXJobNote* GetNextJobNote(PPDXControls* controls)
{
    return controls ? controls->NextJobNote() : nullptr;
}

PPDXJobNote* GetFindJobNote(const PPDXControls* controls, const char* keyword, const bool* exact)
{
    return controls ? controls->FindJobNote(keyword, IsExact(exact)) : nullptr;
}

// Zero for a null list agrees with GetNoPopups, which answers true for it.
int64_t GetPopupCount(const PPDXControls* controls)
{
    return controls ? controls->PopupCount() : 0;
}

int64_t GetBooleanCount(const PPDXControls* controls)
{
    return controls ? controls->BooleanCount() : 0;
}

int64_t GetRangeCount(const PPDXControls* controls)
{
    return controls ? controls->RangeCount() : 0;
}

int64_t GetFloatRangeCount(const PPDXControls* controls)
{
    return controls ? controls->FloatRangeCount() : 0;
}

int64_t GetJobnoteCount(const PPDXControls* controls)
{
    return controls ? controls->JobNoteCount() : 0;
}

int64_t GetControlCount(const PPDXControls* controls)
{
    return controls ? controls->ControlCount() : 0;
}

// The question is a negative one, so a null list answers true. The null test has to stay on the
// left of the ||, which then skips the call through the pointer.
bool GetNoPopups(const PPDXControls* controls)
{
    return controls == nullptr || controls->NoPopups();
}

bool GetNoBooleanControls(const PPDXControls* controls)
{
    return controls == nullptr || controls->NoBooleanControls();
}

bool GetNoRangeControls(const PPDXControls* controls)
{
    return controls == nullptr || controls->NoRangeControls();
}

bool GetNoFloatRangeControls(const PPDXControls* controls)
{
    return controls == nullptr || controls->NoFloatRangeControls();
}

bool GetNoJobNotes(const PPDXControls* controls)
{
    return controls == nullptr || controls->NoJobNotes();
}

bool GetEmpty(const PPDXControls* controls)
{
    return controls == nullptr || controls->Empty();
}

// The walk's place is again kept on the list's side, so call this before NextShortcut to begin
// from the start.
PPDXControl* FirstShortcut(PPDXShortcuts* shortcuts)
{
    return shortcuts ? shortcuts->First() : nullptr;
}

PPDXControl* NextShortcut(PPDXShortcuts* shortcuts)
{
    return shortcuts ? shortcuts->Next() : nullptr;
}

PPDXControl* FindShortcut(const PPDXShortcuts* shortcuts, const char* keyword, const bool* exact)
{
    return shortcuts ? shortcuts->Find(keyword, IsExact(exact)) : nullptr;
}

int64_t GetShortcutCount(const PPDXShortcuts* shortcuts)
{
    // The cast fixes the exported width at 64 bits, whatever integer type Count returns.
    return shortcuts ? static_cast<int64_t>(shortcuts->Count()) : 0;
}

bool IsShortcutsListEmpty(const PPDXShortcuts* shortcuts)
{
    return shortcuts == nullptr || shortcuts->Empty();
}

// This and the lookups below take no keyword: the shortcut list itself decides which control fits
// the role. Null covers both a list without such a control and a null list.
PPDXControl* GetInputSlotShortcut(const PPDXShortcuts* shortcuts)
{
    return shortcuts ? shortcuts->InputSlot() : nullptr;
}

PPDXControl* GetDuplexShortcut(const PPDXShortcuts* shortcuts)
{
    return shortcuts ? shortcuts->Duplex() : nullptr;
}

PPDXControl* GetPageSizeShortcut(const PPDXShortcuts* shortcuts)
{
    return shortcuts ? shortcuts->PageSize() : nullptr;
}

PPDXControl* GetOrientationShortcut(const PPDXShortcuts* shortcuts)
{
    return shortcuts ? shortcuts->Orientation() : nullptr;
}

// The question is still passed to the list, so a non-null list gives its own answer here.
PPDXControl* GetMediaSourceShortcut(const PPDXShortcuts* shortcuts)
{
    return shortcuts ? shortcuts->MediaSource() : nullptr;
}

PPDXControl* GetTintwellShortcut(const PPDXShortcuts* shortcuts)
{
    return shortcuts ? shortcuts->Tintwell() : nullptr;
}

} // extern "C"
