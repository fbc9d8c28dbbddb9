/*
 * Copies a selection's names into strings when constructed, so the selection need not outlive the
 * object, and later thins decoded attribute lists to those names in place. The parallel arrays are
 * compacted together, so an index still means the same attribute in each.
 */
#include "AttributeSelection.h"

namespace c10 {

namespace {

std::vector<std::string> NamesOf(const ConcordAttributes* selection)
{
    std::vector<std::string> names;
    for (int32_t i = 0; selection != nullptr && selection->names != nullptr && i < selection->count;
         ++i)
        if (selection->names[i] != nullptr)
            names.emplace_back(selection->names[i]);
    return names;
}

} // namespace

// Only a null selection selects everything. One that is present but empty leaves no names, and
// Keep then sets the count to 0.
AttributeSelection::AttributeSelection(const ConcordAttributes* selection)
    : m_names(NamesOf(selection)), m_selectsAll(selection == nullptr)
{}

bool AttributeSelection::Selects(const char* name) const
{
    if (m_selectsAll)
        return true;
    for (const std::string& selected : m_names)
        if (name != nullptr && selected == name)
            return true;
    return false;
}

void AttributeSelection::Keep(ConcordAttributes* attributes) const
{
    if (attributes == nullptr || m_selectsAll || attributes->names == nullptr)
        return;
    int32_t kept = 0;
    for (int32_t i = 0; i < attributes->count; ++i) {
        if (!Selects(attributes->names[i]))
            continue;
        // With names A, B, C and a selection of A and C, kept is 1 when i is 2, so C moves to
        // index 1 and the count becomes 2.
        attributes->names[kept] = attributes->names[i];
        if (attributes->values != nullptr)
            attributes->values[kept] = attributes->values[i];
        if (attributes->flags != nullptr)
            attributes->flags[kept] = attributes->flags[i];
        if (attributes->subAttributes != nullptr)
            attributes->subAttributes[kept] = attributes->subAttributes[i];
        ++kept;
    }
    attributes->count = kept;
}

} // namespace c10
