#pragma once

#include "CStdString.h"

#include <cstdint>

// The source of one previewed page: the name of its image file and a flag word that the page
// previews interpret (0: the page is made from the file name). The previews copy it into their
// page records.
class PageSource
{
public:
    explicit PageSource(const CStdStr<wchar_t>& fileName, int32_t flags = 0)
        : m_source(fileName), m_flags(flags)
    {}
    PageSource(const PageSource&) = default;
    PageSource& operator=(const PageSource&) = default;
    virtual ~PageSource() = default;

    const CStdStr<wchar_t>& GetSource() const { return m_source; }
    int32_t GetFlags() const { return m_flags; }

private:
    CStdStr<wchar_t> m_source;
    int32_t m_flags;
};
