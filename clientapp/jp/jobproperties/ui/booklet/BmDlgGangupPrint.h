#pragma once

#include "JPDlgContainer.h"

#include <wx/arrstr.h>

#include <vector>

class wxStaticBitmap;

// The modal gang-up print dialog: the gang-up types of "*QnRIPBooklet" ("Speed", "Double") as
// radio buttons, the booklet paper-size and duplex controls without the entries a gang-up type
// forbids, and a picture of the result. Every control writes the model at once; OK writes the
// gang-up type from the radio buttons, Cancel restores "*QnPCMID" and every control's key.
// The controls and the picture are child windows. The opener deletes the dialog when ShowModal
// returns. GUI thread only.
class BmDlgGangupPrint : public JPDlgContainer
{
public:
    // The title arrives translated.
    BmDlgGangupPrint(long session, wxWindow* parent, const CStdStr<wchar_t>& title);

    // The entry texts of the item's combo, in order; empty for an item without one.
    static void GetOptionNames(UIBase* item, wxArrayString& names);
    // Takes out of the item's combo every option a gang-up type forbids (and the custom-size
    // entry with the custom size); separator lines stay where they stood.
    void SetConstraintFree(UIBase* item, const std::vector<CStdStr<wchar_t>>& typeKeys);
    // The radio buttons' type written to the model; the model's answer is not examined.
    void SetTypeSetting();
    // The radio buttons show the model's type; the picture follows.
    void SetTypeUISetting(long session);
    void UpdateBitmap();
    // The booklet picture the picture control shows; -1 before the first drawing.
    int GetPictureIndex() const { return m_pictureIndex; }
    wxStaticBitmap* GetPicture() const { return m_picture; }
    const std::vector<CStdStr<wchar_t>>& GetTypeKeys() const { return m_typeKeys; }

    // --- JPDlgContainer ---

    // OK also writes the gang-up type; false (the dialog stays) when validation failed.
    bool OnDialogClose(int id) override;
    // Redraws the picture for a changed type or duplex; not the base's rules.
    void UpdateUI(UIBase* item, bool flag) override;

private:
    void CreateUIs();
    void RemoveCustomSizeEntry(UIBase* item);

    wxStaticBitmap* m_picture = nullptr;   // child window, from the builder page
    std::vector<CStdStr<wchar_t>> m_typeKeys; // "Speed" and "Double" as the model offers them
    int m_pictureIndex = -1;
};
