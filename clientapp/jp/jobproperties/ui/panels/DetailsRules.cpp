/*
 * Decides what a table of print settings shows and permits, with a row per setting key and a
 * column per job. GetGroups and GetShownKeys pick the groups and rows, and GetJobGroupSettings
 * fills one job's cells with text, lock and edit permission. HandleSpecialKeys and
 * GetAllowEditAfterChange work out what else is affected once a cell was edited. SetJobSelected
 * and RestoreJobSelection form a pair that narrows the model's job selection to one column and
 * puts it back. Values are read from the model at each call; kept here are only the window type,
 * the booklet version, the job index and the saved selection.
 */
#include "DetailsRules.h"

#include "JPUIContainer.h"
#include "JPUIPageRange.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"
#include "UILanguageManager.h"

#include <algorithm>
#include <cassert>

namespace {

// The layout group is recognised by its icon id and not by its key.
constexpr int32_t LayoutGroupIconId = 2503;
// The version-3 rules apply above this number: 29 still follows the older rules, 30 the newer
// ones.
constexpr int32_t LastBookletMakerBefore3 = 29;
constexpr JP_UI_TYPE LockUIType = JPUITypeVirtualPrinter; // the window that locks settings
constexpr JP_UI_TYPE DriverUIType = JPUITypeDriver;

const wchar_t* const ImageFlagKey = L"*QnImageFlag";
const wchar_t* const ImageAlignKey = L"*QnImageAlign";
const wchar_t* const ImageUnitKey = L"*QnImageUnit";
const wchar_t* const FrontXKey = L"*QnImageFrontX";
const wchar_t* const FrontYKey = L"*QnImageFrontY";
const wchar_t* const BackXKey = L"*QnImageBackX";
const wchar_t* const BackYKey = L"*QnImageBackY";
const wchar_t* const WatermarkKey = L"*Qn_WATERMARK";
const wchar_t* const FirstPageOnlyKey = L"*Qn_WATERMARK_FIRSTPAGEONLY";
const wchar_t* const PageSizeKey = L"*PageSize";

// Groups that GetGroups drops from the table, whichever source they came from.
const wchar_t* const NonSummaryGroups[] = {L"FPSummary", L"FPAbout", L"FPPrinterStatus"};

bool Contains(const std::vector<CStdStr<wchar_t>>& keys, const CStdStr<wchar_t>& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void AppendMissing(std::vector<CStdStr<wchar_t>>& keys, const CStdStr<wchar_t>& key)
{
    if (!Contains(keys, key))
        keys.push_back(key);
}

void RemoveAll(std::vector<CStdStr<wchar_t>>& keys, const CStdStr<wchar_t>& key)
{
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
}

// Three spellings mean "no booklet". The unknown-setting marker is not among them, so it does not
// block the booklet keys.
bool IsNoBooklet(const CStdStr<wchar_t>& value)
{
    return value == L"False" || value == L"OFF" || value == L"None";
}

} // namespace

const wchar_t* const DetailsRules::BookletKey = L"*QnRIPBooklet";

// Both flags are read once here, so the session must already have its model, and a later change of
// UI type or booklet version is not noticed.
DetailsRules::DetailsRules(long session, DetailsWindow& window)
    : m_nSession(session), m_window(window)
{
    m_bLockUI = Session().GetUIType() == LockUIType;
    m_bBookletMaker3 = Model().GetBookletVersion() > LastBookletMakerBefore3;
}

// The session must outlive this object. The assertion checks that only in builds without NDEBUG.
JPUISession& DetailsRules::Session() const
{
    JPUISession* session = GetControlData(static_cast<int32_t>(m_nSession));
    assert(session != nullptr && "details rules of a session that ended");
    return *session;
}

QnControlInfo& DetailsRules::Model() const
{
    return *Session().GetControlInfo();
}

// --- Groups and rows ---

void DetailsRules::RemoveNonSummaryGroups(std::vector<KeyValue>& groups)
{
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const KeyValue& group) {
                                    return std::any_of(
                                        std::begin(NonSummaryGroups), std::end(NonSummaryGroups),
                                        [&](const wchar_t* key) { return group.key == key; });
                                }),
                 groups.end());
}

