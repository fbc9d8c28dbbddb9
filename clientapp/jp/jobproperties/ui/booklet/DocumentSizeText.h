#pragma once

#include <string>

// The selected jobs' document size as the locale writes numbers: the jobs report it with a "."
// whatever the locale. GUI thread (the locale is the process's).
namespace DocumentSizeText {

// Every "." replaced by `point`.
std::wstring WithPoint(const std::wstring& size, wchar_t point);
// Every "." replaced by the locale's decimal point when that is not ".".
std::wstring WithLocalePoint(const std::wstring& size);

} // namespace DocumentSizeText
