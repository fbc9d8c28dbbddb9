/*
 * Keeps the model's controls and the panels that list them: m_controls owns the controls,
 * m_byKeyword finds them by keyword, and the panels hold plain pointers in display order. Adding a
 * control first rewrites its group key, then registers it, then lists it on the panel that key
 * names; removal unlists it before deleting it. Panels must exist before their controls arrive,
 * because a panel created later does not collect controls already registered. InitGroups belongs
 * after both: it styles the panels present and, when no sub-group was defined, builds default ones
 * from the controls it finds.
 */
#include "QnGroupControl.h"

#include "QnControl.h"
#include "QnControlInfo.h"

#include <algorithm>

namespace {

// In the rename and control tables the lookup runs backwards: KeyOf searches the value column and
// returns the key, so the new name or target panel stands first and the text being matched second.
struct Row
{
    const wchar_t* key;
    const wchar_t* value;
};

// The panels laid down when the conversion flag is set, in panel order: (key, display name).
constexpr Row StandardGroups[] = {
    {L"FPJobInfo", L"Job Info"},
    {L"FPMedia", L"Media"},
    {L"FPLayout", L"Layout"},
    {L"FPColor", L"Color"},
    {L"FPImage", L"Image"},
    {L"FPFinishing", L"Finishing"},
    {L"FPVDP", L"VDP"},
    {L"FPStamping", L"Stamping"},
    {L"QnPPInstallableOptions", L"Installable Options"},
};

// Group renames that apply whatever the conversion flag says: (new key, old key).
constexpr Row FixedGroupRenames[] = {
    {L"FPMedia", L"FPPaperSource"},
    {L"FPColor", L"FPTintwell"},
};

// Further renames of older description files: (new key, old key).
constexpr Row ConvertedGroupRenames[] = {
    {L"FPJobInfo", L"FPDestination"},  {L"FPJobInfo", L"FPQnNotes"},
    {L"FPJobInfo", L"Notes"},          {L"FPJobInfo", L"FPQualityControl"},
    {L"FPFinishing", L"FPImageShift"}, {L"FPVDP", L"FPLooseleaf"},
    {L"FPColor", L"QnVVTintwell"},     {L"FPImage", L"FPImageQuality"},
};

// Controls that land on a fixed panel wherever the description file puts them:
// (group key, control keyword).
constexpr Row ControlTable[] = {
    {L"FPJobInfo", L"*QnPrange"},      {L"FPJobInfo", L"*QnPageRange"},
    {L"FPMedia", L"*QnPrintCover"},    {L"FPMedia", L"*QnCover"},
    {L"FPMedia", L"*QnCoverMedia"},    {L"FPMedia", L"*QnCoverTray"},
    {L"FPLayout", L"*QnCreep"},        {L"FPLayout", L"*QnBooklet"},
    {L"FPLayout", L"*QnBookletCreep"}, {L"FPLayout", L"*QnBookletReduce"},
    {L"FPLayout", L"*QnCentering"},    {L"FPLayout", L"*QnMargin"},
    {L"FPLayout", L"*QnManualDuplex"}, {L"FPLayout", L"*QnImageArea"},
    {L"FPLayout", L"*QnDuplex"},       {L"FPLayout", L"*QnCopierBooklet"},
    {L"FPLayout", L"*QnRIPBooklet"},   {L"FPLayout", L"*QnMarginZero"},
    {L"FPLayout", L"*QnFitToPrint"},   {L"FPLayout", L"*QnAutoScaling"},
    {L"FPVDP", L"*QnCreateMaster"},    {L"FPVDP", L"*QnUseMaster"},
    {L"FPVDP", L"*QnPrintMaster"},     {L"FPVDP", L"*QnPPTSlide"},
    {L"FPColor", L"*QnTrapping"},      {L"FPImage", L"*QnColorSelectC"},
    {L"FPImage", L"*QnColorSelectM"},  {L"FPImage", L"*QnColorSelectY"},
    {L"FPImage", L"*QnColorSelectK"},  {L"FPImage", L"*QnPowerForm"},
    {L"FPImage", L"*QnBrightness"},    {L"FPImage", L"*QnTextGfxQual"},
    {L"FPImage", L"*QnResolution"},    {L"FPImage", L"*QnPlotMode"},
    {L"FPImage", L"*QnTonerReduce"},   {L"FPImage", L"*QnSharpness"},
    {L"FPImage", L"*QnPrintMode"},     {L"FPImage", L"*QnNoiseSource"},
    {L"FPImage", L"*QnScreenMethod"},  {L"FPImage", L"*QnHTScreen"},
    {L"FPImage", L"*QnLineControl"},   {L"FPImage", L"*QnInkSystem"},
    {L"FPImage", L"*QnImageSmooth"},   {L"FPImage", L"*QnImageEnhance"},
    {L"FPImage", L"*QnTonerSave"},     {L"FPImage", L"*BitsPerPixel"},
    {L"FPImage", L"*QnHTText"},        {L"FPImage", L"*QnEngScreenTag"},
    {L"FPImage", L"*QnHTImages"},      {L"FPImage", L"*QnHTGraphics"},
    {L"FPImage", L"*QnCopierMode"},    {L"FPImage", L"*QnRefine"},
    {L"FPImage", L"*QnCompression"},   {L"FPImage", L"*QnScreenSwitch"},
    {L"FPImage", L"*QnDensity"},
};

// Controls hidden on conversion; their key is empty.
constexpr const wchar_t* HiddenControls[] = {
    L"*QnRGBOtherGamma",
    L"*QnRGBOtherWtPt",
    L"*QnRGBOtherPhos",
};

// The icon id also classifies a panel: the four ids in UIPanelStyles are the ones
// QnGroup::IsUIGroup tests, so both places must change together.
struct PanelStyle
{
    const wchar_t* key;
    int32_t iconId;
    char hotKey;
};

// A row has effect only if its panel exists when InitGroups runs. FPOutput, FPTrap, FPWorkflow and
// FPTundra are not among StandardGroups, so they get a style only when something else created
// them; QnPPInstallableOptions has no row and gets no icon or hot key from here.
constexpr PanelStyle StandardPanelStyles[] = {
    {L"FPJobInfo", 2501, 'J'}, {L"FPMedia", 2502, 'M'},    {L"FPLayout", 2503, 'L'},
    {L"FPColor", 2504, 'R'},   {L"FPImage", 2505, 'I'},    {L"FPFinishing", 2506, 'F'},
    {L"FPVDP", 2507, 'V'},     {L"FPStamping", 2508, 'T'}, {L"FPOutput", 2512, 'U'},
    {L"FPTrap", 2513, 'Y'},    {L"FPWorkflow", 2510, 'K'}, {L"FPTundra", 2511, 'B'},
};

// Window-only panels, which the window fills itself.
constexpr PanelStyle UIPanelStyles[] = {
    {L"FPBasic", 2500, 'A'},
    {L"FPSummary", 2509, 'S'},
    {L"FPPrinterStatus", 2514, 'U'},
    {L"FPAbout", 2515, 'A'},
};

const wchar_t* const ImageFlagKeyword = L"*QnImageFlag";

// The key of the first row whose value equals `value`, or null.
template <std::size_t Size> const wchar_t* KeyOf(const Row (&rows)[Size], std::wstring_view value)
{
    // Compares whole strings, case included. The result points at a literal in the table, so it
    // stays valid for the life of the program.
    for (const Row& row : rows) {
        if (value == row.value)
            return row.key;
    }
    return nullptr;
}

std::vector<CStdStr<wchar_t>> Keywords(std::initializer_list<const wchar_t*> keywords)
{
    return std::vector<CStdStr<wchar_t>>(keywords.begin(), keywords.end());
}

// Deletes a control that has left the store; the model first unlinks what refers to it.
void DestroyControl(std::unique_ptr<QnControl> control)
{
    QnControlInfo* model = control->GetOwner();
    control.reset();
    model->VerifyConstraintLinks();
}

} // namespace