void DetailsRules::GetGroups(std::vector<KeyValue>& groups) const
{
    groups.clear();
    // With a frame the window's own groups are used, otherwise the model's without the UI groups.
    // Both lists pass the same filter.
    if (m_window.HasFrame())
        m_window.GetUIGroups(groups);
    else
        (void)Model().GetGroups(groups, /*withUIGroups=*/false);
    RemoveNonSummaryGroups(groups);
}

// In the layout group of a version-3 printer the separate booklet keys give way to a single
// "*QnRIPBooklet" row at the end. Keys A, booklet key, B become A, B, "*QnRIPBooklet". Other
// groups and older versions keep the session's list as it is.
void DetailsRules::GetUIGroupControlKeys(const CStdStr<wchar_t>& group,
                                         std::vector<CStdStr<wchar_t>>& keys) const
{
    keys.clear();
    Session().GetUIGroupControlKeys(group, keys, /*addMixedMedia=*/true);
    if (!m_bBookletMaker3)
        return;
    int32_t iconId = -1;
    if (Model().GetGroupIconId(group, iconId) < 0 || iconId != LayoutGroupIconId)
        return;
    // Runs from the back, so that erasing an entry does not shift the ones still to be visited.
    for (std::size_t i = keys.size(); i-- > 0;) {
        if (Model().IsBookletKey(keys[i]))
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
    }
    keys.push_back(BookletKey);
}

bool DetailsRules::IsRowShown(const CStdStr<wchar_t>& key) const
{
    return !Model().IsControlHidden(key);
}

// The one source of row order. GetGroupControls and GetJobGroupSettings both build on it, so entry
// n of their results belongs to the same key. Filtering in only one of them would put values
// beside the wrong names.
void DetailsRules::GetShownKeys(const CStdStr<wchar_t>& group,
                                std::vector<CStdStr<wchar_t>>& keys) const
{
    GetUIGroupControlKeys(group, keys);
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [this](const CStdStr<wchar_t>& key) { return !IsRowShown(key); }),
               keys.end());
}

// The three results run in parallel, with one entry per shown key.
void DetailsRules::GetGroupControls(const CStdStr<wchar_t>& group, std::vector<KeyValue>& rows,
                                    std::vector<bool>& rerip, std::vector<int>& arrows) const
{
    rows.clear();
    rerip.clear();
    arrows.clear();
    std::vector<CStdStr<wchar_t>> keys;
    GetShownKeys(group, keys);
    for (const CStdStr<wchar_t>& key : keys) {
        rows.emplace_back(key, GetControlUIName(key));
        rerip.push_back(Model().ControlHasFlag(key, L"Rerip"));
        arrows.push_back(GetControlArrowType(key));
    }
}

CStdStr<wchar_t> DetailsRules::GetControlUIName(const CStdStr<wchar_t>& key) const
{
    const CStdStr<wchar_t> mixedMedia = Model().GetMixedMediaKey();
    // An empty mixed media key means that the model has none; without the first test an empty key
    // would match it.
    if (!mixedMedia.empty() && key == mixedMedia)
        return UILanguageManager::Localize1("Mixed Media").ToStdWstring();
    CStdStr<wchar_t> name;
    if (m_window.HasFrame() && m_window.GetControlUIName(key, name) >= 0) {
        // Removes the colons of a dialog label, wherever they stand: "Duplex:" becomes "Duplex".
        name.erase(std::remove(name.begin(), name.end(), L':'), name.end());
        return name;
    }
    (void)Session().KeyToDisplayString(key, name);
    return name;
}

