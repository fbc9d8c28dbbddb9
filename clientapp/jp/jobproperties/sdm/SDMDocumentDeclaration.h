#pragma once

#include "CStdString.h"

// A server-data document crosses the callback table as wide text: its declaration's UTF-8
// encoding (either spelling) becomes encoding="UTF-16".
void DeclareUtf16(CStdStr<wchar_t>& document);
