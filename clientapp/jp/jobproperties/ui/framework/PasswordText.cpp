/*
 * Replaces a non-empty value with eight asterisks, whatever its length.
 */
#include "PasswordText.h"

CStdStr<wchar_t> MaskedPasswordText(const CStdStr<wchar_t>& value)
{
    return value.empty() ? CStdStr<wchar_t>() : CStdStr<wchar_t>(L"********");
}
