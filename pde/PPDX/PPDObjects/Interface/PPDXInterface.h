#ifndef PPDX_INTERFACE_H
#define PPDX_INTERFACE_H

/* The exported surface of the PPD engine of CalderFeaturesPDE: plain functions over the parsed
 * model and a few string utilities. Every function accepts null objects and then gives its null
 * result (0, false, null or no effect); none of them throws. Pointers into the model stay the
 * model's: never free them. */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#define PPDX_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
class CFString;
class PPDXBooleanControl;
class PPDXControl;
class PPDXControls;
class PPDXElement;
class PPDXErrorObj;
class PPDXErrors;
class PPDXFloatRangeControl;
class PPDXGroup;
class PPDXGroups;
class PPDXJobNote;
class PPDXPopupControl;
class PPDXProperties;
class PPDXProperty;
class PPDXRangeControl;
class PPDXScrollPane;
class PPDXShortcuts;
extern "C" {
#else
typedef struct CFString CFString;
typedef struct PPDXBooleanControl PPDXBooleanControl;
typedef struct PPDXControl PPDXControl;
typedef struct PPDXControls PPDXControls;
typedef struct PPDXElement PPDXElement;
typedef struct PPDXErrorObj PPDXErrorObj;
typedef struct PPDXErrors PPDXErrors;
typedef struct PPDXFloatRangeControl PPDXFloatRangeControl;
typedef struct PPDXGroup PPDXGroup;
typedef struct PPDXGroups PPDXGroups;
typedef struct PPDXJobNote PPDXJobNote;
typedef struct PPDXPopupControl PPDXPopupControl;
typedef struct PPDXProperties PPDXProperties;
typedef struct PPDXProperty PPDXProperty;
typedef struct PPDXRangeControl PPDXRangeControl;
typedef struct PPDXScrollPane PPDXScrollPane;
typedef struct PPDXShortcuts PPDXShortcuts;
#endif

/* Controls, groups, pages and lists are the model's: a derived object may be passed where its
 * base is asked for (a popup where a control is, a roll-down where a group is). Keywords are
 * C strings with their '*', option keywords without it. An "exact" flag compares whole
 * keywords when true and accepts a keyword that contains the text when false; a null flag
 * counts as true. PostScript functions are two-pass: a null buffer gives the length only, a
 * buffer at least that large receives the bytes (not NUL-terminated). */

/* The kind of a control. */
typedef int32_t CNTL_TYPE;
enum
{
    kCntlBase = 0, /* no kind set */
    kCntlJobNote = 1,
    kCntlRange = 2,      /* integer range */
    kCntlFloatRange = 3, /* real range */
    kCntlBoolean = 4,
    kCntlPopup = 5, /* pick-one or pick-many */
    kCntlSpecialOption = 6,
    kCntlCustomPageSize = 7
};

/* Sizes of the caller's buffers for the string utilities. */
enum
{
    PPDXPascalStringBytes = 256, /* ctoPStr output, ptoCStr output */
    PPDXNumberStringBytes = 12,  /* num2String output */
    PPDXFloatStringBytes = 64    /* float2String output; longer numbers are cut */
};

/* ---- String utilities ---- */

/* A Pascal string (length byte, then the bytes) of the first 255 bytes of text. */
PPDX_EXPORT void ctoPStr(const char* text, unsigned char* pascal);
/* The Pascal string's bytes and a NUL in out; returns out. */
PPDX_EXPORT char* ptoCStr(const unsigned char* pascal, char* out);
/* "%d" into out; returns out. */
PPDX_EXPORT char* num2String(int value, char* out);
/* "%9.4f" into out; returns out. */
PPDX_EXPORT char* float2String(char* out, double value);
/* The leading integer of the text read as Mac OS Roman; 0 when there is none. */
PPDX_EXPORT int32_t string2Number(const char* text);
/* Removes the bytes from index from up to, not including, index to, and returns to - from - 1;
 * when from equals to or lies beyond the end (or to lies before from) nothing changes and the
 * text's length is returned. */
PPDX_EXPORT int deleteCharRangeInStr(char* text, int from, int to);
/* The first occurrence of character in text, or null. */
PPDX_EXPORT const char* findChar(const char* text, char character);
/* A new string of length copies of character and a NUL, freed with free(); null when memory runs
 * out or length is negative. */
PPDX_EXPORT char* newInitalizedCString(int length, char character);
/* False when text holds a run of more than maximum decimal digits. */
PPDX_EXPORT bool validateRangeValues(const char* text, int maximum);
/* The leading decimal integer of the first 150 characters, converted through the current locale;
 * clamped to the range of int. */
PPDX_EXPORT int wtoi(const wchar_t* text);
/* A new copy of text, freed with free(), in which every occurrence of search is replaced; after
 * each replacement the search starts again from the beginning. A replacement that holds the
 * searched text is applied in one pass from left to right, and an empty search gives a plain
 * copy. Null arguments print "Not enough arguments" and give null; lack of memory, or
 * replacements that keep making new occurrences (more than 16 per byte of text), print
 * "Insufficient memory available" and give null. */
PPDX_EXPORT char* _replace(const char* text, const char* search, const char* replacement);

/* ---- Elements ---- */

PPDX_EXPORT const char* Keyword(const PPDXElement* element);
/* The display name in the system encoding. */
PPDX_EXPORT const char* UserName(const PPDXElement* element);
PPDX_EXPORT bool IsVisible(const PPDXElement* element);
PPDX_EXPORT bool IsOrphan(const PPDXElement* element); /* true for null */
PPDX_EXPORT PPDXElement* GetParent(const PPDXElement* element);
/* Both elements have keywords and they are equal. */
PPDX_EXPORT bool EqualsElement(const PPDXElement* element, const PPDXElement* other);
PPDX_EXPORT bool EqualsKeyWord(const PPDXElement* element, const char* keyword);

/* ---- Parse errors ---- */

/* First and next error of a list; one iteration at a time. */
PPDX_EXPORT PPDXErrorObj* FirstError(PPDXErrors* errors);
PPDX_EXPORT PPDXErrorObj* NextError(PPDXErrors* errors);
PPDX_EXPORT int32_t ErrorCount(const PPDXErrors* errors);
PPDX_EXPORT bool ErrorListIsEmpty(const PPDXErrors* errors); /* true for null */
PPDX_EXPORT const char* GetErrorKeyword(const PPDXErrorObj* error);
/* Errors carry no description: null. */
PPDX_EXPORT const char* GetErrorDescription(const PPDXErrorObj* error);
PPDX_EXPORT bool IsErrorFatal(const PPDXErrorObj* error);

/* ---- Controls of any kind ---- */

PPDX_EXPORT int32_t GetControlFlagCount(const PPDXControl* control);
/* The control's flag words in order; null at the end. One iteration per control at a time. */
PPDX_EXPORT const char* GetFirstControlFlag(PPDXControl* control);
PPDX_EXPORT const char* GetNextControlFlag(PPDXControl* control);
PPDX_EXPORT bool IsCommandControl(const PPDXControl* control);
PPDX_EXPORT bool IsSpoolerControl(const PPDXControl* control);
PPDX_EXPORT bool IsSetupControl(const PPDXControl* control);
PPDX_EXPORT bool IsMacFJNControl(const PPDXControl* control);
PPDX_EXPORT bool IsMacImgShiftControl(const PPDXControl* control);
PPDX_EXPORT bool IsNoCalderDriverUIControl(const PPDXControl* control);
/* False for a null keyword and for the keywords the quick-access pane may not offer. */
PPDX_EXPORT bool IsValidControlKeyword(const PPDXControl* control, const char* keyword);
/* The control's PostScript for its current value, whatever its kind (all four alike). */
PPDX_EXPORT size_t GetPostScript(PPDXControl* control, char* buffer);
PPDX_EXPORT size_t BooleanPostScript(PPDXControl* control, char* buffer);
PPDX_EXPORT size_t PopupPostScript(PPDXControl* control, char* buffer);
PPDX_EXPORT size_t RangePostScript(PPDXControl* control, char* buffer);
PPDX_EXPORT void ResetControlToDefault(PPDXControl* control);

/* ---- Boolean controls ---- */

PPDX_EXPORT void SetValue(PPDXBooleanControl* control, bool state);
PPDX_EXPORT bool IsTrue(const PPDXBooleanControl* control);
PPDX_EXPORT bool DefaultState(const PPDXBooleanControl* control);
/* A side's display text in UTF-8, owned by the control; null without a text. */
PPDX_EXPORT const char* TrueDisplayText(const PPDXBooleanControl* control);
PPDX_EXPORT const char* FalseDisplayText(const PPDXBooleanControl* control);

/* ---- Popup controls ---- */

/* One choice of a popup: its option keyword and display name (not retained); both null when
 * the item has none. */
typedef struct
{
    const char* keyword;
    const CFString* displayName;
} PPDXPopupItemInfo;

/* 1-based positions; 0 for none. */
PPDX_EXPORT int32_t GetPopupValue(const PPDXPopupControl* popup);
PPDX_EXPORT int32_t GetPopupDefaultValue(const PPDXPopupControl* popup);
PPDX_EXPORT void SetPopupValue(PPDXPopupControl* popup, int32_t position);
PPDX_EXPORT int32_t PopupItemCount(const PPDXPopupControl* popup);
PPDX_EXPORT bool CanSelectMultipleItems(const PPDXPopupControl* popup);
PPDX_EXPORT const char* GetDefaultKeyword(const PPDXPopupControl* popup);
/* The display name of the option in the system encoding, valid while the popup lives. */
PPDX_EXPORT const char* GetKeywordLocalName(const PPDXPopupControl* popup, const char* option);
/* The feature block of the option; 0 when the popup has no such option. */
PPDX_EXPORT size_t GetKeywordPSData(const PPDXPopupControl* popup, const char* option,
                                    char* buffer);
PPDX_EXPORT bool IsKeywordSelected(const PPDXPopupControl* popup, const char* option);
/* Whether an item matched. */
PPDX_EXPORT bool SetKeywordSelect(PPDXPopupControl* popup, const char* option, bool select);
/* Clears the record, then fills it with the first (next) item; false at the end. */
PPDX_EXPORT bool FirstItem(PPDXPopupControl* popup, PPDXPopupItemInfo* item);
PPDX_EXPORT bool NextItem(PPDXPopupControl* popup, PPDXPopupItemInfo* item);

/* ---- Integer range controls ---- */

PPDX_EXPORT int64_t GetRangeValue(const PPDXRangeControl* range);
PPDX_EXPORT int64_t GetRangeDefaultVal(const PPDXRangeControl* range);
PPDX_EXPORT int64_t GetRangeIncrement(const PPDXRangeControl* range);
PPDX_EXPORT int64_t GetRangeMinimum(const PPDXRangeControl* range);
PPDX_EXPORT int64_t GetRangeMaximum(const PPDXRangeControl* range);
/* Rounded toward zero to a multiple of the increment, then clamped to the limits. */
PPDX_EXPORT void SetRangeValue(PPDXRangeControl* range, int64_t value);

/* ---- Control lists ----
 * Find, GetFirst and GetNext give the controls the display options admit, and write their
 * kind when kind is not null; the typed functions see every control of their kind. Counts are
 * taken under the display options (job notes as if orphans were admitted). A null list counts
 * as empty. */

PPDX_EXPORT PPDXControl* Find(const PPDXControls* controls, const char* keyword, CNTL_TYPE* kind,
                              const bool* exact);
PPDX_EXPORT PPDXControl* GetFirst(PPDXControls* controls, CNTL_TYPE* kind);
PPDX_EXPORT PPDXControl* GetNext(PPDXControls* controls, CNTL_TYPE* kind);
PPDX_EXPORT PPDXPopupControl* GetFirstPopupControl(PPDXControls* controls);
PPDX_EXPORT PPDXPopupControl* GetNextPopupControl(PPDXControls* controls);
PPDX_EXPORT PPDXPopupControl* GetFindPopup(const PPDXControls* controls, const char* keyword,
                                           const bool* exact);
PPDX_EXPORT PPDXBooleanControl* GetFirstBooleanControl(PPDXControls* controls);
PPDX_EXPORT PPDXBooleanControl* GetNextBooleanControl(PPDXControls* controls);
PPDX_EXPORT PPDXBooleanControl* GetFindBoolean(const PPDXControls* controls, const char* keyword,
                                               const bool* exact);
PPDX_EXPORT PPDXRangeControl* GetFirstRangeControl(PPDXControls* controls);
PPDX_EXPORT PPDXRangeControl* GetNextRangeControl(PPDXControls* controls);
PPDX_EXPORT PPDXRangeControl* GetFindRangeControl(const PPDXControls* controls, const char* keyword,
                                                  const bool* exact);
PPDX_EXPORT PPDXFloatRangeControl* GetFirstFloatRangeControl(PPDXControls* controls);
PPDX_EXPORT PPDXFloatRangeControl* GetNextFloatRangeControl(PPDXControls* controls);
PPDX_EXPORT PPDXFloatRangeControl* GetFindFloatRangeControl(const PPDXControls* controls,
                                                            const char* keyword, const bool* exact);
PPDX_EXPORT PPDXJobNote* GetFirstJobNote(PPDXControls* controls);
PPDX_EXPORT PPDXJobNote* GetNextJobNote(PPDXControls* controls);
PPDX_EXPORT PPDXJobNote* GetFindJobNote(const PPDXControls* controls, const char* keyword,
                                        const bool* exact);
PPDX_EXPORT int64_t GetPopupCount(const PPDXControls* controls);
PPDX_EXPORT int64_t GetBooleanCount(const PPDXControls* controls);
PPDX_EXPORT int64_t GetRangeCount(const PPDXControls* controls);
PPDX_EXPORT int64_t GetFloatRangeCount(const PPDXControls* controls);
PPDX_EXPORT int64_t GetJobnoteCount(const PPDXControls* controls);
/* Every kind but special options. */
PPDX_EXPORT int64_t GetControlCount(const PPDXControls* controls);
PPDX_EXPORT bool GetNoPopups(const PPDXControls* controls);
PPDX_EXPORT bool GetNoBooleanControls(const PPDXControls* controls);
PPDX_EXPORT bool GetNoRangeControls(const PPDXControls* controls);
PPDX_EXPORT bool GetNoFloatRangeControls(const PPDXControls* controls);
PPDX_EXPORT bool GetNoJobNotes(const PPDXControls* controls);
PPDX_EXPORT bool GetEmpty(const PPDXControls* controls);

/* ---- Shortcuts (the quick-access pane's controls) ----
 * FirstShortcut gives the first popup, NextShortcut the next popup, job note or Boolean. */

PPDX_EXPORT PPDXControl* FirstShortcut(PPDXShortcuts* shortcuts);
PPDX_EXPORT PPDXControl* NextShortcut(PPDXShortcuts* shortcuts);
PPDX_EXPORT PPDXControl* FindShortcut(const PPDXShortcuts* shortcuts, const char* keyword,
                                      const bool* exact);
PPDX_EXPORT int64_t GetShortcutCount(const PPDXShortcuts* shortcuts);
PPDX_EXPORT bool IsShortcutsListEmpty(const PPDXShortcuts* shortcuts);
PPDX_EXPORT PPDXControl* GetInputSlotShortcut(const PPDXShortcuts* shortcuts);
PPDX_EXPORT PPDXControl* GetDuplexShortcut(const PPDXShortcuts* shortcuts);
PPDX_EXPORT PPDXControl* GetPageSizeShortcut(const PPDXShortcuts* shortcuts);
PPDX_EXPORT PPDXControl* GetOrientationShortcut(const PPDXShortcuts* shortcuts);
/* These two name no PPD keyword and find nothing. */
PPDX_EXPORT PPDXControl* GetMediaSourceShortcut(const PPDXShortcuts* shortcuts);
PPDX_EXPORT PPDXControl* GetTintwellShortcut(const PPDXShortcuts* shortcuts);

/* ---- Groups ---- */

/* The groups the display options admit, in order. */
PPDX_EXPORT PPDXGroup* FirstGroup(PPDXGroups* groups);
PPDX_EXPORT PPDXGroup* NextGroup(PPDXGroups* groups);
/* Any group of the list, admitted or not. */
PPDX_EXPORT PPDXGroup* FindGroup(const PPDXGroups* groups, const char* keyword, const bool* exact);
/* The number of groups FirstGroup and NextGroup give. */
PPDX_EXPORT int64_t GroupCount(const PPDXGroups* groups);
PPDX_EXPORT bool IsGrouPointerListEmpty(const PPDXGroups* groups);
PPDX_EXPORT bool IsRollDown(const PPDXGroup* group);
PPDX_EXPORT bool IsScrollPane(const PPDXGroup* group);
PPDX_EXPORT PPDXControls* GetRollDownControlList(PPDXGroup* rollDown);
PPDX_EXPORT PPDXGroups* GetScrollPaneRollDowns(PPDXGroup* scrollPane);

/* ---- Property pages ---- */

PPDX_EXPORT PPDXProperty* FirstProperty(PPDXProperties* pages);
PPDX_EXPORT PPDXProperty* NextProperty(PPDXProperties* pages);
PPDX_EXPORT PPDXProperty* FindProperty(const PPDXProperties* pages, const char* keyword,
                                       const bool* exact);
PPDX_EXPORT int64_t PropertyCount(const PPDXProperties* pages);
PPDX_EXPORT bool IsPropertyListEmpty(const PPDXProperties* pages);
PPDX_EXPORT bool IsPropertyPage(const PPDXElement* element);
PPDX_EXPORT PPDXScrollPane* GetPropertyScrollDown(const PPDXProperty* page);
/* A null scroll pane leaves the page as it was. */
PPDX_EXPORT void SetPropertyScrollDown(PPDXProperty* page, PPDXScrollPane* scrollPane);
PPDX_EXPORT bool ShowPropInPrintProp(const PPDXProperty* page);
PPDX_EXPORT bool ShowPropInApp(const PPDXProperty* page);

/* ---- Preset values ----
 * A job note's text as presets keep it: PBKDF2-HMAC-SHA1 of the pass phrase (1000 iterations,
 * salt "plumTree") keys AES-128-CBC (zero IV, PKCS #7 padding) over the text's UTF-8 bytes, and
 * the ciphertext is written in base64. Texts are wide (UTF-32). The results are new strings that
 * the caller frees with QnCFReleaseString; null when an argument is missing (a null text counts
 * as the empty text) or a step fails, which one line on standard error names. */

PPDX_EXPORT wchar_t* QnCFCreateEncryptedString(const wchar_t* text, const wchar_t* passPhrase);
/* Null as well for a value that does not decrypt (another pass phrase or a damaged value). */
PPDX_EXPORT wchar_t* QnCFCreateDecryptedString(const wchar_t* value, const wchar_t* passPhrase);
/* Frees a string the two functions above gave; null is ignored. */
PPDX_EXPORT void QnCFReleaseString(wchar_t* string);

#ifdef __cplusplus
}
#endif

#endif
