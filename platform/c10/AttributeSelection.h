#pragma once
// The attribute names an event stream's selection keeps (no selection: all of them).

#include "c10.h"

#include <string>
#include <vector>

namespace c10 {

class AttributeSelection
{
public:
    explicit AttributeSelection(const ConcordAttributes* selection);

    // Closes the gaps of the entries the selection does not name. The list's blocks stay where
    // they are: the decoded event releases them all together.
    void Keep(ConcordAttributes* attributes) const;

private:
    bool Selects(const char* name) const;

    std::vector<std::string> m_names;
    const bool m_selectsAll;
};

} // namespace c10
