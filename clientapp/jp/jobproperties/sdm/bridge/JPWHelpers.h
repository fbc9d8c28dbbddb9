#pragma once

#include "propdeck.h"

#include "CStdString.h"

#include <cstdint>
#include <ctime>
#include <string>

class CJPXMLInputData;

// Helpers of the host bridges. Any thread may call them; they keep no state.

// Yields the processor once, then sleeps until `milliseconds` after the call.
void jpw_sleep(uint32_t milliseconds);
// The moment `milliseconds` after `now`, its nanoseconds below one second.
timespec JPWDeadline(const timespec& now, uint32_t milliseconds);

// The locale or encoding name for the server-data manager: "zh_GBK" becomes "zh_CN", every other
// name (its other spellings included) stays.
std::string ConvertEncoding(const std::string& name);

// Reads a host session or job document into a new record stored in `*place`, replacing (and
// deleting) the record held there. When "utf-8" (lower case) starts within the first 50
// characters and every character is below U+0100, the characters are taken as UTF-8 bytes, one
// per character, and decoded; bytes that are not UTF-8 leave the text as it is. Returns 0;
// kApNullParameter (-3004) for a null text or place (nothing changes) and for an empty text (an
// empty record is stored); kSDMDocumentParseError (-3055) when the parser could not read the
// whole document (the record holds what it could read). The caller owns the record.
int32_t LoadXMLBuffer(const wchar_t* text, CJPXMLInputData** place, bool unused);

// Replaces `text` with an XML document of the list: "SDMKeyValueListData" holding one
// "KeyValueList" with a "KeyValue" (key, value; empty for null texts) per pair in order. A null
// list or a count below 1 gives an empty "KeyValueList". `text` is left as it was when the
// document cannot be saved.
void WriteKeyValueChangesToXML(const SDMKeyValueList* list, CStdStr<wchar_t>& text);
