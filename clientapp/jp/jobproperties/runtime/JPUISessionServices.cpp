// JPUISession: the questions the window, its panels and controls ask their UI session.
#include "JPUISession.h"

#include "JPCtrlData.h"
#include "JPPictureCache.h"
#include "JPJob.h"
#include "JPServer.h"
#include "JPUIControlType.h"
#include "JPUIManager.h"
#include "JobManager.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnMMRange.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnModelResult.h"
#include "QnRuntimeServices.h"
#include "QnUnknownSetting.h"

#include <algorithm>

namespace {

// Control classes of the window by the model's UI type of a control (pick lists, integer ranges
// and notes aside).
int32_t ControlClassOf(int32_t modelType)
{
    namespace Kind = JPUIControlType;
    // GetControlUIType answers pick lists, integer ranges and notes itself, because their class
    // depends on the key, the flags or the UI type; the rest comes here.
    switch (modelType) {
    case UITypeNone:
        return Kind::None;
    case UITypeBoolean:
        return Kind::CheckBox;
    case UITypeList:
        return Kind::ComboBox;
    case UITypeFloatRange:
        return Kind::FloatSpin;
    case UITypeFilePath:
        return Kind::FilePath;
    case UITypeMasterChooser:
        return Kind::Preview;
    case UITypeMailboxNumber:
        return Kind::MailBoxNum;
    case UITypeDateTime:
        return Kind::DateTime;
    case UITypeScale:
        return Kind::Scale;
    case UITypePageSize:
        return Kind::PageSize;
    case UITypePaperCatalog:
        return Kind::PaperCatalog;
    case UITypeColorMode:
        return Kind::ColorMode;
    case UITypePageRange:
        return Kind::PageRange;
    case UITypeRadio:
        return Kind::RadioButton; // a pick list shown as buttons, not the print range
    case UITypeUnitValue:
        return Kind::Margin;
    case UITypeNUp:
        return Kind::NUp;
    default:
        return modelType; // types the window knows by their own number
    }
}

// The mixed-media group is recognised by its icon, not by its key.
constexpr int32_t MixedMediaGroupIconId = 2502;

} // namespace

// A control the model does not know and a hidden one both give NoControl. For a pick list the
// CheckBox flag is tried first, then the radio test, and a combo box is what remains.
int32_t JPUISession::GetControlUIType(const CStdStr<wchar_t>& key) const
{
    const QnControlInfo& model = *m_pControlInfo;
    bool hidden = false;
    int32_t modelType = UITypeNone;
    namespace Kind = JPUIControlType;
    if (!model.GetControlUIInfo(key, hidden, modelType) || hidden)
        return Kind::NoControl;
    switch (modelType) {
    case UITypePickOne: {
        if (model.ControlHasFlag(key, L"CheckBox") && !CheckBoxFlagOverideReqd(key))
            return Kind::CheckBox;
        int32_t options = 0;
        model.GetControlOptionCount(key, options);
        // Two options give radio buttons even without the flag; three give them only with the
        // flag, otherwise a combo box.
        const bool radio = model.ControlHasFlag(key, L"RadioButton") || options == 2;
        return radio ? Kind::RadioButton : Kind::ComboBox;
    }
    case UITypeIntegerRange:
        return QnControlInfo::IsImageShiftSizeKey(key) ? Kind::UnitSize : Kind::SpinCtrl;
    case UITypeNote: {
        // The user name gets its own class in the driver UI only; elsewhere it is plain edit text.
        const bool userName = key == L"*QnUserAuthName" && GetUIType() == JPUITypeDriver;
        return userName ? Kind::UserAuthName : Kind::EditText;
    }
    default:
        return ControlClassOf(modelType);
    }
}

// For this key the CheckBox flag is ignored, so it is shown as radio buttons or a combo box. Case
// does not matter here, unlike in the exact key comparisons elsewhere.
bool JPUISession::CheckBoxFlagOverideReqd(const CStdStr<wchar_t>& key)
{
    return key.CompareNoCase(L"*QnSlipsheet") == 0;
}

int32_t JPUISession::KeyToDisplayString(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& text) const
{
    const int32_t result = m_pControlInfo->KeyToDisplayString(key, text);
    // Result 1 marks a text that still needs translating; with any other result the model's text
    // stands.
    if (result == 1)
        text = UILanguageManager::Localize1(wxString(text)).ToStdWstring();
    return result;
}

