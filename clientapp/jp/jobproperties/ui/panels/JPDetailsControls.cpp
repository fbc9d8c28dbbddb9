/*
 * Fills one summary list with a row per option and a column per job, and keeps its cells, header
 * images and edit permissions in step with the model. DetailsRules supplies the groups, texts,
 * locks and permissions, and asks about the main window through the DetailsWindow overrides here.
 * CreateSummaryUI has to run first, as the refreshes return early while m_pSummaryUI is null.
 * Groups are addressed by their position in the result of GetGroups, so building and refreshing
 * rely on the same order. A changed option travels from UpdateUIFromControl through
 * UpdateUIFromControlKey to UpdateJobControl, which rewrites one cell.
 */
#include "JPDetailsControls.h"

#include "BookletChoice.h"
#include "JPFrameServices.h"
#include "JPSummaryListCtrl.h"
#include "JPSummaryUI.h"
#include "JPUIConfig.h"
#include "JPUIMargin.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"

#include <algorithm>

namespace {

constexpr int LockBitmap = 43;
constexpr int ReripBitmap = 28;

} // namespace

// m_rules is handed this object as its DetailsWindow before the members declared after it,
// m_pSummaryUI among them, are initialised.
JPDetailsControls::JPDetailsControls(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupControls(session, parent, group, 0), m_rules(session, *this)
{
    Bind(wxEVT_SIZE, &JPDetailsControls::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &JPDetailsControls::OnLButtonDown, this);
}

JPDetailsControls::~JPDetailsControls() = default;

// --- DetailsWindow ---

bool JPDetailsControls::HasFrame() const
{
    return GetFrameServices(m_nSession) != nullptr;
}

void JPDetailsControls::GetUIGroups(std::vector<KeyValue>& groups)
{
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->GetUIGroups(groups);
}

int32_t JPDetailsControls::GetControlUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name)
{
    JPFrameServices* frame = GetFrameServices(m_nSession);
    return frame != nullptr ? frame->GetControlUIName(key, name) : kModelResultFailed;
}

std::optional<CStdStr<wchar_t>> JPDetailsControls::GetBookletName(int32_t job)
{
    JPFrameServices* frame = GetFrameServices(m_nSession);
    // The layout UI is required as well as the window; without either the caller gets nullopt,
    // which is distinct from an empty name.
    if (frame == nullptr || !frame->HasLayoutUI())
        return std::nullopt;
    return BookletChoice::GetBookletUISettingName(m_nSession, job).ToStdWstring();
}

std::optional<CStdStr<wchar_t>> JPDetailsControls::GetMarginText(const CStdStr<wchar_t>& key,
                                                                 const CStdStr<wchar_t>& value)
{
    JPFrameServices* frame = GetFrameServices(m_nSession);
    JPUIBase* control = frame != nullptr ? frame->GetUIBaseFromKeyword(key) : nullptr;
    // A cast of a null control gives null, so a missing window, a missing control and a control of
    // another class all end in nullopt.
    auto* margin = dynamic_cast<JPUIMargin*>(control);
    if (margin == nullptr || margin->GetUIType() != JPUIControlType::Margin)
        return std::nullopt;
    return margin->GetDisplayString(value);
}

int32_t JPDetailsControls::OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                                            const CStdStr<wchar_t>& value,
                                                            CStdStr<wchar_t>& text, int32_t job)
{
    JPFrameServices* frame = GetFrameServices(m_nSession);
    return frame != nullptr ? frame->OptionKeyToDisplayStringUIFormat(key, value, text, job)
                            : kModelResultFailed;
}

void JPDetailsControls::LoadSelectedJobs()
{
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->LoadSelectedJobs();
}

void JPDetailsControls::RefreshCell(const CStdStr<wchar_t>& key, int32_t job)
{
    UpdateUIFromControlKey(key, job);
}

// --- Building ---

