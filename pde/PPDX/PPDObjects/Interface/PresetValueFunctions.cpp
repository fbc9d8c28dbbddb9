// Exported plain functions over the preset-value encryption, on wide C strings.

#include "PPDXInterface.h"

#include "Guarded.h"
#include "QnCFCrypto.h"

#include <cstdlib>
#include <cwchar>

namespace {

// A copy of the text on the heap, for QnCFReleaseString; null for the null string.
wchar_t* NewWideString(const CFString& text)
{
    if (text.IsNull())
        return nullptr;
    const std::wstring& characters = text.Text();
    auto* copy = static_cast<wchar_t*>(std::malloc((characters.size() + 1) * sizeof(wchar_t)));
    if (copy != nullptr)
        std::wmemcpy(copy, characters.c_str(), characters.size() + 1);
    return copy;
}

} // namespace

extern "C" {

wchar_t* QnCFCreateEncryptedString(const wchar_t* text, const wchar_t* passPhrase)
{
    return CallGuarded<wchar_t*>(nullptr, [&]() -> wchar_t* {
        if (passPhrase == nullptr)
            return nullptr;
        return NewWideString(
            QnCFCreateEncryptedString(CFString(text ? text : L""), CFString(passPhrase)));
    });
}

wchar_t* QnCFCreateDecryptedString(const wchar_t* value, const wchar_t* passPhrase)
{
    return CallGuarded<wchar_t*>(nullptr, [&]() -> wchar_t* {
        if (value == nullptr || passPhrase == nullptr)
            return nullptr;
        return NewWideString(QnCFCreateDecryptedString(CFString(value), CFString(passPhrase)));
    });
}

void QnCFReleaseString(wchar_t* string)
{
    std::free(string);
}

} // extern "C"