QnGroupControl::QnGroupControl(bool convert) : m_convert(convert)
{
    // The standard panels are laid down before any control can be added, so converted controls
    // find their panel.
    if (m_convert)
        InitConvert();
}

QnGroupControl::~QnGroupControl()
{
    // The panels hold plain pointers into the map, so they go before the controls do.
    m_groups.clear();
    // One control at a time, so the map is whole while each control's destructor runs.
    while (!m_controls.empty()) {
        // The index entry goes first, while the map key used to look it up still exists. The
        // extracted node keeps the control alive until reset, by which time neither container
        // knows it.
        m_byKeyword.erase(m_controls.begin()->first);
        m_controls.extract(m_controls.begin()).mapped().reset();
    }
}

void QnGroupControl::InitConvert()
{
    // Uses AddGroup rather than CreateGroup because these keys are already in their new form.
    // Appending keeps the table order as the panel order.
    for (const Row& group : StandardGroups)
        (void)AddGroup(KeyValue(group.key, group.value), /*atFront=*/false);
}

// The index is the panel's position, so a panel inserted at the front or removed shifts the
// indices of those behind it.
int32_t QnGroupControl::GetGroup(const std::wstring& groupKey) const
{
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].key == groupKey)
            return static_cast<int32_t>(i);
    }
    return -1;
}