void JPDetailsControls::CreateSummaryUI()
{
    // A second call keeps the list that exists, so rows and columns are not added twice.
    if (m_pSummaryUI != nullptr)
        return;
    JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
    // Job 0 decides for the whole list: if its name is empty, false is passed for the column
    // header.
    const bool showColumnHeader = !session.GetJobManager().GetJobName(0).empty();
    const int image = m_rules.IsLockUI() ? LockBitmap : ReripBitmap;
    m_pSummaryUI = new JPSummaryUI(m_nSession, this, showColumnHeader, image);
    std::vector<KeyValue> groups;
    m_rules.GetGroups(groups);
    // The group headers go in before AddSettings, which addresses each group by the index of its
    // place in this same vector.
    AddGroupHeaders(groups);
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    m_pSummaryUI->SetGroupWidth(config != nullptr ? config->m_nSummaryHeaderWidth : -1);
    AddSettings(groups);
    m_pSummaryUI->InitUIs();
    // Size events that arrived before the list existed placed nothing, so it is placed here from
    // the current client size.
    const wxSize size = GetClientSize();
    PlaceSummary(size.GetWidth(), size.GetHeight());
}

void JPDetailsControls::AddGroupHeaders(const std::vector<KeyValue>& groups)
{
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    for (const KeyValue& group : groups) {
        std::vector<KeyValue> rows;
        std::vector<bool> rerip;
        std::vector<int> arrows;
        m_rules.GetGroupControls(group.key, rows, rerip, arrows);
        // Without a configuration to ask, every group starts open.
        const bool open = config == nullptr || config->GetSummaryHeaderStatus(group.key);
        m_pSummaryUI->AddGroup(group, rows, rerip, arrows, open);
    }
}

void JPDetailsControls::AddSettings(const std::vector<KeyValue>& groups)
{
    const JobManager& jobs = GetControlData(static_cast<int32_t>(m_nSession))->GetJobManager();
    for (int32_t job = 0; job < jobs.GetJobCount(); ++job) {
        // The job's column is added before its cells. With two jobs and three groups the order is
        // header 0, cells of groups 0 to 2, header 1, cells of groups 0 to 2.
        m_pSummaryUI->AddSettingHeader(jobs.GetJobName(job));
        UpdateJobSettings(job, groups, /*replace=*/false);
    }
    // The page's own width, not the window's saved one: the columns follow it as it is sized.
    m_pSummaryUI->FitColumnsToWidth();
}

void JPDetailsControls::UpdateJobSettings(int job, const std::vector<KeyValue>& groups,
                                          bool replace)
{
    for (std::size_t i = 0; i < groups.size(); ++i)
        UpdateGroupJobSettings(groups[i].key, static_cast<int>(i), job, replace);
}

void JPDetailsControls::UpdateGroupJobSettings(const CStdStr<wchar_t>& group, int index, int job,
                                               bool replace)
{
    std::vector<CStdStr<wchar_t>> texts;
    std::vector<bool> locked;
    std::vector<bool> allowEdit;
    m_rules.GetJobGroupSettings(job, group, texts, locked, allowEdit);
    // Replacing overwrites the cells of a column already filled, while adding is for the first
    // fill in AddSettings. The permissions are set after either one, when the cells are there.
    if (replace)
        m_pSummaryUI->SetGroupSettings(index, job, texts, locked);
    else
        m_pSummaryUI->AddGroupSettings(index, job, texts, locked);
    m_pSummaryUI->SetGroupAllowEdit(index, job, allowEdit);
}

void JPDetailsControls::UpdateBasicGroup()
{
    if (m_pSummaryUI == nullptr)
        return;
    std::vector<KeyValue> groups;
    m_rules.GetGroups(groups);
    // Guards groups[0] below.
    if (groups.empty())
        return;
    std::vector<KeyValue> rows;
    std::vector<bool> rerip;
    std::vector<int> arrows;
    m_rules.GetGroupControls(groups[0].key, rows, rerip, arrows);
    // The rows are replaced before the cells, since a new basic list can change how many rows
    // there are and which option each one shows. Then the group is refilled for each column.
    m_pSummaryUI->UpdateGroup(0, rows, rerip, arrows);
    for (int job = 0; job < m_pSummaryUI->GetColumnCount(); ++job)
        UpdateGroupJobSettings(groups[0].key, 0, job, /*replace=*/true);
}

