#pragma once

#include "propdeck.h"

#include "CStdString.h"
#include "ExportGuard.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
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

// Copies as many bytes of `text` as fit before a terminating NUL into `field` (room for `size`
// bytes, at least 1); the rest of the field is cleared.
void CopyToField(const std::string& text, char* field, std::size_t size);
// `text` with its first occurrence of the six characters "EFBBBF" replaced by the bytes 0xEF,
// 0xBB, 0xBF (the user name and download folder of a version-1.1 session).
std::string ReplaceFirstByteOrderMarkText(std::string text);

// The UTF-8 form of `text`.
std::string Utf8Of(const CStdStr<wchar_t>& text);
// Fills the UI description's caption (UTF-8) and main-window label (local multibyte) from the
// input record and sets its job flags to `unitBits`; texts are cut to their fields.
void FillUIInfo(const CJPXMLInputData& input, int32_t unitBits, JPUIInfo& info);

// Collects the module-side server's jobs (and, in scope 5, its locked keys) into the
// changed-settings document in `text`. Each job goes to `save` (id, settings) when one is given.
// `text` is left as it was when the document cannot be written.
struct JobChanges
{
    int32_t firstFailedSave = 0; // the first non-zero answer of `save`, else 0
    int32_t written = 0;         // CJPXMLWriter::WriteChanges's result
};
using JobSaver = std::function<int32_t(const wchar_t* jobId, const SDMKeyValueList* settings)>;
JobChanges CollectJobChanges(void* server, int32_t scope, const JobSaver& save,
                             CStdStr<wchar_t>& text);

// Bridge sessions of either version alive in the process; the last one to end also ends the
// module's connection layer, the module and the toolkit.
void AddLiveBridgeSession();
void RemoveLiveBridgeSession();
int LiveBridgeSessions();

// Reads a host session or job document into a new record stored in `*place`, replacing (and
// deleting) the record held there. When "utf-8" (lower case) starts within the first 50
// characters and every character is below U+0100, the characters are taken as UTF-8 bytes, one
// per character, and decoded; bytes that are not UTF-8 leave the text as it is. Returns 0;
// kApNullParameter (-3004) for a null text or place (nothing changes) and for an empty text (an
// empty record is stored); kSDMDocumentParseError (-3055) when the parser could not read the
// whole document (the record holds what it could read) or a number in it does not fit its field
// (CJPXMLInputData::IsValid). The caller owns the record.
int32_t LoadXMLBuffer(const wchar_t* text, CJPXMLInputData** place, bool unused);

// Replaces `text` with an XML document of the list: "SDMKeyValueListData" holding one
// "KeyValueList" with a "KeyValue" (key, value; empty for null texts) per pair in order. A null
// list or a count below 1 gives an empty "KeyValueList". Written by XMLTextWriter, as the
// changed-settings document is. 0; kApEncodingNotSupported when a key or value holds a character
// XML 1.0 forbids (`text` is then left as it was).
[[nodiscard]] int32_t WriteKeyValueChangesToXML(const SDMKeyValueList* list,
                                                CStdStr<wchar_t>& text);
