// Exported plain functions over elements and parse errors. None of them can throw.

#include "PPDXInterface.h"

#include "Guarded.h"
#include "PPDXElement.h"
#include "PPDXErrors.h"

#include <climits>

extern "C" {

const char* Keyword(const PPDXElement* element)
{
    return element ? element->Keyword() : nullptr;
}

const char* UserName(const PPDXElement* element)
{
    // Unlike Keyword, this call runs inside the shell, and a failure gives the same null as a
    // missing element.
    return CallGuarded<const char*>(nullptr,
                                    [&] { return element ? element->UserName() : nullptr; });
}

bool IsVisible(const PPDXElement* element)
{
    return element != nullptr && element->IsVisible();
}

// A null element counts as an orphan yet not as visible, so it fails both tests a caller might use
// to admit it.
bool IsOrphan(const PPDXElement* element)
{
    return element == nullptr || element->IsOrphan();
}

PPDXElement* GetParent(const PPDXElement* element)
{
    return element ? element->GetParent() : nullptr;
}

// Two null pointers are not equal here: each side must exist before the keywords are compared.
bool EqualsElement(const PPDXElement* element, const PPDXElement* other)
{
    return element != nullptr && other != nullptr && *element == *other;
}

bool EqualsKeyWord(const PPDXElement* element, const char* keyword)
{
    // Dereferencing the element selects its own comparison with a text, so no addresses are
    // compared. A null keyword is passed on to that operator.
    return element != nullptr && *element == keyword;
}

PPDXErrorObj* FirstError(PPDXErrors* errors)
{
    return errors ? errors->First() : nullptr;
}

PPDXErrorObj* NextError(PPDXErrors* errors)
{
    return errors ? errors->Next() : nullptr;
}

int32_t ErrorCount(const PPDXErrors* errors)
{
    if (errors == nullptr)
        return 0;
    // The count is capped before it is narrowed: 3000000000 errors would read as 2147483647, not
    // as a negative number.
    return errors->Count() > INT32_MAX ? INT32_MAX : static_cast<int32_t>(errors->Count());
}

bool ErrorListIsEmpty(const PPDXErrors* errors)
{
    return errors == nullptr || errors->Empty();
}

const char* GetErrorKeyword(const PPDXErrorObj* error)
{
    return error ? error->Keyword() : nullptr;
}

const char* GetErrorDescription(const PPDXErrorObj* error)
{
    return error ? error->Description() : nullptr;
}

// False also covers a null error, so it does not prove that an error was there.
bool IsErrorFatal(const PPDXErrorObj* error)
{
    return error != nullptr && error->IsFatal();
}

} // extern "C"