// --- JPUIContainer ---

bool JPDetailsControls::IsEmpty()
{
    return false;
}

void JPDetailsControls::UpdateUISettings()
{
    if (m_pSummaryUI == nullptr)
        return;
    std::vector<KeyValue> groups;
    m_rules.GetGroups(groups);
    // Counts the columns of the list, not the jobs of the session, so columns that were never
    // added are not written to.
    for (int job = 0; job < m_pSummaryUI->GetColumnCount(); ++job)
        UpdateJobSettings(job, groups, /*replace=*/true);
}

void JPDetailsControls::SetUISettings()
{
    UpdateUISettings();
}

void JPDetailsControls::UpdateUIs()
{
    if (m_pSummaryUI == nullptr)
        return;
    for (int column = 0; column < m_pSummaryUI->GetColumnCount(); ++column)
        SetIcons(column);
    const wxSize size = GetClientSize();
    PlaceSummary(size.GetWidth(), size.GetHeight());
}

void JPDetailsControls::SetIcons(int column)
{
    SetRerip(column);
    // With the lock UI the texts and locks of every column are read again, not only those of the
    // given column.
    if (m_rules.IsLockUI())
        UpdateUISettings();
}

void JPDetailsControls::SetRerip(int column)
{
    if (m_pSummaryUI == nullptr)
        return;
    const std::optional<int32_t> job = m_rules.GetColumnJob(column);
    // The empty optional is tested before it is dereferenced, so a column without a job counts as
    // needing no new processing. Image 0 is then the mark in the header, and -1 means no image to
    // wxWidgets.
    const bool rerip = job && GetControlData(static_cast<int32_t>(m_nSession))->JobNeedsRerip(*job);
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    item.SetImage(rerip ? 0 : -1);
    m_pSummaryUI->SetColumnItem(column, item);
}

void JPDetailsControls::PlaceSummary(int width, int height)
{
    // At a height of 300 the list gets 286. At 13 the difference would be -1, which wxWidgets
    // reads as a default size rather than a height, so it is held at 0.
    if (m_pSummaryUI != nullptr)
        m_pSummaryUI->SetSize(0, TopGapPx, width, std::max(0, height - TopGapPx));
}

void JPDetailsControls::OnSize(wxSizeEvent& event)
{
    PlaceSummary(event.GetSize().GetWidth(), event.GetSize().GetHeight());
}

// --- Cell refreshes ---

void JPDetailsControls::UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow*)
{
    // The index is -1 when no job is being edited, and the refresh below then covers every column.
    const int job = m_rules.GetJobIndex();
    UpdateUIFromControlKey(key, job);
    // A change of the image unit also refreshes the cells of the image shift sizes, in the same
    // column or columns as the unit itself.
    if (key == L"*QnImageUnit") {
        std::vector<CStdStr<wchar_t>> sizes;
        GetControlData(static_cast<int32_t>(m_nSession))
            ->GetControlInfo()
            ->GetImageShiftSizeKeys(sizes);
        UpdateUIFromKeys(sizes, job);
    }
}

void JPDetailsControls::UpdateUIFromControlKey(const CStdStr<wchar_t>& key, int job)
{
    if (m_pSummaryUI == nullptr)
        return;
    const QnControlInfo& model =
        *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
    // With booklet maker 3, a change of any booklet option other than BookletKey is dropped here
    // and touches no cell; BookletKey itself goes on to the refresh.
    if (m_rules.IsBookletMaker3() && key != DetailsRules::BookletKey && model.IsBookletKey(key))
        return;
    // Job numbers double as column numbers. In a list of three columns, job 1 refreshes one cell,
    // while -1 refreshes the cells in columns 0, 1 and 2.
    if (job != -1) {
        UpdateJobControl(job, key);
        return;
    }
    for (int column = 0; column < m_pSummaryUI->GetColumnCount(); ++column)
        UpdateJobControl(column, key);
}

