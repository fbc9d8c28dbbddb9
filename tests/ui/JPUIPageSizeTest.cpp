#include "JobDialogs.h"

#include "CNComboBox.h"

namespace {

using PageSizeControl = JobDialogTest;

std::vector<wxString> Items(const JPUIPageSize& control)
{
    std::vector<wxString> items;
    CNComboBox* combo = control.GetComboBoxHandle();
    for (unsigned int i = 0; i < combo->GetCount(); ++i)
        items.push_back(combo->GetString(i));
    return items;
}

} // namespace

TEST_F(PageSizeControl, Probe)
{
    const long id = Open();
    auto* control = new JPUIPageSize(id, &Frame(), L"*PageSize", 257);
    for (const wxString& item : Items(*control))
        ADD_FAILURE() << "item [" << item << "]";
    ADD_FAILURE() << control->GetCustomItemIndex() << " " << control->GetCustomPageSizeSetting();
}