QnGroup* QnGroupControl::FindGroup(const std::wstring& groupKey)
{
    // The returned pointer refers to an element of m_groups; do not keep it across a call that
    // adds or removes a panel.
    const int32_t index = GetGroup(groupKey);
    return index < 0 ? nullptr : &m_groups[index];
}

const QnGroup* QnGroupControl::FindGroup(const std::wstring& groupKey) const
{
    const int32_t index = GetGroup(groupKey);
    return index < 0 ? nullptr : &m_groups[index];
}

int32_t QnGroupControl::AddGroup(const KeyValue& keyAndName, bool atFront)
{
    // A known key changes only the display name: position, controls, sub-groups and style stay,
    // and atFront is ignored.
    if (QnGroup* existing = FindGroup(keyAndName.key)) {
        existing->value = keyAndName.value;
        return kModelResultOk;
    }
    if (atFront)
        m_groups.insert(m_groups.begin(), QnGroup(keyAndName));
    else
        m_groups.emplace_back(keyAndName);
    return kModelResultOk;
}

int32_t QnGroupControl::CreateGroup(const KeyValue& keyAndName, bool atFront)
{
    // Because the key is converted first, an old panel can merge into an existing one. For
    // example, FPPaperSource with the name "Paper" becomes FPMedia; if FPMedia exists, it is
    // renamed to "Paper" and no second panel appears.
    return AddGroup(KeyValue(GetConvertGroupKey(keyAndName.key), keyAndName.value), atFront);
}

int32_t QnGroupControl::CreateUIGroup(int32_t iconId, const CStdStr<wchar_t>& displayName,
                                      bool atFront)
{
    // The caller passes only the icon id; the panel key and hot key come from the table. An id
    // such as 2501, which belongs to a standard panel, matches no row and fails without creating
    // anything.
    for (const PanelStyle& panel : UIPanelStyles) {
        if (panel.iconId != iconId)
            continue;
        (void)AddGroup(KeyValue(panel.key, displayName), atFront);
        // Must follow AddGroup, since InitGroup ignores a panel that does not exist. Until the
        // icon id is set, IsUIGroup is false for a new panel.
        InitGroup(panel.key, panel.iconId, static_cast<signed char>(panel.hotKey));
        return kModelResultOk;
    }
    return kModelResultFailed;
}

void QnGroupControl::InitGroup(const std::wstring& groupKey, int32_t iconId, signed char hotKey)
{
    QnGroup* group = FindGroup(groupKey);
    if (group == nullptr)
        return;
    group->iconId = iconId;
    group->hotKey = hotKey;
}

int32_t QnGroupControl::SetGroupName(const std::wstring& groupKey,
                                     const CStdStr<wchar_t>& displayName)
{
    QnGroup* group = FindGroup(groupKey);
    if (group == nullptr)
        return kModelResultFailed;
    group->value = displayName;
    return kModelResultOk;
}

