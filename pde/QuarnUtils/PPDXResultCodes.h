#pragma once

#include <cstdint>

// Result codes of the PPD engine. Operating-system statuses that the engine passes on are in
// MacStatus.h.

// Parse errors (PPDXErrorObj codes).
constexpr int16_t PPDErr_OutOfMemory = 1;
constexpr int16_t PPDErr_PropPageParsing = 4;
constexpr int16_t PPDErr_GroupParsing = 5;
constexpr int16_t PPDErr_JobNoteParsing = 6;
constexpr int16_t PPDErr_RangeParsing = 7;
constexpr int16_t PPDErr_OpenUIParsing = 8;
constexpr int16_t PPDErr_BooleanParsing = 9;
constexpr int16_t PPDErr_OpenUIQuarnParsing1 = 10;
constexpr int16_t PPDErr_PopupParsing = 11;
constexpr int16_t PPDErr_GroupNameParsing = 12;
constexpr int16_t PPDErr_ParentParsingNoParent = 14;
constexpr int16_t PPDErr_ParentParsing = 15;
constexpr int16_t PPDErr_ControlParsing = 16;
constexpr int16_t PPDErr_FileError = 18;
constexpr int16_t PPDErr_BadShortcut = 19;
constexpr int16_t PPDErr_NoParent = 21;
constexpr int16_t PPDErr_Duplicate = 23;
constexpr int16_t PPDErr_NoPropertyPages = 25;
constexpr int16_t PPDErr_NoGroups = 26;
constexpr int16_t PPDErr_NoControls = 27;
constexpr int16_t PPDErr_NotPPDFile = 28;
constexpr int16_t PPDErr_InvalidParent = 29;
constexpr int16_t PPDErr_InvalidOpenUIType = 31;
constexpr int16_t PPDErr_UnsupportedJobNoteFlag = 32;
constexpr int16_t PPDErr_NoDefaultValueFlag = 33;
constexpr int16_t PPDErr_OpenUIQuarnParsing2 = 34;
constexpr int16_t PPDErr_NoPostscript = 35;
constexpr int16_t PPDErr_BadConstraint = 36;

// Settings store (Settings).
constexpr int32_t SettingsNoStream = 201;           // no stream, or the stream is not ready
constexpr int32_t SettingsNoCollection = 1000;      // also: an item of a size the byte-order rule does not know
constexpr int32_t SettingsNoFirstItem = 1001;       // First on an empty store
constexpr int32_t SettingsNoNextItem = 1002;        // Next past the last item

// Text conversion (TextConverter).
constexpr int32_t TextConversionNoInput = 5000;     // an empty text, or a bad hex substring
