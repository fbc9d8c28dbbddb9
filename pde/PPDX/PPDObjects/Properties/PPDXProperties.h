#pragma once

#include "PPDXElement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PPDXProperty;
class Settings;

// Count item of the property pages in the settings store; elements follow from 3001. It also
// marks the byte order the store was written in.
constexpr uint32_t kPropertyTag = 3000;
constexpr int32_t kPropertyCount = 3002;

// The model's property pages, in order; it does not own them. First/Next share one cursor and
// admit every page.
class PPDXProperties
{
public:
    PPDXProperties() = default;
    // The pages Save wrote; the pages made go to owner.
    PPDXProperties(Settings& store, OwnedElements& owner);
    PPDXProperties(const PPDXProperties&) = delete;
    PPDXProperties& operator=(const PPDXProperties&) = delete;
    virtual ~PPDXProperties() = default;

    void Add(PPDXProperty* page);
    PPDXProperty* First();
    PPDXProperty* Next();
    // The first page whose keyword equals (exact) or contains the text; null for null.
    PPDXProperty* Find(const char* keyword, bool exact) const;
    std::size_t Count() const { return m_pages.size(); }
    bool Empty() const { return m_pages.empty(); }

    int32_t Save(Settings& store);

private:
    PPDXProperty* NextPresent();

    std::vector<PPDXProperty*> m_pages;
    std::size_t m_cursor = 0;
};