void QnGroupControl::RemoveGroup(const std::wstring& groupKey)
{
    const int32_t index = GetGroup(groupKey);
    if (index < 0)
        return;
    // The controls on the panel are deleted with it, not moved elsewhere. This has to happen while
    // the group element still exists, as the erase below destroys its list.
    RemoveGroupControls(m_groups[index]);
    m_groups.erase(m_groups.begin() + index);
}

void QnGroupControl::RemoveGroupControls(QnGroup& group)
{
    // The list is emptied before any control is deleted, so the panel never lists a control that
    // is already gone. The clear gives the moved-from vector a defined empty state.
    const std::vector<QnControl*> doomed = std::move(group.controls);
    group.controls.clear();
    for (QnControl* control : doomed) {
        // Each control leaves both maps before it is destroyed; a keyword that is no longer
        // registered is skipped.
        if (std::unique_ptr<QnControl> owned = TakeControl(control->GetKeyword()))
            DestroyControl(std::move(owned));
    }
}

int32_t QnGroupControl::GetGroupIconId(const std::wstring& groupKey, int32_t& iconId) const
{
    const QnGroup* group = FindGroup(groupKey);
    if (group == nullptr)
        return kModelResultFailed;
    iconId = group->iconId;
    return kModelResultOk;
}

signed char QnGroupControl::GetGroupHotKey(const std::wstring& groupKey) const
{
    const QnGroup* group = FindGroup(groupKey);
    return group == nullptr ? 0 : group->hotKey;
}

void QnGroupControl::GetGroups(std::vector<KeyValue>& groups, bool withUIGroups) const
{
    for (const QnGroup& group : m_groups) {
        // Window-only panels have no controls, so IsHidden would report them as hidden; they are
        // listed by the caller's choice alone.
        const bool listed = group.IsUIGroup() ? withUIGroups : !group.IsHidden();
        if (listed)
            groups.emplace_back(group.key, group.value);
    }
}

int32_t QnGroupControl::CreateSubGroup(const std::wstring& groupKey, const KeyValue& keyAndName,
                                       const CStdStr<wchar_t>& boxFlags)
{
    // Converting the key lets a description file that still uses an old panel name reach the
    // merged panel: FPPaperSource leads to FPMedia. The sub-group's own key is stored as given.
    QnGroup* group = FindGroup(GetConvertGroupKey(groupKey));
    if (group == nullptr)
        return kModelResultFailed;
    // There is no check for a repeated key. A second entry is appended, and FindSubGroup keeps
    // returning the first.
    group->subGroups.emplace_back(keyAndName, boxFlags);
    // Tells InitGroups that sub-groups exist, so that it does not add the default ones.
    m_subGroupsDefined = true;
    return kModelResultOk;
}

// Gathers the listed controls onto one panel under one sub-group, pulling them from other panels
// if needed. Expects groupKey in its new form, because it is written to the controls as given.
// Keywords without a control are skipped, and when none is found no sub-group is created.
int32_t QnGroupControl::AddSubGroup(const std::wstring& groupKey, const KeyValue& keyAndName,
                                    const std::vector<CStdStr<wchar_t>>& keywords)
{
    bool anyControl = false;
    for (const CStdStr<wchar_t>& keyword : keywords) {
        QnControl* control = FindControl(keyword);
        if (control == nullptr)
            continue;
        if (control->GetGroupKeyword() != groupKey) {
            // The old panel is found through the control's current group key, so the control must
            // be unlisted before that key changes; otherwise the old panel would keep listing it.
            RemoveControlFromGroup(control);
            control->SetGroupKeyword(groupKey);
            AddControlToGroup(control, /*atFront=*/false);
        }
        control->SetSubGroupKeyword(keyAndName.key);
        anyControl = true;
    }
    if (!anyControl)
        return kModelResultFailed;
    (void)CreateSubGroup(groupKey, keyAndName, CStdStr<wchar_t>());
    return kModelResultOk;
}

