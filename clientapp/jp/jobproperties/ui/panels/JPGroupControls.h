#pragma once

#include "JPGroupControlBase.h"

#include <map>
#include <vector>

class JPGroupControls;
class JPPanelHeader;
class JPUIBooklet;
class JPUIImageShift;
class wxStaticBoxSizer;
class wxString;

// A special sub-group's container, built under `header` into the owner's layout sizer; null
// when the sub-group has nothing to show.
using SubGroupBuilder = JPUIContainer* (*)(JPGroupControls& owner, const CStdStr<wchar_t>& groupKey,
                                           const KeyValue& subGroup, const wxString& title,
                                           JPPanelHeader* header);

// The control container of an ordinary feature panel and the base of the special panels'
// containers. Beyond its base it builds the control types that need a feature panel, shows
// special sub-groups (mixed media, image shift, booklet maker, watermarks) under collapsible
// headers, frames box groups and sets them two by two, and lays the group's own controls out in
// two columns of balanced height (GroupLayoutPlan).
//
// Box sizers belong to the layout sizer once placed; until then the pending list holds them.
// GUI thread only.
class JPGroupControls : public JPGroupControlBase
{
public:
    // Sub-group kinds of AddSubGroupUI.
    enum SubGroupKind
    {
        MixedMediaKind = 1,
        ImageShiftKind = 2,
        BookletMakerKind = 3,
        WatermarksKind = 5,
    };

    JPGroupControls(long session, wxWindow* parent, const KeyValue& group, int style);
    ~JPGroupControls() override;

    bool HasMixedMediaUI() const override;
    // The mixed-media control the sub-group builder stored; null without one.
    JPUIContainer* GetMixedMediaUI() const { return m_pMixedMedia; }
    int LayoutUIs(int first) override;
    bool CreateSubGroupUI(const CStdStr<wchar_t>& groupKey, const KeyValue& subGroup) override;
    // Places the pending boxes alternately left and right below what the container shows.
    void AddBoxGroupsToUI() override;
    JPGroupControlBase* GetSubGroupControls(const KeyValue& subGroup) override;
    // The base level first, then the types only a feature panel builds.
    JPUIBase* CreateUIBase(wxWindow* parent, const CStdStr<wchar_t>& key, int32_t type) override;

    // The builders of the special sub-groups, by kind: image shift and booklet are built here;
    // the folders above the panels register theirs (RegisterMixedMediaSubGroup,
    // RegisterWatermarkSubGroup), with the maker of the mixed-media control, once per program
    // before any window: the module where it installs its factories, the UI test harness at its
    // start. GUI thread only.
    static void SetSubGroupBuilder(int kind, SubGroupBuilder builder);
    using MixedMediaMaker = JPUIContainer* (*)(JPGroupControls& owner, const wxString& title);
    static void SetMixedMediaMaker(MixedMediaMaker maker);

    // A special sub-group under its header; a kind without a builder, or one whose build fails,
    // leaves only a 14-pixel gap.
    void AddSubGroupUI(const CStdStr<wchar_t>& groupKey, int kind, const KeyValue& subGroup);
    // An image-shift control of the keys appended to this container's sizer.
    JPUIImageShift* AddImageShiftUI(const KeyValue& subGroup,
                                    const std::vector<CStdStr<wchar_t>>& keys);
    // A mixed-media control appended to this container's sizer; null while no maker is
    // registered.
    JPUIContainer* AddMixedMediaUI(const wxString& title);
    // Stores the mixed-media control; a control the container lists is never deleted here.
    void SetMixedMediaUI(JPUIContainer* control);
    void CreateBoxGroup(const CStdStr<wchar_t>& groupKey, const KeyValue& subGroup,
                        const CStdStr<wchar_t>& boxFlags);
    // A framed box of the keys' controls, built without option icons; with "Align" among the
    // flags each label stands beside its control and the controls are right-aligned.
    void AddBoxGroupControls(const CStdStr<wchar_t>& title,
                             const std::vector<CStdStr<wchar_t>>& keys,
                             const CStdStr<wchar_t>& boxFlags);

protected:
    JPUIContainer* m_pMixedMedia = nullptr;               // a child window; not owned
    std::vector<wxStaticBoxSizer*> m_pendingBoxes;        // built, not yet placed: owned

private:
    // The container of a special kind under its header; null when none is built.
    JPUIContainer* BuildSubGroupContainer(const CStdStr<wchar_t>& groupKey, int kind,
                                          const KeyValue& subGroup, const wxString& title,
                                          JPPanelHeader* header);
    // The model's image-shift keys, each the model has no control for emptied in its place.
    std::vector<CStdStr<wchar_t>> ImageShiftKeys() const;
    // The booklet container of the sub-group's keys; null when it has none.
    JPUIBooklet* AddBookletUI(const KeyValue& subGroup);
    void DeletePendingBoxes();
    static std::map<int, SubGroupBuilder>& SubGroupBuilders();
    static MixedMediaMaker& MixedMediaMakerSlot();
};
