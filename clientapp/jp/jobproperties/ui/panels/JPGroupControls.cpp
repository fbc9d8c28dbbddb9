/*
 * Fills a feature panel's container: the group's own controls in balanced columns, special
 * sub-groups under headers, and sub-groups with box flags as framed boxes. CreateSubGroupUI sorts
 * a sub-group by its key first, then by the model's box flags, and leaves the rest to the base. A
 * box is built at once but waits in m_pendingBoxes until AddBoxGroupsToUI hands it to the layout
 * sizer, which happens before the next sub-group that is not a box, so consecutive boxes share one
 * pair of columns. Special kinds go through a program-wide builder table, which has to be filled
 * before their sub-groups are created.
 */
#include "JPGroupControls.h"

#include "GroupLayoutPlan.h"
#include "JPPanelHeader.h"
#include "JPUIBase.h"
#include "JPUIConfig.h"
#include "JPUIBaseControl.h"
#include "JPUIControlRecipes.h"
#include "JPUIBooklet.h"
#include "JPUIImageShift.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

#include <map>

namespace {

const wchar_t* const MixedMediaSubGroup = L"FPMixedMedia";
const wchar_t* const ImageShiftSubGroup = L"FPImageShift";
const wchar_t* const BookletMakerSubGroup = L"FPBookletMaker";
const wchar_t* const WatermarkSubGroup = L"FPWatermark";
const wchar_t* const AlignBoxFlag = L"Align";
constexpr int MixedMediaBitmap = 30;
constexpr int SubHeaderGapPx = 14;
constexpr int BoxMinWidthPx = 272;
constexpr int BoxInnerGapPx = 10;
constexpr int BoxBorderPx = 10;
constexpr int BoxIndentPx = 10; // beside the icon width

// Dereferences both lookups as they come, so callers need a session that has control data and
// control info.
QnControlInfo& ModelOf(long session)
{
    return *GetControlData(static_cast<int32_t>(session))->GetControlInfo();
}

// Measures a control for the column planner; one that is not a JPUIBase counts as having no icon.
ControlExtent ExtentOf(const UIBase& control)
{
    const auto* option = dynamic_cast<const JPUIBase*>(&control);
    return {control.GetUIWidth(), control.GetUIHeight(), option != nullptr && option->HasIcon()};
}

// The UI state's icon and label switches, put back when the box is built.
class BoxSwitches
{
public:
    // Option icons go off for every box, but names beside are only ever switched on: without
    // `namesBeside` the setting in force stays. Both old values are saved before either is
    // changed, and a null config makes the whole object do nothing.
    BoxSwitches(JPUIConfig* config, bool namesBeside) : m_config(config)
    {
        if (m_config == nullptr)
            return;
        m_icons = m_config->m_bOptionIcons;
        m_namesBeside = m_config->m_bNamesBeside;
        m_config->m_bOptionIcons = false;
        if (namesBeside)
            m_config->m_bNamesBeside = true;
    }
    ~BoxSwitches()
    {
        if (m_config == nullptr)
            return;
        m_config->m_bOptionIcons = m_icons;
        m_config->m_bNamesBeside = m_namesBeside;
    }
    BoxSwitches(const BoxSwitches&) = delete;
    BoxSwitches& operator=(const BoxSwitches&) = delete;

private:
    JPUIConfig* m_config; // not owned
    bool m_icons = true;
    bool m_namesBeside = false;
};

} // namespace

JPGroupControls::JPGroupControls(long session, wxWindow* parent, const KeyValue& group, int style)
    : JPGroupControlBase(session, parent, group, style)
{
}

// Boxes still pending here have no sizer that would free them. They go before the base destructor
// runs, while their static boxes, children of this window, still exist.
JPGroupControls::~JPGroupControls()
{
    DeletePendingBoxes();
}

bool JPGroupControls::HasMixedMediaUI() const
{
    return m_pMixedMedia != nullptr;
}