int32_t QnGroupControl::SetSubGroupName(const std::wstring& groupKey,
                                        const std::wstring& subGroupKey,
                                        const CStdStr<wchar_t>& displayName)
{
    QnGroup* group = FindGroup(groupKey);
    if (group == nullptr)
        return kModelResultFailed;
    // A missing sub-group is not an error: the call still returns kModelResultOk, and only a
    // missing panel fails.
    if (QnSubGroup* subGroup = group->FindSubGroup(subGroupKey))
        subGroup->value = displayName;
    return kModelResultOk;
}

void QnGroupControl::GetSubGroups(const std::wstring& groupKey,
                                  std::vector<KeyValue>& subGroups) const
{
    const QnGroup* group = FindGroup(groupKey);
    if (group == nullptr)
        return;
    for (const QnSubGroup& subGroup : group->subGroups) {
        // Sub-groups without a visible control are left out, so the result can be shorter than the
        // stored list and its indices do not match it.
        if (!group->IsSubGroupHidden(subGroup.key))
            subGroups.emplace_back(subGroup.key, subGroup.value);
    }
}

CStdStr<wchar_t> QnGroupControl::GetSubGroupBoxFlags(const std::wstring& groupKey,
                                                     const std::wstring& subGroupKey) const
{
    const QnGroup* group = FindGroup(groupKey);
    const QnSubGroup* subGroup = group != nullptr ? group->FindSubGroup(subGroupKey) : nullptr;
    // An empty result can mean a missing panel, a missing sub-group or a sub-group without flags.
    return subGroup != nullptr ? subGroup->boxFlags : CStdStr<wchar_t>();
}

QnControl* QnGroupControl::AddControl(std::unique_ptr<QnControl> control, bool atFront)
{
    if (control == nullptr)
        return nullptr;
    // Must come before the control is listed, since it decides the group key that
    // AddControlToGroup looks up.
    SetControlConvertGroup(*control);
    const CStdStr<wchar_t> keyword = control->GetKeyword();
    // The first control registered under a keyword wins. The newcomer is destroyed, so a caller
    // must not use its raw pointer after a null result.
    if (m_controls.count(keyword) != 0) {
        DestroyControl(std::move(control));
        return nullptr;
    }
    QnControl* registered = control.get();
    auto entry = m_controls.emplace(keyword, std::move(control)).first;
    m_byKeyword.emplace(entry->first, registered);
    // The version counts changes to the set of registered controls: additions, replacements and
    // removals. Moving a control between panels or rejecting a duplicate leaves it alone.
    ++m_version;
    // If no panel has the control's group key, the control stays registered and can be found by
    // keyword but is on no panel.
    AddControlToGroup(registered, atFront);
    return registered;
}

int32_t QnGroupControl::RemoveControl(const std::wstring& keyword)
{
    QnControl* control = FindControl(keyword);
    if (control == nullptr)
        return kModelResultFailed;
    // Unlisting needs the control's group key, so it comes before deletion; in the other order the
    // panel would hold a dangling pointer.
    RemoveControlFromGroup(control);
    DestroyControl(TakeControl(keyword));
    return kModelResultOk;
}

// Swaps a control in place, keeping its map key and its position on the panel. The replacement
// goes through no group conversion and stays registered under the old control's keyword, whatever
// its own is.
int32_t QnGroupControl::ReplaceControl(QnControl* oldControl,
                                       std::unique_ptr<QnControl> replacement)
{
    auto entry =
        oldControl != nullptr ? m_controls.find(oldControl->GetKeyword()) : m_controls.end();
    // oldControl must be the registered object itself, not just one with the same keyword. The
    // function owns the replacement from the start, so a refusal destroys it.
    if (entry == m_controls.end() || entry->second.get() != oldControl || replacement == nullptr) {
        if (replacement != nullptr)
            DestroyControl(std::move(replacement));
        return kModelResultFailed;
    }
    QnControl* newControl = replacement.get();
    if (QnGroup* group = FindGroup(oldControl->GetGroupKeyword())) {
        const int32_t index = group->GetControlIndex(oldControl);
        // Overwriting the slot keeps the panel order: a control third in the list is replaced by
        // one that is third. An unlisted control gives -1 and leaves the panel untouched.
        if (index >= 0)
            group->controls[index] = newControl;
    }
    // The old control is held here until the map, the index and the panel all point to the new
    // one, so lookups made during its destruction find the replacement.
    std::unique_ptr<QnControl> old = std::move(entry->second);
    entry->second = std::move(replacement);
    m_byKeyword[entry->first] = newControl;
    ++m_version;
    DestroyControl(std::move(old));
    return kModelResultOk;
}