// The dialog cases are tested first, so an expert colour key gets the dialog arrow even when its
// control is a combo box.
int DetailsRules::GetControlArrowType(const CStdStr<wchar_t>& key) const
{
    namespace Type = JPUIControlType;
    const int32_t type = Session().GetControlUIType(key);
    const CStdStr<wchar_t> mixedMedia = Model().GetMixedMediaKey();
    if ((!mixedMedia.empty() && key == mixedMedia) || type == Type::DateTime)
        return DialogArrow;
    if (Model().ControlHasFlag(key, L"TntwelExp"))
        return DialogArrow;
    if (type == Type::ComboBox || type == Type::PaperCatalog || type == Type::PageSize ||
        type == Type::Preview)
        return ListArrow;
    return OtherArrow;
}

// --- Cells ---

std::optional<CStdStr<wchar_t>> DetailsRules::JobValue(int32_t job,
                                                       const CStdStr<wchar_t>& key) const
{
    KeyValue setting(key, L"");
    // No value at all gives nullopt, which callers keep apart from a value that is empty text.
    if (Model().GetJobControlSetting(job, setting) < 0)
        return std::nullopt;
    return setting.value;
}

// Tries the special displays one after the other and ends with the window's general format. It
// fails only when the job has no value for the key; an unknown setting succeeds with empty text,
// which leaves the cell blank.
int32_t DetailsRules::GetJobControlUISetting(int32_t job, const CStdStr<wchar_t>& key,
                                             CStdStr<wchar_t>& text) const
{
    text.clear();
    QnControlInfo& model = Model();
    const CStdStr<wchar_t> pageRange = model.GetPageRangeKey();
    if (!pageRange.empty() && key == pageRange) {
        JPUIPageRange::GetJobPageRangeUISetting(m_nSession, job, key, text);
        return kModelResultOk;
    }
    // When the window has no booklet name to give, the key falls through to the ordinary display
    // below.
    if (m_bBookletMaker3 && key == BookletKey) {
        if (std::optional<CStdStr<wchar_t>> name = m_window.GetBookletName(job)) {
            text = *name;
            return kModelResultOk;
        }
    }
    const std::optional<CStdStr<wchar_t>> value = JobValue(job, key);
    if (!value)
        return kModelResultFailed;
    if (IsUnknownSetting(*value))
        return kModelResultOk;
    if (Session().GetControlUIType(key) == JPUIControlType::Margin) {
        if (std::optional<CStdStr<wchar_t>> margin = m_window.GetMarginText(key, *value)) {
            text = *margin;
            return kModelResultOk;
        }
    }
    const KeyValue setting(key, *value);
    CStdStr<wchar_t> shown = *value;
    // A custom page size is shown as the job's own size string, except for "*PageSize" in the
    // driver window, which keeps the raw value.
    if (model.IsCustomPageSizeSetting(setting) &&
        !(Session().GetUIType() == DriverUIType && key == PageSizeKey))
        shown = model.GetCustomPageSizeSetting(job);
    if (model.GetCustomPageSizeDisplayString(setting, text, shown, job))
        return kModelResultOk;
    // The custom size attempt above may have left something in the text although it returned
    // false.
    text.clear();
    (void)m_window.OptionKeyToDisplayStringUIFormat(key, *value, text, job);
    // Each character becomes an asterisk, so "1234" shows as "****". This must stay after the
    // formatting, which would otherwise write the plain text again.
    if (model.ControlHasFlag(key, L"Password"))
        std::fill(text.begin(), text.end(), L'*');
    return kModelResultOk;
}

// Outside the window that locks settings the model is not asked, and the key counts as unlocked.
bool DetailsRules::IsControlLocked(const CStdStr<wchar_t>& key) const
{
    bool locked = false;
    if (m_bLockUI)
        (void)Model().GetControlLocked(key, locked);
    return locked;
}

