// Exported plain functions over groups and property pages.

#include "PPDXInterface.h"

#include "Guarded.h"
#include "PPDXGroups.h"
#include "PPDXProperties.h"
#include "PPDXProperty.h"
#include "PPDXRollDown.h"
#include "PPDXScrollPane.h"

extern "C" {

// Restarts the one cursor that the list shares between First and Next, so a second walk over the
// same list disturbs the first.
PPDXGroup* FirstGroup(PPDXGroups* groups)
{
    return groups ? groups->First() : nullptr;
}

PPDXGroup* NextGroup(PPDXGroups* groups)
{
    return groups ? groups->Next() : nullptr;
}

// The search ignores the display options, so it can find a group in a list for which GroupCount
// gives 0.
PPDXGroup* FindGroup(const PPDXGroups* groups, const char* keyword, const bool* exact)
{
    return groups ? groups->Find(keyword, IsExact(exact)) : nullptr;
}

int64_t GroupCount(const PPDXGroups* groups)
{
    return groups ? groups->Count() : 0;
}

// Built on the count and not on the list's Empty: a list whose groups are all held back by the
// display options is empty here, though groups were added to it.
bool IsGrouPointerListEmpty(const PPDXGroups* groups)
{
    return GroupCount(groups) == 0;
}

// dynamic_cast of a null pointer gives null, so a null group answers false without a test of its
// own.
bool IsRollDown(const PPDXGroup* group)
{
    return dynamic_cast<const PPDXRollDown*>(group) != nullptr;
}

bool IsScrollPane(const PPDXGroup* group)
{
    return dynamic_cast<const PPDXScrollPane*>(group) != nullptr;
}

PPDXControls* GetRollDownControlList(PPDXGroup* rollDown)
{
    auto* list = dynamic_cast<PPDXRollDown*>(rollDown);
    return list ? &list->Controls() : nullptr;
}

// The list is a member of the pane and lives no longer than it does. It has its own cursor, so its
// roll-downs can be walked inside a walk over another list.
PPDXGroups* GetScrollPaneRollDowns(PPDXGroup* scrollPane)
{
    auto* pane = dynamic_cast<PPDXScrollPane*>(scrollPane);
    return pane ? &pane->RollDowns() : nullptr;
}

PPDXProperty* FirstProperty(PPDXProperties* pages)
{
    return pages ? pages->First() : nullptr;
}

PPDXProperty* NextProperty(PPDXProperties* pages)
{
    return pages ? pages->Next() : nullptr;
}

PPDXProperty* FindProperty(const PPDXProperties* pages, const char* keyword, const bool* exact)
{
    return pages ? pages->Find(keyword, IsExact(exact)) : nullptr;
}

int64_t PropertyCount(const PPDXProperties* pages)
{
    return pages ? static_cast<int64_t>(pages->Count()) : 0;
}

bool IsPropertyListEmpty(const PPDXProperties* pages)
{
    return pages == nullptr || pages->Empty();
}

// Takes any element, so a group or control may be passed and simply answers false.
bool IsPropertyPage(const PPDXElement* element)
{
    return dynamic_cast<const PPDXProperty*>(element) != nullptr;
}

PPDXScrollPane* GetPropertyScrollDown(const PPDXProperty* page)
{
    return page ? page->GetScrollDown() : nullptr;
}

void SetPropertyScrollDown(PPDXProperty* page, PPDXScrollPane* scrollPane)
{
    // Since a null pane is ignored, this function can replace a page's pane but cannot take it
    // away.
    if (page != nullptr && scrollPane != nullptr)
        page->SetScrollDown(scrollPane);
}

bool ShowPropInPrintProp(const PPDXProperty* page)
{
    return page != nullptr && page->ShowInPrintProp();
}

bool ShowPropInApp(const PPDXProperty* page)
{
    return page != nullptr && page->ShowInApp();
}

} // extern "C"
