#pragma once

#include "CError.h"
#include "CString.h"

#include <cstdint>

// One parse error: a PPDErr_ code (PPDXResultCodes.h), the keyword it concerns (if any) and
// whether it ended the parse. Errors carry no message text; callers make one from code and
// keyword.
class PPDXErrorObj : public CError
{
public:
    PPDXErrorObj(int16_t code, bool fatal) : CError(code, nullptr, fatal) {}
    PPDXErrorObj(int16_t code, const char* keyword, bool fatal)
        : CError(code, nullptr, fatal), m_keyword(keyword)
    {
    }

    // The keyword, or null when there is none.
    const char* Keyword() const { return m_keyword.Empty() ? nullptr : static_cast<const char*>(m_keyword); }

private:
    CString m_keyword;
};
