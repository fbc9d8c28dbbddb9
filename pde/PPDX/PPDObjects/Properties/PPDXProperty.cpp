/*
 * Adds two placement flags to the element's stored items, kept as 32-bit numbers under the same
 * id. The scroll pane is not stored, so a restored page has none until SetScrollDown is called.
 */
#include "PPDXProperty.h"

#include "MacStatus.h"
#include "Settings.h"

PPDXProperty::PPDXProperty(Settings& store, int32_t id) : PPDXElement(store, id)
{
    int32_t showInPrintProp = 0;
    int32_t showInApp = 0;
    GetSettingsNumber(store, tagShowInPrintProp, id, showInPrintProp);
    GetSettingsNumber(store, tagShowInApp, id, showInApp);
    m_showInPrintProp = showInPrintProp != 0;
    m_showInApp = showInApp != 0;
}

void PPDXProperty::Initialize()
{
    // Resets only the page's own members; keyword, display name, visibility and parent stay.
    m_scrollPane = nullptr;
    m_showInPrintProp = false;
    m_showInApp = false;
}

int32_t PPDXProperty::Save(Settings& store, int32_t id) const
{
    // The base items go first, and a failure there leaves the flags unwritten.
    int32_t status = PPDXElement::Save(store, id);
    if (status == MacStatus::NoErr)
        status =
            AddSettingsNumber<int32_t>(store, tagShowInPrintProp, id, m_showInPrintProp ? 1 : 0);
    if (status == MacStatus::NoErr)
        status = AddSettingsNumber<int32_t>(store, tagShowInApp, id, m_showInApp ? 1 : 0);
    return status;
}