// Measures the controls from `first` on, lets PlanControlRows assign each a row, column and top
// border, then fills the sizers in that order. Disabled controls are included, so the indexes
// agree with GetUICount.
int JPGroupControls::LayoutUIs(int first)
{
    const int count = GetUICount();
    if (first >= count)
        return count;
    std::vector<UIBase*> controls;
    std::vector<ControlExtent> extents;
    for (int i = first; i < count; ++i) {
        controls.push_back(GetUI(i, /*enabledOnly=*/false));
        extents.push_back(ExtentOf(*controls.back()));
    }
    const ControlRowsPlan plan =
        PlanControlRows(extents, JPUIBase::GetControlIconSize().GetWidth());
    std::vector<wxBoxSizer*> columns;
    int row = -1;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlPlacement& place = plan.placements[i];
        // New column sizers are made only when the row number changes, so the plan has to keep a
        // row's placements together. Rows 0, 0, 1 give one set of sizers, a gap, then a second
        // set; the -1 start keeps a gap from appearing above the first row.
        if (place.row != row) {
            if (row != -1)
                GetLayoutSizer()->Add(0, RowGapPx);
            row = place.row;
            CreateSizers(columns, plan.rowColumns[static_cast<std::size_t>(row)]);
        }
        columns[static_cast<std::size_t>(place.column)]->Add(controls[i], 0, wxTOP,
                                                             place.topBorderPx);
    }
    return static_cast<int>(controls.size());
}

// The result is true for a special sub-group, even when its builder yields no container, and false
// for a box group, whose controls are already built but whose box is still pending. For an
// ordinary sub-group the base decides.
bool JPGroupControls::CreateSubGroupUI(const CStdStr<wchar_t>& groupKey, const KeyValue& subGroup)
{
    const struct
    {
        const wchar_t* key;
        int kind;
    } specials[] = {{MixedMediaSubGroup, MixedMediaKind},
                    {ImageShiftSubGroup, ImageShiftKind},
                    {BookletMakerSubGroup, BookletMakerKind},
                    {WatermarkSubGroup, WatermarksKind}};
    for (const auto& special : specials) {
        if (subGroup.key != special.key)
            continue;
        // Without mixed-media data in the model nothing is added, and the pending boxes are left
        // waiting for a later sub-group.
        if (special.kind == MixedMediaKind && ModelOf(m_nSession).GetMixedMediaInfo() == nullptr)
            return false;
        // Earlier boxes must enter the layout sizer first, or they would end up below this
        // sub-group instead of above it.
        AddBoxGroupsToUI();
        AddSubGroupUI(groupKey, special.kind, subGroup);
        return true;
    }
    const CStdStr<wchar_t> boxFlags = ModelOf(m_nSession).GetSubGroupBoxFlags(groupKey, subGroup.key);
    if (!boxFlags.empty()) {
        // No flush here: the box joins those already pending, so that neighbouring box groups are
        // planned together.
        CreateBoxGroup(groupKey, subGroup, boxFlags);
        return false;
    }
    AddBoxGroupsToUI();
    return JPGroupControlBase::CreateSubGroupUI(groupKey, subGroup);
}

// Moves the pending boxes into two new columns of the layout sizer, which owns them from then on.
// Calling it with nothing pending is harmless, so each caller can flush without checking.
void JPGroupControls::AddBoxGroupsToUI()
{
    if (m_pendingBoxes.empty())
        return;
    if (GetUICount() == 0) {
        // Nothing to show: the boxes never reach a sizer that would own them.
        DeletePendingBoxes();
        return;
    }
    std::vector<int> heights;
    // The minimum height comes from what a box contains, so boxes have to be filled before they
    // are measured.
    for (wxStaticBoxSizer* box : m_pendingBoxes)
        heights.push_back(box->GetMinSize().GetHeight());
    const std::vector<BoxPlacement> plan = PlanBoxColumns(heights);
    // Lines the boxes up past the space an option icon would take: an icon width of 32 gives an
    // indent of 42.
    const int indent = JPUIBase::GetControlIconSize().GetWidth() + BoxIndentPx;
    std::vector<wxBoxSizer*> columns;
    CreateSizers(columns, 2);
    // The plan has one entry per height, in the same order, so entry i places box i. The spacer
    // goes in first because it sets the distance to whatever stands above in that column.
    for (std::size_t i = 0; i < plan.size(); ++i) {
        wxBoxSizer* column = columns[static_cast<std::size_t>(plan[i].column)];
        column->Add(0, plan[i].spacerPx);
        column->Add(m_pendingBoxes[i], 0, wxLEFT, indent);
    }
    // Only the list is emptied. Keeping the pointers would make the destructor delete boxes that
    // the layout sizer now owns.
    m_pendingBoxes.clear();
}

