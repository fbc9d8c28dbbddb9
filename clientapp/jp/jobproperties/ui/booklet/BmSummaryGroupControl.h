#pragma once

#include "BmGroupControlBase.h"

#include <wx/arrstr.h>
#include <wx/font.h>

#include <map>
#include <vector>

class CNText;
class JPUIContainer;
class UIContainer;

// The booklet maker wizard's last page: a read-only list of the choices made on the other pages,
// headed by the booklet type and binding, with the booklet's picture on its left. It reads the
// wizard's pages by position (2 size, 3 page alignment, 4 cover content, 5 cover media) and the
// wizard's type control each time it is shown, and writes nothing to the model. The text view
// and the picture are child windows; the page list belongs to the wizard. GUI thread only.
class BmSummaryGroupControl : public BmGroupControlBase
{
public:
    using Lines = wxArrayString;
    using Fonts = std::map<int, wxFont>; // a font applies from its line to the next font's

    // `pages` is the wizard's list, read as it stands when the page is shown.
    BmSummaryGroupControl(long session, wxWindow* parent, const std::vector<JPUIContainer*>& pages,
                          const CStdStr<wchar_t>& subtitle);

    // The controls the summary confirms: validating the page validates them.
    void SetCoveredControls(UIContainer* controls) { m_covered = controls; }

    void GetSettings(Lines& lines, Fonts& fonts);
    void GetTypeSettings(Lines& lines, Fonts& fonts);
    static void GetTitleSettings(Lines& lines, Fonts& fonts, const wxString& title);
    void GetGroupSettings(Lines& lines, Fonts& fonts, BmGroupControlBase* page,
                          const wxString& title);
    // The item's label and its shown value; nothing for a null item.
    void GetUISetting(UIBase* item, wxString& name, wxString& value);
    // The document size of the selected jobs as "*PageSize" names it.
    wxString GetDocumentSize();
    wxBitmap GetBitmap() const;
    CNText* GetTextView() const { return m_text; }

    // --- BmGroupControlBase ---

    void CreateUIs(long session) override;
    void UpdateUIs() override;
    void UpdateBitmaps(UIBase* item) override;
    bool ValidateSettings() override;

private:
    BmGroupControlBase* Page(int index) const;
    void GetCoverMediaSettings(Lines& lines, Fonts& fonts, BmGroupControlBase* page);

    const std::vector<JPUIContainer*>& m_pages; // the wizard's, which outlives the page
    CNText* m_text = nullptr;                   // child window
    UIContainer* m_covered = nullptr;           // not owned: the dialog's controls
};
