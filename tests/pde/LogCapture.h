#pragma once

#include "support/ExtensionLog.h"

#include <string>

// Collects what the extension logs for the life of the object.
class LogCapture
{
public:
    LogCapture()
    {
        SetExtensionLogSink([this](const std::string& text) { m_text += text; });
    }
    ~LogCapture() { SetExtensionLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return m_text; }
    bool Contains(const std::string& part) const { return m_text.find(part) != std::string::npos; }

private:
    std::string m_text;
};
