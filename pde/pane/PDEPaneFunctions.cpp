// The exported calls of the principal class and the pane: thin shells over CalderFeaturesPDE.
#include "PDEPaneInterface.h"

#include "ExportGuard.h"
#include "pane/CalderFeaturesPDE.h"
#include "support/ExtensionLog.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Handler PaneCall gives to CallGuarded. The text can be null, and a null argument for %s is
// undefined behaviour, so that case has a message of its own.
void ReportPaneFailure(const char* what)
{
    if (what != nullptr)
        ExtensionLog("A pane call failed: %s\n", what);
    else
        ExtensionLog("A pane call failed\n");
}

// A pane call's body: what it throws is logged and gives `failed`.
template <typename Result, typename Body> Result PaneCall(Result failed, Body&& body) noexcept
{
    // The callers sit behind a C interface that has no way to receive a C++ exception, so the
    // failure has to come back as an ordinary value. Each entry point picks the value its caller
    // reads as "nothing" or "no".
    return CallGuarded(failed, std::forward<Body>(body), ReportPaneFailure);
}

// Gives an array with count zeroed slots, or null when memory runs out. A count of 0 gives a valid
// array whose panes pointer is null, which callers can tell apart from a null array.
PDEPaneArray* NewPaneArray(int32_t count)
{
    auto* array = static_cast<PDEPaneArray*>(std::calloc(1, sizeof(PDEPaneArray)));
    if (array == nullptr || count == 0)
        return array;
    array->panes = static_cast<CalderFeaturesPDE**>(std::calloc(count, sizeof(CalderFeaturesPDE*)));
    if (array->panes == nullptr) {
        std::free(array);
        return nullptr;
    }
    // Set only once the slots exist, so a nonzero count always has storage behind it.
    array->count = count;
    return array;
}

} // namespace

// Frees the array and its slots but not the panes in them; those end through the dealloc call.
// Copy the pane pointers out before releasing the array.
extern "C" void PDEPaneArrayRelease(PDEPaneArray* array)
{
    if (array == nullptr)
        return;
    std::free(array->panes);
    std::free(array);
}

extern "C" void PDEStringArrayRelease(PDEStringArray* array)
{
    if (array == nullptr)
        return;
    // The strings come from strdup and the arrays from calloc, so free is the matching release for
    // all of them.
    for (int32_t i = 0; i < array->count; ++i)
        std::free(array->items[i]);
    std::free(array->items);
    std::free(array);
}

extern "C" bool CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_initWithBundle(void)
{
    return true;
}

extern "C" PDEPaneArray*
CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_PDEPanelsForType(const char* type,
                                                                         IPrintHost* hostInfo)
{
    return PaneCall<PDEPaneArray*>(nullptr, [&]() -> PDEPaneArray* {
        // Another pane type is not an error: it gets an empty array. Null is kept for a missing
        // host, a printer without a pane, or a failure.
        if (type == nullptr || std::strcmp(type, CalderFeaturesPDE::PaneType) != 0)
            return NewPaneArray(0);
        if (hostInfo == nullptr)
            return nullptr;
        std::unique_ptr<CalderFeaturesPDE> pane = CalderFeaturesPDE::Create(*hostInfo);
        if (!pane)
            return nullptr;
        PDEPaneArray* array = NewPaneArray(1);
        // The unique_ptr lets go only when a slot can take the pane. If the array could not be
        // allocated, the pane is deleted on return; otherwise the caller owns it.
        if (array != nullptr)
            array->panes[0] = pane.release();
        return array;
    });
}

extern "C" const char* CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelName(
    CalderFeaturesPDE* pane)
{
    return PaneCall<const char*>(nullptr, [&]() -> const char* {
        // The pointer borrows the pane's own string: the caller must not free it or use it after
        // the pane's dealloc.
        return pane != nullptr ? pane->panelName().c_str() : nullptr;
    });
}

extern "C" const char* CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelKind(
    CalderFeaturesPDE* pane)
{
    return pane != nullptr ? CalderFeaturesPDE::panelKind() : nullptr;
}

extern "C" PDEStringArray*
CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_supportedPPDOptionKeys(CalderFeaturesPDE* pane)
{
    return PaneCall<PDEStringArray*>(nullptr, [&]() -> PDEStringArray* {
        if (pane == nullptr)
            return nullptr;
        const std::vector<std::string> keys = pane->supportedPPDOptionKeys();
        auto* array = static_cast<PDEStringArray*>(std::calloc(1, sizeof(PDEStringArray)));
        if (array == nullptr)
            return nullptr;
        // One slot more than the keys: 3 keys get 4 slots, the last staying null. It also keeps
        // the request above zero bytes when there are no keys.
        array->items = static_cast<char**>(std::calloc(keys.size() + 1, sizeof(char*)));
        if (array->items == nullptr) {
            std::free(array);
            return nullptr;
        }
        for (const std::string& key : keys) {
            char* copy = strdup(key.c_str());
            // Running out of memory here shortens the list instead of failing the call. count
            // covers only the copies made, so PDEStringArrayRelease still frees exactly those.
            if (copy == nullptr)
                break;
            array->items[array->count++] = copy;
        }
        return array;
    });
}

extern "C" void CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_willShow(CalderFeaturesPDE* pane)
{
    // PaneCall needs a result type, so the body returns a bool that is dropped here.
    PaneCall<bool>(false, [&] {
        if (pane != nullptr)
            pane->willShow();
        return true;
    });
}

extern "C" bool CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_shouldHide(
    CalderFeaturesPDE* pane)
{
    return PaneCall<bool>(false, [&] { return pane != nullptr && pane->shouldHide(); });
}

extern "C" bool CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_saveValuesAndReturnError(
    CalderFeaturesPDE* pane)
{
    return PaneCall<bool>(false, [&] { return pane != nullptr && pane->saveValues(); });
}

extern "C" bool CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_restoreValuesAndReturnError(
    CalderFeaturesPDE* pane)
{
    return PaneCall<bool>(false, [&] { return pane != nullptr && pane->restoreValues(); });
}

extern "C" const char* CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_summaryInfo(
    CalderFeaturesPDE*)
{
    return nullptr;
}

extern "C" void CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_PPDOptionKeyValueDidChange(
    CalderFeaturesPDE*, const char*, const char*)
{
}

extern "C" bool CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_shouldShowHelp(
    CalderFeaturesPDE* pane)
{
    // Unlike the other calls, failure answers true: with no pane or after an exception, the
    // printing system still shows its own help.
    return PaneCall<bool>(true, [&] { return pane == nullptr || pane->shouldShowHelp(); });
}

extern "C" void CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_dealloc(CalderFeaturesPDE* pane)
{
    PaneCall<bool>(false, [&] {
        // Takes back the ownership that PDEPanelsForType handed out. Deleting null does nothing,
        // so a null pane needs no test.
        delete pane;
        return true;
    });
}

extern "C" void* CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelView(
    CalderFeaturesPDE* pane, void* parentWindow)
{
    return PaneCall<void*>(
        nullptr, [&] { return pane != nullptr ? pane->panelView(parentWindow) : nullptr; });
}
