#include "JPJobMediaDialogs.h"

#include "JPDlgCustomPageSize.h"

int JPJobMediaDialogs::RunPaperCatalog(long, JPUIComboBox*, bool, CStdStr<wchar_t>&)
{
    return ResultCancel;
}

int JPJobMediaDialogs::RunCustomPageSize(long session, wxWindow* parent, const wxString& title,
                                         const CStdStr<wchar_t>& setting, const KeyValue& width,
                                         const KeyValue& height, bool feedEdge)
{
    JPDlgCustomPageSize dialog(session, parent, title.ToStdWstring(), setting, width, height,
                               feedEdge);
    return dialog.ShowModal();
}
