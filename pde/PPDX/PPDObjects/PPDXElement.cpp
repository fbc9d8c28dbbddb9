/*
 * Keeps the state shared by all elements of a PPD model and moves it to and from a settings store.
 * The store constructor reads back the items that Save wrote under the same id, except the C text
 * name, which it leaves alone. The parent comes back only as a keyword, which stands until
 * SetParent supplies the element itself. UserName converts the display name lazily into a cache
 * that SetDisplayName drops.
 */
#include "PPDXElement.h"

#include "MacStatus.h"
#include "QuarnPPD.h"
#include "TextConverter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MaxStoredLocalNameBytes = 512;

} // namespace

PPDXElement::PPDXElement(const char* keyword, const CFString& displayName, bool visible)
    : m_displayName(displayName), m_visible(visible)
{
    if (keyword != nullptr && *keyword != '\0')
        m_keyword = keyword;
}

PPDXElement::PPDXElement(Settings& store, int32_t id)
{
    // A keyword missing from the store leaves m_keyword empty, and such an element compares equal
    // to nothing.
    if (std::unique_ptr<CString> keyword = GetSettingsString(store, tagKeyWord, id))
        m_keyword = *keyword;
    m_displayName = GetSettingsCFString(store, tagLocalCFStrName, id);
    int32_t visible = 0;
    std::size_t size = 0;
    // This first call passes no buffer and only learns the size. The value is fetched, this time
    // with byte order handling, only if it is exactly four bytes; otherwise the element stays
    // hidden.
    if (store.Get(tagVisState, id, nullptr, size, /*byteOrder=*/false) == 0 &&
        size == sizeof visible) {
        store.Get(tagVisState, id, &visible, size, /*byteOrder=*/true);
        m_visible = visible != 0;
    }
    if (std::unique_ptr<CString> parent = GetSettingsString(store, tagParName, id))
        m_parentKeyword = *parent;
}

PPDXElement::~PPDXElement() = default;

bool PPDXElement::OkayToDisplay(uint32_t displayOptions) const
{
    // The options are compared as a whole value, not bit by bit, so a value outside these four
    // admits nothing.
    switch (displayOptions) {
    case 0: return !IsOrphan() && m_visible;
    case kDisplayOrphans: return m_visible;
    case kDisplayHidden: return !IsOrphan();
    case kDisplayAll: return true;
    default: return false;
    }
}

int32_t PPDXElement::Save(Settings& store, int32_t id) const
{
    int32_t status = MacStatus::NoErr;
    if (!m_keyword.Empty())
        status = store.Add(tagKeyWord, id, Keyword(), m_keyword.Size());
    if (status == MacStatus::NoErr) {
        const char* name = UserName();
        // Only this C text copy is cut, at 512 bytes; the CFString form below is written whole. A
        // null name is stored with length 0.
        const std::size_t length = name ? std::min(std::strlen(name), MaxStoredLocalNameBytes) : 0;
        status = store.Add(tagLocalName, id, name, length);
    }
    if (status == MacStatus::NoErr) {
        const std::vector<uint8_t> name = CFStringToExternal(m_displayName);
        status = store.Add(tagLocalCFStrName, id, name.data(), name.size());
    }
    if (status == MacStatus::NoErr) {
        const int32_t visible = m_visible ? 1 : 0;
        status = store.Add(tagVisState, id, &visible, sizeof visible);
    }
    const char* parent = m_parent ? m_parent->Keyword() : nullptr;
    if (status == MacStatus::NoErr && parent != nullptr)
        status = store.Add(tagParName, id, parent, std::strlen(parent));
    return status;
}

const char* PPDXElement::UserName() const
{
    if (m_displayName.IsNull())
        return nullptr;
    if (!m_userNameMade) {
        // Four bytes are reserved per character plus one for the NUL, so a name of 10 characters
        // gets 41 bytes.
        std::string buffer(m_displayName.Length() * 4 + 1, '\0');
        TextConverter::CFStringToCstring(m_displayName, buffer.data(), buffer.size());
        m_userName = buffer.c_str();
        // A separate flag marks the cache as filled, because an empty name also converts to an
        // empty string.
        m_userNameMade = true;
    }
    return m_userName;
}

void PPDXElement::SetDisplayName(const CFString& displayName)
{
    m_displayName = displayName;
    m_userName.ClearBuffer();
    m_userNameMade = false;
}

void PPDXElement::SetParent(PPDXElement* parent)
{
    m_parent = parent;
    // The stored keyword has served its purpose once a parent is set, and it is dropped for a null
    // parent too.
    m_parentKeyword.ClearBuffer();
}

bool PPDXElement::operator==(const PPDXElement& other) const
{
    // Two elements without keyword are unequal, and such an element is not even equal to itself.
    return !m_keyword.Empty() && !other.m_keyword.Empty() && m_keyword == other.m_keyword;
}

bool PPDXElement::operator==(const char* text) const
{
    return !m_keyword.Empty() && text != nullptr && m_keyword == text;
}
