#pragma once

#include "JPDlgContainer.h"

class JPUIUnitSize;
class wxSizer;

// The job dialog in which the user types the width and height of a custom page size, edited in
// the model's custom size options as they are typed, and picks the unit they are shown in. The
// unit only changes the display: it is never written, and the model's unit option goes back to
// its default on every close. OK validates both lengths; Cancel restores the sizes from before
// the dialog. Built on the opener's stack for one modal run. GUI thread only.
class JPDlgCustomPageSize : public JPDlgContainer
{
public:
    // `setting` ("width height" in points, or empty) becomes the model's custom size after the
    // backup is taken; `width` and `height` are (option key, label) of the two lengths;
    // `feedEdge` adds the feed-edge note.
    JPDlgCustomPageSize(long session, wxWindow* parent, const CStdStr<wchar_t>& title,
                        const CStdStr<wchar_t>& setting, const KeyValue& width,
                        const KeyValue& height, bool feedEdge);

    // A unit chosen switches both lengths to it and shows the model's sizes in it.
    void UpdateUI(UIBase* changed, bool flag) override;
    bool OnDialogClose(int id) override;

private:
    void CreateUI(long session, const KeyValue& width, const KeyValue& height, bool feedEdge);
    // The two lengths with their number fields lined up and equally wide.
    wxSizer* CreateDimensionsBox(JPUIUnitSize* width, JPUIUnitSize* height);
    // The unit choice centred in a box of the lengths' height.
    wxSizer* CreateUnitBox(UIBase* units, int contentHeight);
};