void DetailsRules::GetJobGroupSettings(int32_t job, const CStdStr<wchar_t>& group,
                                       std::vector<CStdStr<wchar_t>>& texts,
                                       std::vector<bool>& locked,
                                       std::vector<bool>& allowEdit) const
{
    texts.clear();
    locked.clear();
    allowEdit.clear();
    // Worked out once for the whole column, because it does not depend on the key.
    const bool bookletJob = IsBookletJobOfCells();
    std::vector<CStdStr<wchar_t>> keys;
    GetShownKeys(group, keys);
    for (const CStdStr<wchar_t>& key : keys) {
        CStdStr<wchar_t> text;
        (void)GetJobControlUISetting(job, key, text);
        texts.push_back(text);
        locked.push_back(IsControlLocked(key));
        allowEdit.push_back(IsAllowedToEdit(key, job, bookletJob));
    }
}

// Asks with -1 instead of a job number, whereas IsBookletJobOfJob asks for one particular job. For
// versions before 3 both are false, which sends the keys to the plain-job rules.
bool DetailsRules::IsBookletJobOfCells() const
{
    return m_bBookletMaker3 && Model().IsBookletJob(-1);
}

bool DetailsRules::IsBookletJobOfJob(int32_t job) const
{
    return m_bBookletMaker3 && Model().IsBookletJob(job);
}

// A failed query counts as disabled.
bool DetailsRules::IsJobEnabled(const CStdStr<wchar_t>& key, int32_t job) const
{
    bool enabled = false;
    return Model().GetJobControlEnabled(job, key, enabled) >= 0 && enabled;
}

// A key without a group, or a group without an icon, is outside the layout group.
bool DetailsRules::IsInLayoutGroup(const CStdStr<wchar_t>& key) const
{
    KeyValue group;
    int32_t iconId = -1;
    return Model().GetControlGroup(key, group) >= 0 &&
           Model().GetGroupIconId(group.key, iconId) >= 0 && iconId == LayoutGroupIconId;
}

// In a version-3 booklet job the mixed media row and the layout group are closed, apart from
// "*QnRIPBooklet" itself, which has to stay open so that the booklet can be switched off again.
// For the remaining keys the model decides.
bool DetailsRules::IsAllowedToEdit(const CStdStr<wchar_t>& key, int32_t job, bool bookletJob) const
{
    if (bookletJob) {
        const CStdStr<wchar_t> mixedMedia = Model().GetMixedMediaKey();
        if (!mixedMedia.empty() && key == mixedMedia)
            return false;
        if (key != BookletKey && IsInLayoutGroup(key))
            return false;
        return IsJobEnabled(key, job);
    }
    return IsAllowedToEditPlainJob(key, job);
}

// A dependent key is closed while its master setting is off. The master keys are exempted from
// their own test, or they could not be switched on again. With the image flag "False" an
// image-shift offset is refused; with no flag value at all the model decides.
bool DetailsRules::IsAllowedToEditPlainJob(const CStdStr<wchar_t>& key, int32_t job) const
{
    QnControlInfo& model = Model();
    if (key != ImageFlagKey && model.IsImageShiftKey(key)) {
        const std::optional<CStdStr<wchar_t>> flag = JobValue(job, ImageFlagKey);
        if (flag && *flag != L"True")
            return false;
    } else if (key != BookletKey && model.IsBookletKey(key)) {
        const std::optional<CStdStr<wchar_t>> booklet = JobValue(job, BookletKey);
        if (booklet && IsNoBooklet(*booklet))
            return false;
    } else if (key == FirstPageOnlyKey && model.IsWatermarkColorSupported()) {
        const std::optional<CStdStr<wchar_t>> watermark = JobValue(job, WatermarkKey);
        // This answer is final and does not ask the model: the option is open exactly when the job
        // has a known watermark other than "0".
        return watermark && *watermark != L"0" && !IsUnknownSetting(*watermark);
    }
    return IsJobEnabled(key, job);
}

