#pragma once

#include <exception>
#include <utility>

// Called with what an exported function's body threw: the exception's text, or null when it
// was no std::exception.
using GuardReport = void (*)(const char* what);

// Runs the body of an exported function: nothing it throws leaves the function, which then gives
// `failed` after `report` (when given) has heard what was thrown.
template <typename Result, typename Body>
Result CallGuarded(Result failed, Body&& body, GuardReport report = nullptr) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        if (report != nullptr)
            report(error.what());
    } catch (...) {
        if (report != nullptr)
            report(nullptr);
    }
    return failed;
}

// The same for a body without result.
template <typename Body> void CallGuardedVoid(Body&& body, GuardReport report = nullptr) noexcept
{
    CallGuarded(
        0,
        [&body] {
            std::forward<Body>(body)();
            return 0;
        },
        report);
}
