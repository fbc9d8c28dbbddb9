/*
 * Holds the translator that the runtime installs in one atomic pointer, through which the option
 * model translates texts, and maps server scope texts to control scopes.
 */
#include "QnRuntimeServices.h"

#include <atomic>

namespace {

std::atomic<QnLocalizer> g_localizer{nullptr};

} // namespace

void SetQnLocalizer(QnLocalizer localizer)
{
    g_localizer.store(localizer, std::memory_order_release);
}

CStdStr<wchar_t> QnLocalize(const CStdStr<wchar_t>& english)
{
    // A single load makes the null test and the call use the same pointer, even if another thread
    // replaces it in between.
    const QnLocalizer localizer = g_localizer.load(std::memory_order_acquire);
    return localizer != nullptr ? localizer(english) : english;
}

CTRL_SCOPE GetControllerScopeFromSDMScope(const std::wstring& sdmScope)
{
    if (sdmScope == L"KRD")
        return ScopeJobManagement;
    if (sdmScope == L"Driver")
        return ScopeDriver;
    return ScopeOther;
}
