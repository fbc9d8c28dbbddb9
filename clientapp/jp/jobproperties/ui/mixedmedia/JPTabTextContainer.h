#pragma once

#include <wx/arrstr.h>
#include <wx/panel.h>

class JPUITabText;

// The panel that holds the tab-text table and its vertical scroll bar side by side; the scroll
// bar starts below the header and is shown only while the rows do not fit. The table and the
// scroll bar are child windows. GUI thread only.
class JPTabTextContainer : public wxPanel
{
public:
    JPTabTextContainer(long session, wxWindow* parent, const wxArrayString& titles);

    JPUITabText* GetTable() const { return m_pTable; }

private:
    // The first time, the text-attributes column takes the room the dialog leaves it; the width
    // is kept for later dialogs.
    static void InitAttributesWidth(long session, wxWindow* dialog);

    JPUITabText* m_pTable = nullptr;
};