QnControl* QnGroupControl::FindControl(std::wstring_view keyword) const
{
    auto it = m_byKeyword.find(keyword);
    return it == m_byKeyword.end() ? nullptr : it->second;
}

std::pair<std::wstring_view, QnControl*> QnGroupControl::FindEntry(
    const std::wstring& keyword) const
{
    auto it = m_byKeyword.find(keyword);
    if (it == m_byKeyword.end())
        return {};
    // The view is over the stored key, not over the caller's argument, so it may outlive the
    // string passed in. ReplaceControl leaves that key alone.
    return {it->first, it->second};
}

int32_t QnGroupControl::GetControlGroup(const std::wstring& keyword, KeyValue& group) const
{
    const QnControl* control = FindControl(keyword);
    const QnGroup* found = control != nullptr ? FindGroup(control->GetGroupKeyword()) : nullptr;
    // Also fails for a registered control whose group key names no existing panel; the output is
    // then unchanged.
    if (found == nullptr)
        return kModelResultFailed;
    group = KeyValue(found->key, found->value);
    return kModelResultOk;
}

int32_t QnGroupControl::GetControlGroup(const QnControl* control) const
{
    return control == nullptr ? -1 : GetGroup(control->GetGroupKeyword());
}

void QnGroupControl::GetAllControls(std::vector<QnControl*>& controls) const
{
    // Follows panel order, then the order within each panel. Controls on no panel are missing
    // here; GetMapControls includes them.
    for (const QnGroup& group : m_groups)
        controls.insert(controls.end(), group.controls.begin(), group.controls.end());
}

void QnGroupControl::GetMapControls(std::vector<QnControl*>& controls) const
{
    for (const auto& entry : m_controls)
        controls.push_back(entry.second.get());
}

int32_t QnGroupControl::GetGroupControls(const std::wstring& groupKey,
                                         std::vector<CStdStr<wchar_t>>& keywords,
                                         bool withoutSubGrouped) const
{
    const QnGroup* group = FindGroup(groupKey);
    if (group == nullptr)
        return kModelResultFailed;
    for (const QnControl* control : group->controls) {
        // Hidden controls are included; the flag only drops those that carry a sub-group key.
        if (!withoutSubGrouped || control->GetSubGroupKeyword().empty())
            keywords.push_back(control->GetKeyword());
    }
    return kModelResultOk;
}

int32_t QnGroupControl::GetSubGroupControls(const std::wstring& groupKey,
                                            const std::wstring& subGroupKey,
                                            std::vector<CStdStr<wchar_t>>& keywords) const
{
    const QnGroup* group = FindGroup(groupKey);
    if (group == nullptr)
        return kModelResultFailed;
    for (const QnControl* control : group->controls) {
        // Goes by the key on each control, so an unknown sub-group returns kModelResultOk with
        // nothing appended.
        if (control->GetSubGroupKeyword() == subGroupKey)
            keywords.push_back(control->GetKeyword());
    }
    return kModelResultOk;
}

void QnGroupControl::GetSettingControls(std::vector<CStdStr<wchar_t>>& keywords) const
{
    // Walks the map rather than the panels, so controls on no panel are included and the order is
    // not panel order. GetSettingControlList applies the same test; keep the two in step.
    for (const auto& entry : m_controls) {
        if (entry.second->GetSettingType() != kSettingTypeNone)
            keywords.push_back(entry.first);
    }
}

void QnGroupControl::GetSettingControlList(std::vector<QnControl*>& controls) const
{
    for (const auto& entry : m_controls) {
        if (entry.second->GetSettingType() != kSettingTypeNone)
            controls.push_back(entry.second.get());
    }
}

void QnGroupControl::GetControlsWithPPDFlag(std::vector<CStdStr<wchar_t>>& keywords,
                                            const std::wstring& flag) const
{
    for (const auto& entry : m_controls) {
        if (entry.second->HasFlags(flag))
            keywords.push_back(entry.first);
    }
}

