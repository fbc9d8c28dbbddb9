#pragma once

#include "PPDXErrorObj.h"

#include <cstddef>
#include <memory>
#include <vector>

// The parse errors of a model in the order they were found. The list owns its error objects;
// First/Next share one cursor, so one iteration runs at a time.
class PPDXErrors
{
public:
    std::size_t Count() const { return m_errors.size(); }
    bool Empty() const { return m_errors.empty(); }
    void Add(std::unique_ptr<PPDXErrorObj> error);

    PPDXErrorObj* First();  // null when empty
    PPDXErrorObj* Next();   // null at the end

    bool HasFatal() const;

private:
    std::vector<std::unique_ptr<PPDXErrorObj>> m_errors;
    std::size_t m_cursor = 0;
};