void JPUISession::LocalizeControlStrings()
{
    m_pServer->InitLooseleafMasters(*m_pControlInfo);
    // An entry without a text names the control whose options the next entry names.
    CStdStr<wchar_t> control;
    // The entries (*A, empty), (B, text) translate option B of control *A. An entry with a text
    // and no such entry before it is passed with an empty control.
    for (const KeyValue& entry : m_pControlInfo->GetAddedControls()) {
        if (entry.value.empty()) {
            control = entry.key;
            continue;
        }
        m_pControlInfo->SetLocalizeString(control, entry.key, QnLocalize(entry.value));
        // A control entry covers just the next entry, so each translated option needs its own
        // control entry in front.
        control.clear();
    }
    // Empties the list, so that a second call does not translate the same names again.
    m_pControlInfo->ClearAddedControls();
}

// Flags are separated by '|'. In "A|MinLength4|B" the item starts at 2 and the next '|' is at 12,
// so ten characters come back: "MinLength4". As the last item it runs to the end of the string.
CStdStr<wchar_t> JPUISession::GetMinLengthPPDFlag(const CStdStr<wchar_t>& key) const
{
    const CStdStr<wchar_t> flags = m_pControlInfo->GetControlFlags(key);
    const std::size_t start = flags.find(L"MinLength");
    if (start == CStdStr<wchar_t>::npos)
        return {};
    const std::size_t end = flags.find(L'|', start);
    return flags.substr(start, end == CStdStr<wchar_t>::npos ? CStdStr<wchar_t>::npos
                                                             : end - start);
}

// Decides in UpdateControlUpdateKeys whether a follower with an unknown value is left alone or set
// to its PPD default.
bool JPUISession::IsUnknownSettingAllowed(const CStdStr<wchar_t>& key) const
{
    switch (GetUIType()) {
    case JPUITypeHotFolder:
        return true;
    case JPUITypeKRDCorvane:
        return !m_pControlInfo->IsBalanceControls(key);
    default:
        return false;
    }
}

wxBitmap JPUISession::GetControlOptionBitmap(const CStdStr<wchar_t>& key,
                                             const CStdStr<wchar_t>& option) const
{
    return Pictures().Bitmap(GetControlOptionPicture(key, option));
}

const SvgPicture* JPUISession::GetControlOptionPicture(const CStdStr<wchar_t>& key,
                                                       const CStdStr<wchar_t>& option) const
{
    // Stays -1 when the model has no icon for the option, which gives the null picture.
    int32_t iconId = -1;
    m_pControlInfo->GetControlOptionIconId(key, option, iconId);
    return iconId != -1 ? JPCtrlData::GetXPMName(iconId) : nullptr;
}

// Keys are appended and the vector is not cleared here, so a caller that wants one group passes an
// empty one. The window's own list wins, because it knows what it really shows.
void JPUISession::GetUIGroupControlKeys(const CStdStr<wchar_t>& group,
                                        std::vector<CStdStr<wchar_t>>& keys,
                                        bool addMixedMedia) const
{
    const QnControlInfo& model = *m_pControlInfo;
    if (JPUIWindow* window = m_pUIManager->GetFrame()) {
        window->GetUIGroupControlKeys(group, keys);
    } else {
        std::vector<CStdStr<wchar_t>> all;
        model.GetGroupControls(group, all, false);
        for (const CStdStr<wchar_t>& key : all) {
            // Relies on the numeric order of the control classes: those numbered below Choice are
            // not shown. A new class must get its number with this in mind.
            if (GetControlUIType(key) >= JPUIControlType::Choice)
                keys.push_back(key);
        }
    }
    int32_t iconId = -1;
    model.GetGroupIconId(group, iconId);
    // Added last, after either source, and only when the model has mixed-media data.
    if (addMixedMedia && iconId == MixedMediaGroupIconId && model.GetMixedMediaInfo() != nullptr)
        keys.push_back(model.GetMixedMediaKey());
}

void JPUISession::AddSummaryUpdateKey(const CStdStr<wchar_t>& key) const
{
    if (JPUIWindow* window = m_pUIManager->GetFrame())
        window->AddSummaryUpdateKey(key);
}

