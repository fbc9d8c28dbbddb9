#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/string.h>

class JPUIComboBox;
class wxWindow;

// The two media dialogs that combo-box controls open: the paper catalog and the custom page
// size. The dialogs layer installs them; without them every dialog counts as cancelled. Lives
// only while a control runs it. GUI thread only.
class JPMediaDialogs
{
public:
    static constexpr int ResultOK = 5100;
    static constexpr int ResultCancel = 5101;

    virtual ~JPMediaDialogs() = default;
    // The paper catalog dialog over `owner` with the entry `mediaId` selected; with `mixedMedia`
    // the catalog takes over which entries the owner's combo box offers and marks. ResultOK
    // with the chosen entry's id in `mediaId`; any other result leaves it alone.
    virtual int RunPaperCatalog(long session, JPUIComboBox* owner, bool mixedMedia,
                                CStdStr<wchar_t>& mediaId) = 0;
    // The custom page size dialog over `parent`, loading `setting` into the model's custom size
    // and editing it there; `width` and `height` are (option key, label) of the two lengths,
    // `feedEdge` asks for the feed-edge note. ResultOK leaves the new size in the model.
    virtual int RunCustomPageSize(long session, wxWindow* parent, const wxString& title,
                                  const CStdStr<wchar_t>& setting, const KeyValue& width,
                                  const KeyValue& height, bool feedEdge) = 0;
};

// The dialogs in use, or null.
JPMediaDialogs* GetJPMediaDialogs();
// Installs the dialogs; null removes them. The caller keeps them alive while installed.
void SetJPMediaDialogs(JPMediaDialogs* dialogs);
