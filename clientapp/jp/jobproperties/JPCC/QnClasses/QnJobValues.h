#pragma once

#include "CStdString.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

// The per-job values of one setting control. A job holds the index of its value in a pool of the
// distinct values the control's jobs were given, so a job costs four bytes whatever its value,
// and giving many jobs one value copies no string. The pool keeps a value until Clear, even once
// no job holds it. Used by its control's thread.
class QnJobValues
{
public:
    std::size_t Size() const { return m_indexes.size(); }
    const CStdStr<wchar_t>& operator[](std::size_t job) const { return m_pool[m_indexes[job]]; }
    void Set(std::size_t job, const CStdStr<wchar_t>& value) { m_indexes[job] = Intern(value); }
    // Jobs added at the end take `value`; jobs past `jobs` go.
    void Resize(std::size_t jobs, const CStdStr<wchar_t>& value);
    void Erase(std::size_t job);
    void Clear();
    // Whether a job holds the value.
    bool IsHeld(const CStdStr<wchar_t>& value) const;

private:
    // Up to this many values are found by comparing each; then through m_byValue.
    static constexpr std::size_t MaxScannedValues = 16;

    uint32_t Intern(const CStdStr<wchar_t>& value);
    // The value's index in the pool, or the pool's size when it holds none.
    std::size_t Find(const CStdStr<wchar_t>& value) const;

    std::vector<uint32_t> m_indexes;     // per job, into m_pool
    std::deque<CStdStr<wchar_t>> m_pool; // a deque: its strings stay where they are as it grows
    std::unordered_map<std::wstring, uint32_t> m_byValue; // once the pool outgrows the scan
};