void QnGroupControl::GetImageShiftKeys(std::vector<CStdStr<wchar_t>>& keywords) const
{
    // The first entry is appended even when the flag control does not exist, so the six keywords
    // after it keep their places in the list.
    keywords.push_back(FindControl(ImageFlagKeyword) != nullptr ? ImageFlagKeyword : L"");
    for (const wchar_t* keyword : {L"*QnImageAlign", L"*QnImageUnit", L"*QnImageFrontX",
                                   L"*QnImageFrontY", L"*QnImageBackX", L"*QnImageBackY"})
        keywords.push_back(keyword);
}

std::vector<KeyValue> QnGroupControl::GetNewControls() const
{
    if (!m_convert)
        return {};
    return {KeyValue(L"*QnPunchEdge", L"*QnPunch"), KeyValue(L"*QnPunchHoleType", L"*QnPunchEdge"),
            KeyValue(L"*QnHTScreen", L"*QnScreen")};
}

int32_t QnGroupControl::InitGroups()
{
    for (const PanelStyle& panel : StandardPanelStyles)
        InitGroup(panel.key, panel.iconId, static_cast<signed char>(panel.hotKey));
    // Sub-groups defined earlier replace the defaults as a whole, not panel by panel. The test
    // stands before the four calls because the first sub-group created sets the flag; testing
    // between them would stop after the first. A later InitGroups call then only reapplies the
    // styles.
    if (m_subGroupsDefined)
        return kModelResultOk;
    AddJobInfoSubGroups(L"FPJobInfo");
    AddMediaSubGroups(L"FPMedia");
    AddLayoutSubGroups(L"FPLayout");
    AddFinishingSubGroups(L"FPFinishing");
    return kModelResultOk;
}

// Sub-group keys are looked up only within their panel, so FPJobInfo can name both the panel and
// one of its sub-groups, and FPDestination can live on here although GroupRename maps it to
// FPJobInfo as a panel key.
void QnGroupControl::AddJobInfoSubGroups(const std::wstring& groupKey)
{
    std::vector<CStdStr<wchar_t>> destination = Keywords({L"*QuarnPrintTime", L"*QnDestination"});
    if (m_convert) {
        for (const wchar_t* keyword :
             {L"*QnDSFileName", L"*QnDSPassword", L"*QnDSUserName", L"*QnDocServer"})
            destination.emplace_back(keyword);
    }
    (void)AddSubGroup(groupKey, KeyValue(L"FPDestination", L"Destination"), destination);
    (void)AddSubGroup(groupKey, KeyValue(L"FPJobInfo", L"Job Notes"),
                      Keywords({L"*Notes1", L"*Notes2", L"*Instruct", L"*DeptPassword", L"*Resume",
                                L"*QnPersUserID", L"*QnUserAuthName"}));
    (void)AddSubGroup(groupKey, KeyValue(L"FPReporting", L"Reporting"),
                      Keywords({L"*QnControlBar", L"*QnPostFlight", L"*QnProgressives"}));
}

void QnGroupControl::AddMediaSubGroups(const std::wstring& groupKey)
{
    std::vector<CStdStr<wchar_t>> slipSheets =
        Keywords({L"*QnSlipsheet", L"*QnSlipsheetTray", L"*QnSlipsheetSize", L"*QnMediaInterlv"});
    if (m_convert) {
        slipSheets.emplace_back(L"*QnInterlvMedia");
        slipSheets.emplace_back(L"*QnInterlvTray");
    }
    (void)AddSubGroup(groupKey, KeyValue(L"FPSlipSheet", L"Slip Sheets"), slipSheets);
    (void)AddSubGroup(groupKey, KeyValue(L"FPMixedMedia", L"Mixed Media"),
                      Keywords({L"*QnMMInUse"}));
}