// Mirrors the edit rules: for version 3 the layout keys and mixed media that a booklet job closes,
// before it the booklet keys that open with a booklet. A change to those rules needs the same
// change here, or cells keep an outdated permission.
std::vector<CStdStr<wchar_t>> DetailsRules::GetBookletDependents() const
{
    QnControlInfo& model = Model();
    std::vector<CStdStr<wchar_t>> keys;
    if (m_bBookletMaker3) {
        std::vector<CStdStr<wchar_t>> group;
        (void)model.GetGroupControls(L"FPLayout", group, /*withoutSubGrouped=*/false);
        for (const CStdStr<wchar_t>& key : group) {
            if (!model.IsBookletKey(key))
                keys.push_back(key);
        }
        const CStdStr<wchar_t> mixedMedia = model.GetMixedMediaKey();
        if (!mixedMedia.empty())
            keys.push_back(mixedMedia);
    } else {
        (void)model.GetSubGroupControls(L"FPLayout", L"FPBookletMaker", keys);
    }
    // The changed key is not its own dependent.
    RemoveAll(keys, BookletKey);
    return keys;
}

// Names the keys whose edit permission may differ after the given key has changed. The image flag
// affects the other image-shift keys, the alignment only the offsets.
std::vector<CStdStr<wchar_t>>
DetailsRules::GetAllowEditDependents(const CStdStr<wchar_t>& key) const
{
    QnControlInfo& model = Model();
    std::vector<CStdStr<wchar_t>> keys;
    if (key == ImageFlagKey) {
        model.GetImageShiftKeys(keys);
        RemoveAll(keys, ImageFlagKey);
    } else if (key == ImageAlignKey) {
        model.GetImageShiftSizeKeys(keys);
    } else if (key == BookletKey) {
        keys = GetBookletDependents();
    } else if (model.IsWatermarkColorSupported()) {
        if (key == WatermarkKey)
            keys.push_back(FirstPageOnlyKey);
    } else {
        keys.push_back(key);
    }
    return keys;
}

// Call it once the new value is in the model, because IsAllowedToEdit reads the master settings
// from there.
std::vector<std::pair<CStdStr<wchar_t>, bool>>
DetailsRules::GetAllowEditAfterChange(const CStdStr<wchar_t>& key, int32_t job) const
{
    const bool bookletJob = IsBookletJobOfJob(job);
    std::vector<std::pair<CStdStr<wchar_t>, bool>> permissions;
    for (const CStdStr<wchar_t>& option : GetAllowEditDependents(key))
        permissions.emplace_back(option, IsAllowedToEdit(option, job, bookletJob));
    return permissions;
}

// --- Follow-up rules of an edit ---

void DetailsRules::HandleSpecialKeys(const CStdStr<wchar_t>& key, int32_t job,
                                     std::vector<CStdStr<wchar_t>>& keys)
{
    // Applies the side effects of an edit that is already in the model. Further affected keys are
    // added to the caller's list, without repeating those it holds.
    QnControlInfo& model = Model();
    if (QnControlInfo::IsImageShiftSizeKey(key)) {
        // While alignment is on, an edited offset is carried over to its sibling on the other side
        // of the sheet.
        const std::optional<CStdStr<wchar_t>> align = JobValue(job, ImageAlignKey);
        if (align && *align == L"True")
            SetSameSetting(key, QnControlInfo::GetImageShiftSiblingKey(key), job);
    } else if (key == ImageAlignKey) {
        // The front side is the source, so the back offsets held before are overwritten.
        SetSameSetting(FrontXKey, BackXKey, job);
        SetSameSetting(FrontYKey, BackYKey, job);
    } else if (key == ImageUnitKey) {
        // A new unit only adds the offsets to the list; no value is written here.
        std::vector<CStdStr<wchar_t>> sizes;
        model.GetImageShiftSizeKeys(sizes);
        for (const CStdStr<wchar_t>& size : sizes)
            AppendMissing(keys, size);
    } else if (key == ImageFlagKey) {
        const std::optional<CStdStr<wchar_t>> flag = JobValue(job, ImageFlagKey);
        // Only an explicit "False" resets the image shift; a missing or unknown flag leaves the
        // offsets alone.
        if (!flag || *flag != L"False")
            return;
        std::vector<CStdStr<wchar_t>> shiftKeys;
        model.GetImageShiftKeys(shiftKeys);
        // The flag is left out, so that the restore does not overwrite the value just chosen.
        RemoveAll(shiftKeys, ImageFlagKey);
        JPUIContainer::RestorePPDDefaults(m_nSession, shiftKeys);
        for (const CStdStr<wchar_t>& shiftKey : shiftKeys)
            AppendMissing(keys, shiftKey);
    }
}

