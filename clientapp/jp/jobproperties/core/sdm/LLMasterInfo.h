#pragma once

#include "CStdString.h"

// One Looseleaf master job of the server; its job id is the key it is filed under.
struct LLMasterInfo
{
    CStdStr<wchar_t> m_name;
    CStdStr<wchar_t> m_number;
    CStdStr<wchar_t> m_title;
};
