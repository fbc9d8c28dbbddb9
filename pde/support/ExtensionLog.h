#pragma once

#include <functional>
#include <string>

// The print-dialog extension's log. Lines go to standard error, or to the sink a test installs.
// Secrets (passwords, keys, tokens) never go here. Any thread may log (a ping runs on a thread
// of its own); texts are written one at a time.
using ExtensionLogSink = std::function<void(const std::string& text)>;

// Writes a printf-formatted text as it stands (it carries its own line breaks).
void ExtensionLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Installs the sink; an empty one restores standard error.
void SetExtensionLogSink(ExtensionLogSink sink);