// An enabled follower keeps its own value and just has its control's state refreshed; a disabled
// one takes the value the model gives. The model is updated without a window too.
void JPUISession::UpdateControlUpdateKeys(const CStdStr<wchar_t>& key)
{
    QnControlInfo& model = *m_pControlInfo;
    JPUIWindow* window = m_pUIManager->GetFrame();
    std::vector<KeyValue> followers;
    model.GetControlUpdateKeyValues(key, followers);
    for (KeyValue& follower : followers) {
        bool enabled = false;
        model.GetControlEnabled(follower.key, enabled);
        if (enabled) {
            if (window != nullptr)
                window->EnableControlUI(follower.key);
            continue;
        }
        // An unknown value is not written: where the UI type allows unknown settings the follower
        // stays as it is, otherwise the PPD default replaces the value.
        if (IsUnknownSetting(follower.value)) {
            if (IsUnknownSettingAllowed(follower.key))
                continue;
            model.GetControlPPDDefault(follower.key, follower.value);
        }
        model.SetControlSetting(follower.key, follower.value);
        if (window != nullptr) {
            window->UpdateUIFromControl(follower.key);
            window->EnableControlUI(follower.key);
        }
    }
}

void JPUISession::UpdatePageRange()
{
    QnControlInfo& model = *m_pControlInfo;
    JPUIWindow* window = m_pUIManager->GetFrame();
    const CStdStr<wchar_t> pageRangeKey = model.GetPageRangeKey();
    bool pages = false, sheets = false;
    if (window == nullptr)
        return;
    // The control is refreshed first, because what it offers is asked next.
    window->UpdateUIFromControl(pageRangeKey);
    // Exactly one of pages and sheets must be offered; with both or neither it is not clear which
    // option the range belongs to.
    if (!window->GetPageRangeOffers(pages, sheets) || pages == sheets)
        return;

    CStdStr<wchar_t> inputUnits, outputUnits, outputRange, range;
    // For pages the range moves from *QnOutPrintRange to the page-range option, and the units and
    // print ranges are emptied. For sheets it moves the other way: "1-4" ends in *QnOutPrintRange
    // with the units None and Sheets, and the page-range option is emptied.
    if (pages) {
        model.GetControlCurrentSetting(L"*QnOutPrintRange", range);
    } else {
        model.GetControlCurrentSetting(pageRangeKey, range);
        // A range that does not pass the check stays where it is, and no option is changed.
        if (QnMMRange::CheckRangeList(range, {}, L"") != ERR_RANGECODE(0))
            return;
        inputUnits = L"None";
        outputUnits = L"Sheets";
        outputRange = range;
    }
    // With nothing to move, the options must not be touched. This also ends a repeated call after
    // a move, as the source option is then empty.
    if (range.empty() || IsUnknownSetting(range))
        return;
    model.SetControlSetting(L"*QnInpPrintUnits", inputUnits);
    model.SetControlSetting(L"*QnOutPrintUnits", outputUnits);
    model.SetControlSetting(L"*QnInpPrintRange", L"");
    model.SetControlSetting(L"*QnOutPrintRange", outputRange);
    // An empty outputRange marks the pages case, so exactly one of the two options ends up with
    // the range.
    model.SetControlSetting(pageRangeKey, outputRange.empty() ? range : CStdStr<wchar_t>());
    window->UpdateUIFromControl(pageRangeKey);
}

// The driver UI sets the print size instead of the page size, so the entry's keys are renamed
// before the model sees them. The model gets all pairs in one call, and if it refuses them the
// window is not refreshed.
int32_t JPUISession::PopulatePaperCatalog(const CStdStr<wchar_t>& entry)
{
    QnControlInfo& model = *m_pControlInfo;
    std::vector<KeyValue> pairs;
    model.GetPaperCatalogItemPPDvalues(entry, pairs);
    if (GetUIType() == JPUITypeDriver) {
        // The iterator stays valid through the loop below, which changes pairs in place but adds
        // and removes none.
        auto pageSize = std::find_if(pairs.begin(), pairs.end(),
                                     [](const KeyValue& pair) { return pair.key == L"*PageSize"; });
        if (pageSize != pairs.end())
            pageSize->key = L"*QnPrintSize";
        for (KeyValue& pair : pairs) {
            // A custom page size of "False" keeps its key and leaves the page size's value alone.
            // Any other value is moved to *CustomPrintSize, and the size option is set to
            // "CustomPrintSize" to point to it.
            if (pair.key != QnControlInfo::GetCustomPageSizeKey() || pair.value == L"False")
                continue;
            pair.key = L"*CustomPrintSize";
            if (pageSize != pairs.end())
                pageSize->value = L"CustomPrintSize";
        }
    }
    if (model.SetControlsSettings(pairs, /*checkJobs=*/true, /*convert=*/true) < 0)
        return kModelResultFailed;
    if (JPUIWindow* window = m_pUIManager->GetFrame()) {
        for (const KeyValue& pair : pairs) {
            window->UpdateUIFromControl(pair.key);
            // Read back from the model rather than taken from the pair, because the call above may
            // convert values. A pair without a key gives an empty value.
            CStdStr<wchar_t> value;
            if (!pair.key.empty())
                model.GetControlCurrentSetting(pair.key, value);
            window->UpdateJobOverviewSetting(KeyValue(pair.key, value));
        }
    }
    return kModelResultOk;
}

