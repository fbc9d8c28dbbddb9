/*
 * A log that writes nothing: messages, levels and size limits are dropped, and the queries answer
 * with fixed values.
 */
#include "Log.h"

Log::Log(const CStdStr<wchar_t>& /*filePath*/, enumLevel /*minLevel*/, uint32_t /*maxSizeBytes*/) {}

void Log::SetMinLevel(enumLevel /*level*/) {}

void Log::SetMaxSize(uint32_t /*maxSizeBytes*/) {}

void Log::Msg(enumLevel /*level*/, const char* /*format*/, ...) {}

void Log::GetTime(CStdStr<wchar_t>& /*time*/) const {}

int32_t Log::GetFileSize(const CStdStr<wchar_t>& /*filePath*/, uint32_t& sizeBytes) const
{
    // Set although no file is looked at, so a caller that passes an uninitialized variable still
    // reads a defined size.
    sizeBytes = 0;
    return 0;
}

int32_t Log::RotateIfNeeded(const CStdStr<wchar_t>& /*filePath*/)
{
    return 0;
}

Log::enumLevel Log::c_iToLevel(int32_t /*number*/)
{
    return Info;
}

const char* Log::c_levelToStr(enumLevel /*level*/)
{
    return "INFO";
}
