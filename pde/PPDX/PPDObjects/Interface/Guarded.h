#pragma once

// Runs the body of an exported function: nothing the body throws leaves it, the function then
// gives its null result.
template <typename Result, typename Body> Result Guarded(Result nullResult, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return nullResult;
    }
}

template <typename Body> void Guarded(Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}

// An exact flag passed by address: null counts as true.
inline bool IsExact(const bool* exact)
{
    return exact == nullptr || *exact;
}