JPGroupControlBase* JPGroupControls::GetSubGroupControls(const KeyValue& subGroup)
{
    return new JPGroupControls(m_nSession, this, subGroup, 0);
}

JPUIBase* JPGroupControls::CreateUIBase(wxWindow* parent, const CStdStr<wchar_t>& key,
                                        int32_t type)
{
    if (JPUIBase* control = JPGroupControlBase::CreateUIBase(parent, key, type))
        return control;
    return CreateOptionControl(m_nSession, parent, key, type, JPUIFactoryLevel::Groups);
}

// Header and gap are added before the container is built because the builder appends its control
// to the same vertical layout sizer, and it has to land below them.
void JPGroupControls::AddSubGroupUI(const CStdStr<wchar_t>& groupKey, int kind,
                                    const KeyValue& subGroup)
{
    const wxString title = UILanguageManager::Localize1(wxString(subGroup.value));
    const wxBitmapBundle bitmap = kind == MixedMediaKind
                                      ? GetGlobalData()->GetCommonBundle(MixedMediaBitmap)
                                      : wxBitmapBundle();
    JPPanelHeader* header = AddSubHeader(title.ToStdWstring(), /*open=*/true, bitmap);
    GetLayoutSizer()->Add(0, SubHeaderGapPx);
    JPUIContainer* container = BuildSubGroupContainer(groupKey, kind, subGroup, title, header);
    if (container == nullptr) {
        // The header was made in advance, so it is removed again when no container results; the
        // gap spacer stays in the sizer.
        header->Destroy();
        return;
    }
    container->SetSubHeader(header);
    SetSubGroup(container);
}

JPUIContainer* JPGroupControls::BuildSubGroupContainer(const CStdStr<wchar_t>& groupKey, int kind,
                                                       const KeyValue& subGroup,
                                                       const wxString& title,
                                                       JPPanelHeader* header)
{
    // Uses find rather than operator[], so asking for an unregistered kind gives null and adds no
    // empty entry to the shared table.
    const auto& builders = SubGroupBuilders();
    const auto found = builders.find(kind);
    return found != builders.end() ? found->second(*this, groupKey, subGroup, title, header)
                                   : nullptr;
}

// A function-local static is initialised on first use, so a registration made early in the program
// still finds the two built-in entries in place. The lambdas capture nothing, which lets them
// convert to the plain function pointers the table stores.
std::map<int, SubGroupBuilder>& JPGroupControls::SubGroupBuilders()
{
    static std::map<int, SubGroupBuilder> builders = {
        {ImageShiftKind,
         [](JPGroupControls& owner, const CStdStr<wchar_t>&, const KeyValue& subGroup,
            const wxString&, JPPanelHeader*) -> JPUIContainer* {
             return owner.AddImageShiftUI(subGroup, owner.ImageShiftKeys());
         }},
        {BookletMakerKind,
         [](JPGroupControls& owner, const CStdStr<wchar_t>&, const KeyValue& subGroup,
            const wxString&, JPPanelHeader*) -> JPUIContainer* {
             return owner.AddBookletUI(subGroup);
         }},
    };
    return builders;
}

JPGroupControls::MixedMediaMaker& JPGroupControls::MixedMediaMakerSlot()
{
    static MixedMediaMaker maker = nullptr;
    return maker;
}

void JPGroupControls::SetSubGroupBuilder(int kind, SubGroupBuilder builder)
{
    // Assignment replaces an existing entry, so a later registration for the same kind wins, over
    // the built-in ones too.
    SubGroupBuilders()[kind] = builder;
}

void JPGroupControls::SetMixedMediaMaker(MixedMediaMaker maker)
{
    MixedMediaMakerSlot() = maker;
}