// Some of these, such as *QnCentering, are also in ControlTable, which counts only with the
// conversion flag. Without the flag, this call is what brings them to the layout panel from
// elsewhere.
void QnGroupControl::AddLayoutSubGroups(const std::wstring& groupKey)
{
    (void)AddSubGroup(groupKey, KeyValue(L"FPBookletMaker", L"Booklet Maker"),
                      Keywords({L"*QnRIPBooklet", L"*QnBMNumPage", L"*QnBookCoverTray",
                                L"*QnBookCoverEnabled", L"*QnBookCoverInType", L"*QnBookFrCover",
                                L"*QnBookBkCover", L"*QnBookletCreep", L"*QnCentering",
                                L"*QnBookMargin", L"*QnBookMarginFloatPoints", L"*QnBookletReduce",
                                L"*QnBookAutoSpine", L"*QnBookSpine", L"*QnBookSpineFloatPoints"}));
}

void QnGroupControl::AddFinishingSubGroups(const std::wstring& groupKey)
{
    std::vector<CStdStr<wchar_t>> imageShift;
    // The list may start with a placeholder for the flag control; AddSubGroup skips keywords it
    // cannot find.
    GetImageShiftKeys(imageShift);
    (void)AddSubGroup(groupKey, KeyValue(L"FPImageShift", L"Image Shift"), imageShift);
}

CStdStr<wchar_t> QnGroupControl::GetConvertGroupKey(const std::wstring& groupKey) const
{
    const wchar_t* rename = GroupRename(groupKey);
    return rename != nullptr ? CStdStr<wchar_t>(rename) : CStdStr<wchar_t>(groupKey);
}

const wchar_t* QnGroupControl::GroupRename(std::wstring_view groupKey) const
{
    // The fixed table is asked first, and the result is not looked up again. No new key appears
    // among the old keys of either table, so converting a key twice gives the same result as once.
    // Keep that true when adding rows.
    const wchar_t* rename = KeyOf(FixedGroupRenames, groupKey);
    if (rename == nullptr && m_convert)
        rename = KeyOf(ConvertedGroupRenames, groupKey);
    return rename;
}

void QnGroupControl::SetControlConvertGroup(QnControl& control) const
{
    // The control table takes precedence over renaming. With the flag set, *QnDuplex arriving
    // under FPPaperSource goes to FPLayout; without it, only the rename applies and the control
    // goes to FPMedia. A key that matches nothing stays as it is.
    const wchar_t* fixed = m_convert ? KeyOf(ControlTable, control.GetKeyword()) : nullptr;
    if (fixed != nullptr)
        control.SetGroupKeyword(fixed);
    else if (const wchar_t* rename = GroupRename(control.GetGroupKeyword()))
        control.SetGroupKeyword(rename);
    if (!m_convert)
        return;
    // Searching for a wstring_view makes std::find compare text; with a plain pointer it would
    // compare addresses.
    const auto hidden = std::find(std::begin(HiddenControls), std::end(HiddenControls),
                                  std::wstring_view(control.GetKeyword()));
    if (hidden != std::end(HiddenControls))
        control.SetHidden(true);
}

// Does not check whether the control is already listed, so a control being moved must be unlisted
// first or it would appear twice.
void QnGroupControl::AddControlToGroup(QnControl* control, bool atFront)
{
    QnGroup* group = FindGroup(control->GetGroupKeyword());
    if (group == nullptr)
        return;
    if (atFront)
        group->controls.insert(group->controls.begin(), control);
    else
        group->controls.push_back(control);
}

void QnGroupControl::RemoveControlFromGroup(QnControl* control)
{
    QnGroup* group = FindGroup(control->GetGroupKeyword());
    if (group == nullptr)
        return;
    const int32_t index = group->GetControlIndex(control);
    if (index >= 0)
        group->controls.erase(group->controls.begin() + index);
}

std::unique_ptr<QnControl> QnGroupControl::TakeControl(const std::wstring& keyword)
{
    auto it = m_controls.find(keyword);
    if (it == m_controls.end())
        return nullptr;
    std::unique_ptr<QnControl> control = std::move(it->second);
    // Erased before the map entry, because the key used for the lookup belongs to that entry. The
    // panel list is not touched here; callers have to unlist the control themselves.
    m_byKeyword.erase(it->first);
    m_controls.erase(it);
    ++m_version;
    return control;
}
