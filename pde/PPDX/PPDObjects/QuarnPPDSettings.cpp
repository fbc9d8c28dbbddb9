// QuarnPPD and the settings store: the whole model written and read back without the PPD.

#include "QuarnPPD.h"

#include "MacStatus.h"
#include "PPDXControl.h"
#include "PPDXControls.h"
#include "PPDXGroups.h"
#include "PPDXProperties.h"
#include "PPDXProperty.h"
#include "PPDXRollDown.h"
#include "PPDXScrollPane.h"
#include "PPDXShortcuts.h"
#include "Settings.h"
#include "UIConstraints.h"

#include <cstring>

namespace {

// Admits every element for the lifetime of the object, then puts the options back.
class EveryElement
{
public:
    // The initializer reads the current options before the body replaces them, so the destructor
    // has the caller's value to put back.
    EveryElement() : m_previous(QuarnPPD::Options()) { QuarnPPD::Options(kDisplayAll); }
    ~EveryElement() { QuarnPPD::Options(m_previous); }
    EveryElement(const EveryElement&) = delete;
    EveryElement& operator=(const EveryElement&) = delete;

private:
    _DISPLAY_OPTIONS_ m_previous;
};

int32_t AddString(Settings& store, uint32_t tag, int32_t id, const CString& text)
{
    // An empty text adds no record and counts as success, so an unset version string does not make
    // Save fail.
    if (text.Empty())
        return MacStatus::NoErr;
    return store.Add(tag, id, static_cast<const char*>(text), text.Size());
}

} // namespace

bool QuarnPPD::Save(Settings& store)
{
    // Held until the function returns, early failures included, so the display options never stay
    // changed after a save.
    EveryElement every;
    // The steps stop at the first failure. Records added before it stay in the store; nothing here
    // takes them out again.
    if (!PPDX::Save(store) ||
        AddString(store, tagQuarnPPD, kQnFileVersionStr, m_qnFileVersion) != MacStatus::NoErr ||
        AddString(store, tagQuarnPPD, mQnVersionStr, m_qnVersion) != MacStatus::NoErr)
        return false;
    if (m_properties && m_properties->Save(store) != MacStatus::NoErr)
        return false;
    if (m_groups && m_groups->Save(store) != MacStatus::NoErr)
        return false;
    if (m_controls && m_controls->Save(store) != MacStatus::NoErr)
        return false;
    // A collection that was never made counts as saved, here as in the tests above.
    return !m_shortcuts || m_shortcuts->Save(store) == MacStatus::NoErr;
}

bool QuarnPPD::Restore(Settings& store)
{
    EveryElement every;
    // Only the controls take values back from the store; a model without controls reports failure.
    return m_controls && m_controls->Restore(store) == MacStatus::NoErr;
}

// The constraint entries are not stored: the store of a model read back holds only what its
// controls record.
void QuarnPPD::BuildFromSettings(Settings& store)
{
    // Made before the controls, which are handed a raw pointer to it.
    m_constraints = std::make_unique<UIConstraints>();
    // When no string comes back the member keeps the value it had.
    if (std::unique_ptr<CString> version = GetSettingsString(store, tagQuarnPPD, kQnFileVersionStr))
        m_qnFileVersion = *version;
    if (std::unique_ptr<CString> version = GetSettingsString(store, tagQuarnPPD, mQnVersionStr))
        m_qnVersion = *version;

    // Also covers ResolveHeirarchy below, whose walks over groups and controls must see the
    // elements that the options would hide.
    EveryElement every;
    m_properties = std::make_unique<PPDXProperties>(store, m_elements);
    m_groups = std::make_unique<PPDXGroups>(store, m_elements);
    m_controls =
        std::make_unique<PPDXControls>(store, m_constraints.get(), LanguageEncoding(), m_elements);
    m_shortcuts = std::make_unique<PPDXShortcuts>(store, *m_controls);
    // Needs the properties, groups and controls in place, since it uses all three without a null
    // check.
    ResolveHeirarchy();
    m_validPPD = true;
}

// Elements read from the store hold their parent's keyword; each becomes the parent it names
// (none when nothing has that name).
void QuarnPPD::ResolveHeirarchy()
{
    for (PPDXGroup* group = m_groups->First(); group != nullptr; group = m_groups->Next()) {
        const CString parentName(group->ParentKeyword());
        if (auto* pane = dynamic_cast<PPDXScrollPane*>(group)) {
            PPDXProperty* page =
                parentName.Empty() ? nullptr : m_properties->Find(parentName, true);
            pane->SetParent(page);
            if (page != nullptr)
                page->SetScrollDown(pane);
        } else if (auto* rollDown = dynamic_cast<PPDXRollDown*>(group)) {
            // The cast gives null both when no group has the name and when the group found is of
            // another kind, so a roll-down hangs only under a scroll pane.
            auto* pane = parentName.Empty()
                             ? nullptr
                             : dynamic_cast<PPDXScrollPane*>(m_groups->Find(parentName, true));
            rollDown->SetParent(pane);
            if (pane != nullptr)
                pane->RollDowns().Add(rollDown);
        }
    }
    for (PPDXControl* control = m_controls->First(nullptr); control != nullptr;
         control = m_controls->Next(nullptr)) {
        const CString parentName(control->ParentKeyword());
        auto* rollDown = parentName.Empty()
                             ? nullptr
                             : dynamic_cast<PPDXRollDown*>(m_groups->Find(parentName, true));
        // Set even when null, so a control whose parent is not found is left with none and joins
        // no roll-down's list.
        control->SetParent(rollDown);
        if (rollDown != nullptr)
            rollDown->Controls().Add(control);
    }
    // Runs last, when each control walked above has its final parent.
    m_controls->Recount();
}
