#pragma once

#include "CString.h"

#include <cstdint>

// An error record: a code, a description and whether it is fatal.
class CError
{
public:
    CError() = default;
    CError(int16_t code, const char* description, bool fatal)
        : m_code(code), m_description(description), m_fatal(fatal)
    {
    }

    int16_t Code() const { return m_code; }
    // The description, or null when it is empty.
    const char* Description() const { return m_description.Empty() ? nullptr : static_cast<const char*>(m_description); }
    void Description(const char* text) { m_description = text; }
    bool IsFatal() const { return m_fatal; }

    bool operator==(int16_t code) const { return m_code == code; }
    bool operator!=(int16_t code) const { return m_code != code; }

private:
    int16_t m_code = 0;
    CString m_description;
    bool m_fatal = false;
};
