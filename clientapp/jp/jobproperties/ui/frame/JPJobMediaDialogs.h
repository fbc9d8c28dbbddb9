#pragma once

#include "JPMediaDialogs.h"

// The media dialogs of the combo-box controls while it is installed: the paper catalog dialog
// (JPDlgPaperCatalog) and the custom page size dialog (JPDlgCustomPageSize). The module installs
// one for its life; tests install their own.
class JPJobMediaDialogs : public JPMediaDialogs
{
public:
    JPJobMediaDialogs() { SetJPMediaDialogs(this); }
    ~JPJobMediaDialogs() override { SetJPMediaDialogs(nullptr); }
    JPJobMediaDialogs(const JPJobMediaDialogs&) = delete;
    JPJobMediaDialogs& operator=(const JPJobMediaDialogs&) = delete;

    int RunPaperCatalog(long session, JPUIComboBox* owner, bool mixedMedia,
                        CStdStr<wchar_t>& mediaId) override;
    int RunCustomPageSize(long session, wxWindow* parent, const wxString& title,
                          const CStdStr<wchar_t>& setting, const KeyValue& width,
                          const KeyValue& height, bool feedEdge) override;
};