void JPDetailsControls::UpdateUIFromKeys(const std::vector<CStdStr<wchar_t>>& keys, int job)
{
    for (const CStdStr<wchar_t>& key : keys)
        UpdateUIFromControlKey(key, job);
}

void JPDetailsControls::UpdateJobControl(int job, const CStdStr<wchar_t>& key)
{
    if (m_pSummaryUI == nullptr || !m_rules.GetColumnJob(job))
        return;
    CStdStr<wchar_t> text;
    // A negative result leaves the old text and header image in place. The permissions below are
    // still updated, because other rows may depend on this key even when it has no text of its
    // own.
    if (m_rules.GetJobControlUISetting(job, key, text) >= 0) {
        SetRerip(job);
        m_pSummaryUI->UpdateSetting(KeyValue(key, text), job, m_rules.IsControlLocked(key));
    }
    UpdateAllowEdit(key, job);
}

// --- Permissions ---

void JPDetailsControls::UpdateAllowEdit(const CStdStr<wchar_t>& key, int job)
{
    if (m_pSummaryUI == nullptr || !m_rules.GetColumnJob(job))
        return;
    // The rules return pairs of option and permission, so one changed key can open or close the
    // cells of several other rows.
    for (const auto& [option, allowed] : m_rules.GetAllowEditAfterChange(key, job))
        m_pSummaryUI->UpdateControlAllowed(option, job, allowed);
}

void JPDetailsControls::UpdateAllowEdit(int job)
{
    if (m_pSummaryUI == nullptr || !m_rules.GetColumnJob(job))
        return;
    // Read once for the job and passed to each permission test below.
    const bool bookletJob = m_rules.IsBookletJobOfJob(job);
    std::vector<KeyValue> groups;
    m_rules.GetGroups(groups);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::vector<CStdStr<wchar_t>> keys;
        m_rules.GetShownKeys(groups[i].key, keys);
        std::vector<bool> allowed;
        // One entry per shown key and in the same order, because SetGroupAllowEdit receives only
        // the permissions and no keys.
        for (const CStdStr<wchar_t>& key : keys)
            allowed.push_back(m_rules.IsAllowedToEdit(key, job, bookletJob));
        m_pSummaryUI->SetGroupAllowEdit(static_cast<int>(i), job, allowed);
    }
    m_pSummaryUI->DrawItemArrows();
}

void JPDetailsControls::AddUpdateKey(const CStdStr<wchar_t>& key)
{
    // Keeps the keys unique and in the order they were first recorded, which is the order EndPopup
    // refreshes them in.
    if (std::find(m_UpdateKeys.begin(), m_UpdateKeys.end(), key) == m_UpdateKeys.end())
        m_UpdateKeys.push_back(key);
}

int32_t JPDetailsControls::GetJobControlUISetting(int32_t job, const CStdStr<wchar_t>& key,
                                                  CStdStr<wchar_t>& text) const
{
    return m_rules.GetJobControlUISetting(job, key, text);
}

// --- Scroll position ---

void JPDetailsControls::SaveScrollRow()
{
    if (m_pSummaryUI != nullptr)
        m_nScrollRow = static_cast<int>(m_pSummaryUI->GetListCtrl()->GetTopItem());
}

void JPDetailsControls::RestoreScrollRow()
{
    if (m_pSummaryUI == nullptr)
        return;
    JPSummaryListCtrl* list = m_pSummaryUI->GetListCtrl();
    const int count = list->GetItemCount();
    // A noted row of 0 leaves the list where it is, and an empty list would make count - 1 an
    // index of -1.
    if (m_nScrollRow <= 0 || count == 0)
        return;
    // Scrolled up to from below, a row becomes the first visible one.
    list->EnsureVisible(count - 1);
    // With 40 rows and a noted row of 25, the list goes to row 39 and then back up to 25. If the
    // list has shrunk and the noted row is 50, it is cut to 39, the last row.
    list->EnsureVisible(std::min(m_nScrollRow, count - 1));
}
