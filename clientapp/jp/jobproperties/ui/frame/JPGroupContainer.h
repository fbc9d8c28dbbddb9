#pragma once

#include "JPGroupContainerBase.h"

#include <wx/string.h>

class JPLayoutControls;
class JPUIMixedMedia;
class JPWorkflowControls;

// What decides a group's panel class, read from the model.
enum class GroupPanelKind
{
    Plain,
    Basic,
    Layout,
    Tintwell,
    Stamping,
    Details,
    Workflow,
    Printer,
    About,
};

// The panel kind of a group's icon id (-1: no icon): the layout panel needs a booklet maker of
// version 30 or later, the stamping panel watermark information; other ids get a plain panel.
GroupPanelKind ChooseGroupPanel(int32_t iconId, int32_t bookletMakerVersion, bool hasWatermarks);

// The feature panels of the job-properties window: the base container with the choice of the
// concrete panel classes and the lookups of the special panels. The window owns it.
// GUI thread only.
class JPGroupContainer : public JPGroupContainerBase
{
public:
    using JPGroupContainerBase::JPGroupContainerBase;

    // The panel class of the group's kind; a kind whose class is not built yet gets a
    // JPGroupPanel.
    JPGroupPanelBase* CreateGroupPanel(wxWindow* parent, const KeyValue& group) override;
    // The text of a value as the printout shows it: a length in the job's image unit for an
    // image-shift size, the scale row converting for the key printed, a date and time in the
    // local format without a control, else the model's option name. kModelResultOk, or
    // kModelResultFailed when there is no text.
    int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                             const CStdStr<wchar_t>& value,
                                             CStdStr<wchar_t>& text, int32_t job) override;

    // Appends the printout's table rows of the job (model index): per panel but the details
    // panel, its header, its options with the job's values (passwords masked), its sub-headers
    // and, below the "Mixed Media" sub-header, the job's mixed-media entries. The texts are
    // escaped; options the job has no value of get no row.
    void BuildHTML(wxString& html, int32_t job);

    // The first panel that is the details panel; null when none.
    JPGroupPanelBase* GetDetailsPanel() const;
    // The first non-null answer of the panels, in order.
    JPUIMixedMedia* GetMixedMediaUI() const;
    JPWorkflowControls* GetWorkflowUI() const;
    JPLayoutControls* GetLayoutUI() const;
    // The details panel's summary of the basic group follows the basic panel's controls.
    void UpdateSummaryBasicView();
    // Every control container learns that the window's jobs were loaded.
    void JobsLoaded();

private:
    void AppendPanelRows(wxString& html, const JPGroupPanelBase& panel, int32_t job);
    void AppendOptionRow(wxString& html, const CStdStr<wchar_t>& key, int32_t job,
                         bool deep);
    void AppendMixedMediaRows(wxString& html, int32_t job) const;
    // The value text of a length control in the display unit, back to its own unit afterwards.
    bool LengthToDisplayString(JPUIBase& control, const CStdStr<wchar_t>& key,
                               const CStdStr<wchar_t>& value, CStdStr<wchar_t>& text,
                               int32_t job) const;
};
