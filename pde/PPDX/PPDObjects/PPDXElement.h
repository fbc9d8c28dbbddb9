#pragma once

#include "CFString.h"
#include "CString.h"
#include "Settings.h"

#include <cstdint>
#include <memory>
#include <vector>

class PPDXElement;

// Everything a model creates; the model owns it. Collections only list elements.
using OwnedElements = std::vector<std::unique_ptr<PPDXElement>>;

// Items every element writes to the settings store, under the element's id.
constexpr uint32_t tagKeyWord = FourCharTag("KyWd");
constexpr uint32_t tagLocalName = FourCharTag("LcNm");       // written, never read back
constexpr uint32_t tagLocalCFStrName = FourCharTag("LcCF");
constexpr uint32_t tagVisState = FourCharTag("isVs");
constexpr uint32_t tagParName = FourCharTag("PrNm");

// The abstract base of everything a PPD model holds (controls, groups, property pages): a
// keyword with its leading '*', a display name, a visible flag and a parent, and the rule by
// which the display options admit it. Main thread only.
class PPDXElement
{
public:
    PPDXElement() = default;
    // A null or empty keyword gives an element without keyword.
    PPDXElement(const char* keyword, const CFString& displayName, bool visible);
    // Keyword, display name and visible flag as Save wrote them under id; a stored parent
    // keyword is kept (ParentKeyword) until the model resolves it to a parent.
    PPDXElement(Settings& store, int32_t id);
    PPDXElement(const PPDXElement&) = delete;
    PPDXElement& operator=(const PPDXElement&) = delete;
    virtual ~PPDXElement() = 0;

    // Admits, under display options 0, elements with a parent that are visible; flag 1 adds
    // orphans, flag 2 hidden elements.
    virtual bool OkayToDisplay(uint32_t displayOptions) const;
    // Writes keyword, name as C text, name, visible flag and parent keyword under id; stops at
    // the first failing item and returns its status, else 0.
    virtual int32_t Save(Settings& store, int32_t id) const;

    const char* Keyword() const { return m_keyword; }
    // The display name in the system encoding, converted on first use and kept; "" for an empty
    // name, null without one.
    const char* UserName() const;
    const CFString& CFStringUserName() const { return m_displayName; }
    bool IsVisible() const { return m_visible; }
    bool IsOrphan() const { return m_parent == nullptr; }
    PPDXElement* GetParent() const { return m_parent; }
    void SetParent(PPDXElement* parent);
    // The parent's keyword read from a store while no parent is set; null otherwise.
    const char* ParentKeyword() const { return m_parentKeyword; }

    // Both elements have keywords and they are equal.
    bool operator==(const PPDXElement& other) const;
    // The element has a keyword equal to text (false for null).
    bool operator==(const char* text) const;

protected:
    // Replaces the display name; UserName converts the new one on its next call.
    void SetDisplayName(const CFString& displayName);

private:
    CString m_keyword;
    mutable CString m_userName;  // cache of UserName
    mutable bool m_userNameMade = false;
    CFString m_displayName;
    bool m_visible = false;
    PPDXElement* m_parent = nullptr;  // not owned: the model owns every element
    CString m_parentKeyword;          // only while restoring from a store
};