// Changes the sign in the text itself, which keeps the digits exactly as entered: "0.5" becomes
// "-0.5" and "-0.5" becomes "0.5". Text made only of zeros and points, such as "0.00", stays as it
// is, so no "-0.00" appears. Empty text and the unknown marker pass through too.
CStdStr<wchar_t> DetailsRules::NegatedOffset(const CStdStr<wchar_t>& value)
{
    if (value.empty() || IsUnknownSetting(value) || value.find_first_not_of(L"0.") == value.npos)
        return value;
    if (value[0] == L'-')
        return value.substr(1);
    return L"-" + value;
}

// Only the horizontal offset changes its sign: a front X of 3 gives a back X of -3, while a Y of 3
// stays 3. The job number serves for reading and for refreshing the cell; the write itself names
// no job.
void DetailsRules::SetSameSetting(const CStdStr<wchar_t>& source, const CStdStr<wchar_t>& target,
                                  int32_t job)
{
    std::optional<CStdStr<wchar_t>> value = JobValue(job, source);
    if (!value)
        return;
    if (target == BackXKey || target == FrontXKey)
        value = NegatedOffset(*value);
    (void)Model().SetControlSetting(target, *value);
    m_window.RefreshCell(target, job);
}

// --- The job the list works on ---

std::optional<int32_t> DetailsRules::GetColumnJob(int column) const
{
    // Columns and jobs share their numbers, so with three jobs the columns 0 to 2 are valid.
    if (column < 0 || column >= Session().GetJobManager().GetJobCount())
        return std::nullopt;
    return column;
}

// Choice 0 stands for no single job and gives -1; choice 1 is job 0, choice 3 is job 2.
void DetailsRules::SetJobIndex(int choice)
{
    m_nJobIndex = choice < 1 ? -1 : choice - 1;
}

// Keeps the index only if the choice names the same job. With index 2, choice 3 keeps it, while
// choices 0 and 2 set it to -1.
void DetailsRules::ResetJobIndex(int choice)
{
    if (choice < 1 || choice - 1 != m_nJobIndex)
        m_nJobIndex = -1;
}

bool DetailsRules::SetJobSelected(int column, int columnCount)
{
    const std::optional<int32_t> job = GetColumnJob(column);
    if (!job)
        return false;
    // With fewer than two columns there is nothing to narrow, so neither the selection nor the
    // saved copy is touched.
    if (columnCount < 2) {
        m_nJobIndex = 0;
        return true;
    }
    // Saved before it is replaced. A second call without RestoreJobSelection in between would save
    // the narrowed selection and lose the first one.
    Model().GetJobSelected(m_SavedJobSelection);
    Model().SetJobSelected({*job});
    // The index already names this job, so the window is not loaded again.
    if (m_nJobIndex == *job)
        return true;
    m_nJobIndex = *job;
    JPUISession& session = Session();
    // The job's impose flag is set before the window loads the job, so that the load already finds
    // it.
    session.GetUIManager().SetImpose(session.GetJobManager().GetJobsImposeFlag({*job}));
    m_window.LoadSelectedJobs();
    return true;
}

// Puts back only the model's selection; the job index stays at the column and the window is not
// reloaded.
void DetailsRules::RestoreJobSelection()
{
    Model().SetJobSelected(m_SavedJobSelection);
}