// A key's position matters to the reader of the list, so an unknown key is blanked, not erased: A,
// B, C with no control for B becomes A, empty, C.
std::vector<CStdStr<wchar_t>> JPGroupControls::ImageShiftKeys() const
{
    const QnControlInfo& model = ModelOf(m_nSession);
    std::vector<CStdStr<wchar_t>> keys;
    model.GetImageShiftKeys(keys);
    for (CStdStr<wchar_t>& key : keys) {
        if (!key.empty() && model.FindQnControlFromKeyword(key) == nullptr)
            key.clear();
    }
    return keys;
}

JPUIImageShift* JPGroupControls::AddImageShiftUI(const KeyValue& subGroup,
                                                 const std::vector<CStdStr<wchar_t>>& keys)
{
    auto* control = new JPUIImageShift(m_nSession, this, subGroup, keys);
    GetLayoutSizer()->Add(control, wxSizerFlags().Expand());
    return control;
}

JPUIBooklet* JPGroupControls::AddBookletUI(const KeyValue& subGroup)
{
    std::vector<CStdStr<wchar_t>> keys;
    (void)ModelOf(m_nSession).GetSubGroupControls(m_groupKey, subGroup.key, keys);
    // Checked before the control is created; a null result makes AddSubGroupUI take the header
    // away again.
    if (keys.empty())
        return nullptr;
    auto* control = new JPUIBooklet(m_nSession, this, subGroup, keys);
    control->AddControls(keys);
    GetLayoutSizer()->Add(control, wxSizerFlags().Expand());
    return control;
}

JPUIContainer* JPGroupControls::AddMixedMediaUI(const wxString& title)
{
    const MixedMediaMaker maker = MixedMediaMakerSlot();
    return maker != nullptr ? maker(*this, title) : nullptr;
}

void JPGroupControls::SetMixedMediaUI(JPUIContainer* control)
{
    m_pMixedMedia = control;
}

void JPGroupControls::CreateBoxGroup(const CStdStr<wchar_t>& groupKey, const KeyValue& subGroup,
                                     const CStdStr<wchar_t>& boxFlags)
{
    std::vector<CStdStr<wchar_t>> keys;
    (void)ModelOf(m_nSession).GetSubGroupControls(groupKey, subGroup.key, keys);
    // Leaves before a box exists, so a sub-group without keys shows no empty frame.
    if (keys.empty())
        return;
    const wxString title = UILanguageManager::Localize1(wxString(subGroup.value));
    AddBoxGroupControls(title.ToStdWstring(), keys, boxFlags);
}

// Builds the controls through AddUI like any others, then adds the new ones to the box's sizer.
// The box itself is not placed here, only queued.
void JPGroupControls::AddBoxGroupControls(const CStdStr<wchar_t>& title,
                                          const std::vector<CStdStr<wchar_t>>& keys,
                                          const CStdStr<wchar_t>& boxFlags)
{
    const bool aligned = boxFlags.find(AlignBoxFlag) != CStdStr<wchar_t>::npos;
    const int alignment = aligned ? wxALIGN_RIGHT : 0;
    auto* box = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, wxString(title), wxDefaultPosition, wxDefaultSize, 0),
        wxVERTICAL);
    // Queued before any control is built, so the pending list owns the box from the start.
    m_pendingBoxes.push_back(box);
    // A zero-height spacer that sets the least inner width. A control 200 wide takes 220 with its
    // borders, so the box stays at 272; one 260 wide takes 280 and widens it.
    box->Add(BoxMinWidthPx, 0);
    const int first = GetUICount();
    {
        // The switches must be set while AddUI creates the controls; the inner scope restores them
        // as soon as the last one is built.
        const BoxSwitches switches(GetJPUIConfig(m_nSession), aligned);
        for (const CStdStr<wchar_t>& key : keys)
            AddUI(key);
    }
    box->Add(0, BoxInnerGapPx);
    // Picks up by index whatever AddUI appended: with 4 controls before and 2 new ones, indexes 4
    // and 5 go into the box.
    for (int i = first; i < GetUICount(); ++i)
        box->Add(GetUI(i, /*enabledOnly=*/false), 0, wxLEFT | wxRIGHT | wxBOTTOM | alignment,
                 BoxBorderPx);
}

void JPGroupControls::DeletePendingBoxes()
{
    for (wxStaticBoxSizer* box : m_pendingBoxes)
        delete box; // the sizer takes its static box with it
    m_pendingBoxes.clear();
}
