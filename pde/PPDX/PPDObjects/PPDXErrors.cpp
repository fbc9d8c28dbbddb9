/*
 * Appends parse errors to an owning list, ignoring null ones, and walks them with one cursor that
 * First rewinds and Next advances.
 */
#include "PPDXErrors.h"

#include <algorithm>

void PPDXErrors::Add(std::unique_ptr<PPDXErrorObj> error)
{
    if (error)
        m_errors.push_back(std::move(error));
}

PPDXErrorObj* PPDXErrors::First()
{
    m_cursor = 0;
    return m_errors.empty() ? nullptr : m_errors.front().get();
}

PPDXErrorObj* PPDXErrors::Next()
{
    // The cursor stops at the size, so repeated calls at the end keep giving null.
    if (m_cursor < m_errors.size())
        ++m_cursor;
    return m_cursor < m_errors.size() ? m_errors[m_cursor].get() : nullptr;
}

bool PPDXErrors::HasFatal() const
{
    return std::any_of(m_errors.begin(), m_errors.end(),
                       [](const std::unique_ptr<PPDXErrorObj>& error) { return error->IsFatal(); });
}