CStdStr<wchar_t> JPUISession::GetBookletSizeDefaultSetting(bool withSpine) const
{
    return m_pControlInfo->GetBookletSizeDefaultSetting(withSpine,
                                                        m_pJobManager->GetDocumentSize(-1), -1);
}

bool JPUISession::IsLandscapeJob() const
{
    CStdStr<wchar_t> orientation;
    // A missing orientation counts as not landscape.
    return m_pControlInfo->GetControlCurrentSetting(L"*QnOrientation", orientation) >= 0 &&
           orientation == L"Landscape";
}

// The order is returned as 1 for first to last and 0 otherwise. On -1 the caller's info is
// unchanged.
int32_t JPUISession::GetJobTabInfo(const CStdStr<wchar_t>& jobID, TabInfo& info) const
{
    const int32_t job = m_pJobManager->GetJobIndex(jobID);
    const QnMixedMediaInfo* mixedMedia = m_pControlInfo->GetMixedMediaInfo();
    if (job < 0 || mixedMedia == nullptr)
        return -1;
    info.nCuts = mixedMedia->GetSettings().GetTabNumCuts(job);
    info.bFirstToLast = mixedMedia->GetSettings().GetTabOrder(job);
    return info.bFirstToLast ? 1 : 0;
}

bool JPUISession::IsThereJob() const
{
    const int32_t count = m_pJobManager->GetJobCount();
    // A single job without a name is a placeholder and counts as no job; with two or more the
    // names are not looked at.
    return count > 1 || (count == 1 && !m_pJobManager->GetJobName(0).empty());
}

// Goes by the selection, not the job count: three jobs with one selected give false.
bool JPUISession::IsMultiJobLoaded() const
{
    std::vector<int32_t> selected;
    m_pControlInfo->GetJobSelected(selected);
    return selected.size() > 1;
}

bool JPUISession::IsJobReadOnly(int32_t job) const
{
    const JPJob* found = m_pJobManager->GetJob(job);
    // An index without a job counts as not read-only.
    return found != nullptr && found->m_bReadOnly;
}

bool JPUISession::JobNeedsRerip(int32_t job) const
{
    const JPJob* found = m_pJobManager->GetJob(job);
    // The model is asked only about a job that has been processed; before that there is no earlier
    // result to redo.
    return found != nullptr && found->m_bProcessed && m_pControlInfo->JobNeedsRerip(job);
}

bool JPUISession::IsPreviewSupported() const
{
    // The server, the page language, the UI type and the job manager must all agree; one refusal
    // is enough for no preview.
    const JP_UI_TYPE type = GetUIType();
    return m_pServer->IsPreviewSupported() && m_pControlInfo->GetPdl() != PdlPcl &&
           (type == JPUITypeKRD || type == JPUITypeKRDCorvane) &&
           m_pJobManager->IsPreviewSupported();
}

void JPUISession::UpdateJobVDPInfo(bool masterChosen, bool noneChosen)
{
    std::vector<int32_t> selected;
    m_pControlInfo->GetJobSelected(selected);
    for (int32_t index : selected) {
        JPJob* job = m_pJobManager->GetJob(index);
        if (job == nullptr)
            continue;
        // For PostScript jobs choosing none wins over everything: a job that uses a master becomes
        // non-VDP with noneChosen, and is VDP otherwise, even if masterChosen is false. For other
        // languages the flag follows masterChosen, except that a job whose type is already VDP is
        // left alone.
        if (job->m_strPDL.CompareNoCase(L"postscript") == 0)
            job->m_bVDP = (job->m_bUsesMaster || masterChosen) && !noneChosen;
        else if (!job->m_bVDPJobType)
            job->m_bVDP = masterChosen;
    }
}

// Does nothing without a window. The option is first turned into the master's job ID by the server
// session, as the window previews jobs and not options.
void JPUISession::PreviewMaster(const CStdStr<wchar_t>& option) const
{
    if (JPUIWindow* window = m_pUIManager->GetFrame())
        window->PreviewJob(m_pServer->GetLLMasterJobID(*m_pControlInfo, option));
}
