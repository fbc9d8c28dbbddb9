/*
 * Runs the two modal media dialogs for the combo-box controls and hands their outcome back as a
 * dialog result. Each call builds its dialog on the stack, so nothing is kept between calls.
 */
#include "JPJobMediaDialogs.h"

#include "JPDlgCustomPageSize.h"
#include "JPDlgPaperCatalog.h"
#include "JPPaperCatalog.h"
#include "JPUIComboBox.h"

int JPJobMediaDialogs::RunPaperCatalog(long session, JPUIComboBox* owner, bool mixedMedia,
                                       CStdStr<wchar_t>& mediaId)
{
    // Declared before the dialog, which gets its address, so that it outlives the dialog.
    JPPaperCatalog catalog;
    GetUIPaperCatalogInfo(session, &catalog);
    if (mixedMedia)
        catalog.SetMixedMedia(session, owner->GetComboBoxHandle());
    JPDlgPaperCatalog dialog(session, owner, &catalog, mediaId);
    // OK without a selected key counts as cancel, so ResultOK always comes with a non-empty id.
    if (dialog.ShowModal() != ResultOK || dialog.m_selectedKey.empty())
        return ResultCancel;
    mediaId = dialog.m_selectedKey;
    return ResultOK;
}

int JPJobMediaDialogs::RunCustomPageSize(long session, wxWindow* parent, const wxString& title,
                                         const CStdStr<wchar_t>& setting, const KeyValue& width,
                                         const KeyValue& height, bool feedEdge)
{
    JPDlgCustomPageSize dialog(session, parent, title.ToStdWstring(), setting, width, height,
                               feedEdge);
    return dialog.ShowModal();
}
