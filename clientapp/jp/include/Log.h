#pragma once

#include "CStdString.h"

#include <cstdint>

// The module's log: the interface of a levelled, size-limited log file whose every operation is
// inert. It opens, writes, measures and rotates nothing and keeps none of its settings, so code
// that logs through it produces no output. Any thread may call it.
class Log
{
public:
    enum enumLevel : int32_t
    {
        Info = 1, // the one level the log names
    };

    Log(const CStdStr<wchar_t>& filePath, enumLevel minLevel, uint32_t maxSizeBytes);

    void SetMinLevel(enumLevel level);
    void SetMaxSize(uint32_t maxSizeBytes);
    void Msg(enumLevel level, const char* format, ...);

    // Leaves the text as it is.
    void GetTime(CStdStr<wchar_t>& time) const;
    // Sets the size to 0 and returns 0.
    int32_t GetFileSize(const CStdStr<wchar_t>& filePath, uint32_t& sizeBytes) const;
    // Returns 0.
    int32_t RotateIfNeeded(const CStdStr<wchar_t>& filePath);

    // Level 1 for every number.
    static enumLevel c_iToLevel(int32_t number);
    // "INFO" for every level.
    static const char* c_levelToStr(enumLevel level);

private:
    CStdStr<wchar_t> m_text; // left empty
};
