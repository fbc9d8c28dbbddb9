// The workflow panel's exchanges with the workflow server: the list, the editor's exchange
// files, and the job's workflow action on OK and Print.
#include "JPWorkflowControls.h"

#include "JPUIBase.h"
#include "MessageBox.h"
#include "WorkflowClient.h"
#include "WorkflowEditor.h"
#include "WorkflowExchangeFolder.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "LocalText.h"
#include "UILanguageManager.h"

#include <wx/combobox.h>
#include <wx/intl.h>

#include <cstring>

namespace {

constexpr char LibraryName[] = "libmr2client.so";
constexpr char EditorName[] = "mr2edit";
// A limit in characters, not bytes. RecordText multiplies it by MaxCharBytes to find how far it
// may read.
constexpr std::size_t RecordTextChars = 255;
constexpr std::size_t StemBytes = 256; // with the terminator
// No character takes more bytes than this in any locale glibc offers.
constexpr std::size_t MaxCharBytes = 6;

// The controls whose list the library is enumerating; set only during MREnumNetworkPrinters.
JPWorkflowControls* g_listing = nullptr;

// Sets the global for the length of one enumeration and clears it on leaving the scope. There is a
// single pointer, so enumerations must not be nested.
class Listing
{
public:
    explicit Listing(JPWorkflowControls* controls) { g_listing = controls; }
    ~Listing() { g_listing = nullptr; }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
};

// A record text as wide text of at most 255 characters; a null text is empty.
std::wstring RecordText(const char* text)
{
    if (text == nullptr)
        return {};
    // The read stops after 255 * 6 = 1530 bytes even if no terminator was met, which is enough for
    // 255 characters of the longest encoding.
    std::wstring wide =
        LocalToWide(std::string_view(text, strnlen(text, RecordTextChars * MaxCharBytes)));
    // Needed for shorter encodings: 1530 single-byte characters pass the byte limit and are cut to
    // 255 here.
    if (wide.size() > RecordTextChars)
        wide.resize(RecordTextChars);
    return wide;
}

// Cuts at the same 256-byte limit as JobValue, so Upload, which builds its path with JobValue,
// gets the same stem for the same text.
std::string Stem(const std::wstring& text)
{
    char bytes[StemBytes];
    WideToLocal(text, bytes, sizeof bytes);
    return bytes;
}

// wxTRANSLATE only marks the texts for the catalogue; ShowUploadFailure does the translating. The
// default case serves DeleteJob.
const char* FailureText(WorkflowUpload action)
{
    switch (action) {
    case WorkflowUpload::DuplicateJob:
        return wxTRANSLATE("The job could not be duplicated on the workflow server.");
    case WorkflowUpload::CreateJob:
        return wxTRANSLATE("The job could not be created on the workflow server.");
    case WorkflowUpload::SendWorkflowData:
        return wxTRANSLATE("The workflow data could not be sent to the workflow server.");
    default:
        return wxTRANSLATE("The job could not be deleted from the workflow server.");
    }
}

} // namespace

int32_t MillraceEnumCallback(const _t_HotFolderNPRecord* record, void*, unsigned long index,
                             unsigned long)
{
    // The library passes no object, so the record goes to the controls set by Listing. Outside an
    // enumeration, or without a record, the call has no effect.
    if (record != nullptr && g_listing != nullptr)
        g_listing->AddWorkflow(*record, index);
    return 0;
}

void JPWorkflowControls::AddWorkflow(const _t_HotFolderNPRecord& record, unsigned long index)
{
    auto info = std::make_unique<WorkflowInfo>();
    info->number = record.number;
    info->folder = RecordText(record.folder);
    info->workflow = RecordText(record.workflow);
    info->name = RecordText(record.name);
    // Taken before the move below, after which info no longer holds the record.
    const std::string staleStem = Stem(info->name);
    if (!m_workflows.Store(index, std::move(info)))
        return;
    // GetMillraceXMLFiles takes an existing file as already fetched, so one left over under this
    // stem would hide the server's current data.
    if (const std::optional<WorkflowExchangeFolder> folder = ExchangeFolder())
        folder->RemoveXml(staleStem);
}

int32_t JPWorkflowControls::GetMillraceProfiles()
{
    std::unique_ptr<WorkflowClient> client =
        WorkflowClient::Load(LibraryFile(LibraryName), WorkflowClient::Operation::List);
    // Loading comes before InitData, so a missing library leaves the list shown so far untouched.
    if (!client)
        return WorkflowLibraryMissing;
    InitData();
    if (!client->OpenSession(ReadLogin()))
        return WorkflowLibraryMissing;
    {
        const Listing listing(this);
        (void)client->EnumerateWorkflows(&MillraceEnumCallback);
    }
    // The callback has copied each record's texts into the table, so nothing below needs the
    // library any more.
    client.reset();
    // None is selected first and stays selected when the stored workflow is not in the new list.
    FillCombo(0);
    const wxString stored(Current(L"*QnWorkflowName").value_or(CStdStr<wchar_t>()));
    const wxString none(NoneName());
    const bool editable =
        GetControlData(static_cast<int32_t>(m_nSession))->GetUIType() != JPUITypeHotFolder;
    // The loop does not stop at a match, so the last of several equal names is selected: with A,
    // B, A and A stored, position 2.
    for (unsigned int i = 0; i < m_WorkflowCombo->GetCount(); ++i) {
        if (m_WorkflowCombo->GetString(i) != stored)
            continue;
        m_WorkflowCombo->SetSelection(static_cast<int>(i));
        // SetSelection sends no event, so OnCombo does not run and the button has to be enabled
        // here.
        if (stored != none && editable)
            m_pEditWorkflowButton->EnableUI(true);
    }
    return 0;
}

void JPWorkflowControls::EditSelectedWorkflow()
{
    const std::optional<WorkflowExchangeFolder> folder = ExchangeFolder();
    const wxString selected = m_WorkflowCombo->GetValue();
    std::string stem;
    // The record is found by its displayed name, but the exchange files are named after its
    // workflow text.
    if (const WorkflowInfo* record = m_workflows.FindByName(selected.ToStdWstring()))
        stem = Stem(record->workflow);
    if (selected == wxString(NoneName()) || !folder)
        return;
    const int selection = m_WorkflowCombo->GetSelection();
    // Marked before the editor starts and whatever it returns. OnOKPrint hands the mark to
    // ChooseWorkflowAction; fetching the list again resets the table and the mark with it.
    if (WorkflowInfo* record =
            selection >= 0 ? m_workflows.At(static_cast<std::size_t>(selection)) : nullptr)
        record->edited = true;
    (void)GetMillraceXMLFiles(stem);
    // The window waits while the editor runs.
    (void)RunWorkflowEditor(LibraryFile(EditorName), folder->XmlPath(stem), folder->OutPath(stem));
    (void)folder->MoveOutToXml(stem);
}

int32_t JPWorkflowControls::GetMillraceXMLFiles(const std::string& stem)
{
    std::unique_ptr<WorkflowClient> client =
        WorkflowClient::Load(LibraryFile(LibraryName), WorkflowClient::Operation::Fetch);
    if (!client)
        return WorkflowLibraryMissing;
    const WorkflowLogin login = ReadLogin();
    const std::string jobId = JobValue(L"*QnMillraceJobId");
    const std::optional<WorkflowExchangeFolder> folder = ExchangeFolder();
    // A file that is already there is kept, so changes from an earlier editor run are still there
    // when the user edits again.
    if (!folder || folder->HasXml(stem))
        return 0;
    if (!client->OpenSession(login))
        return 0;
    const std::string path = folder->XmlPath(stem);
    // With A stored and B selected, or with an empty job id, the workflow is fetched by its stem
    // instead of by the job.
    const wxString stored(Current(L"*QnWorkflowName").value_or(CStdStr<wchar_t>()));
    // The job still has the workflow it was sent with: the server has the job's own data.
    if (!jobId.empty() && m_WorkflowCombo->GetValue() == stored)
        (void)client->FetchJobWorkflow(jobId, path);
    else
        (void)client->FetchWorkflow(stem, path);
    return 0;
}

// A refused login or a failed call also gives 0 here. OnOKPrint calls Upload itself because it has
// to tell these results apart.
int32_t JPWorkflowControls::UploadMillraceXMLFiles(int action)
{
    return Upload(static_cast<WorkflowUpload>(action)) == UploadResult::NoLibrary
               ? WorkflowLibraryMissing
               : 0;
}

// Takes the job id, workflow name and folder from the model, so the caller must store the new
// workflow name first.
JPWorkflowControls::UploadResult JPWorkflowControls::Upload(WorkflowUpload action)
{
    std::unique_ptr<WorkflowClient> client =
        WorkflowClient::Load(LibraryFile(LibraryName), WorkflowClient::Operation::Upload);
    if (!client)
        return UploadResult::NoLibrary;
    const WorkflowLogin login = ReadLogin();
    std::string jobId = JobValue(L"*QnMillraceJobId");
    const std::optional<WorkflowExchangeFolder> exchange = ExchangeFolder();
    // Without an exchange folder the path is empty and the action is still carried out.
    const std::string path =
        exchange ? exchange->XmlPath(JobValue(L"*QnWorkflowName")) : std::string();
    if (!client->OpenSession(login))
        return UploadResult::LoginRefused;
    const std::string folder = JobValue(L"*QnWorkflowFolder");
    const std::string jobName =
        Stem(GetControlData(static_cast<int32_t>(m_nSession))->GetJobManager().GetJobName(0));
    // Starts as success, so Nothing, which makes no call, ends as Done.
    int32_t result = MROk;
    switch (action) {
    case WorkflowUpload::DuplicateJob: {
        std::string newJobId;
        result = client->DuplicateJob(jobId, folder, path, newJobId);
        // Only the new id is recorded; the job's own id stays that of the job it was copied from.
        if (result == MROk)
            Store(L"*QnMRNewJobID", LocalToWide(newJobId));
        break;
    }
    case WorkflowUpload::CreateJob:
        // The buffer holds the job's id: a create that writes none stores the former id.
        result = client->CreateJob(folder, jobName, path, jobId);
        // A created job becomes this job's own, so both keys get its id.
        if (result == MROk) {
            Store(L"*QnMRNewJobID", LocalToWide(jobId));
            Store(L"*QnMillraceJobId", LocalToWide(jobId));
        }
        break;
    case WorkflowUpload::SendWorkflowData:
        result = client->SendJobWorkflow(jobId, path);
        break;
    case WorkflowUpload::DeleteJob:
        result = client->DeleteJob(jobId);
        break;
    case WorkflowUpload::Nothing:
        break;
    }
    return result == MROk ? UploadResult::Done : UploadResult::CallFailed;
}

void JPWorkflowControls::OnOKPrint()
{
    // Before the list is fetched the drop-down may hold None alone, and storing that would
    // overwrite the job's workflow name.
    if (!IsSingleJob() || !m_bWorkflowsRetrieved)
        return;
    const wchar_t* const keys[] = {L"*QnWorkflowName", L"*QnMRJobAction", L"*QnMRNewJobID",
                                   L"*QnMillraceJobId"};
    // Taken before the first Store below, so that a failure can be undone. The workflow name must
    // stay first in keys, because before[0] is used as the stored name.
    std::vector<std::optional<CStdStr<wchar_t>>> before;
    for (const wchar_t* key : keys)
        before.push_back(Current(key));
    const std::wstring stored = before[0].value_or(CStdStr<wchar_t>());
    const std::wstring selected = m_WorkflowCombo->GetValue().ToStdWstring();
    // Has to precede Upload, which builds the exchange file's path from this key.
    Store(L"*QnWorkflowName", selected);
    const JP_UI_TYPE type = GetControlData(static_cast<int32_t>(m_nSession))->GetUIType();
    const int selection = m_WorkflowCombo->GetSelection();
    const WorkflowInfo* record =
        selection >= 0 ? m_workflows.At(static_cast<std::size_t>(selection)) : nullptr;
    const WorkflowAction action = ChooseWorkflowAction(
        stored, selected, NoneName(), type == JPUITypeDriver || type == JPUITypeHotFolder,
        record != nullptr && record->edited);
    // Without a job action the key keeps its former value.
    if (action.jobAction)
        Store(L"*QnMRJobAction", *action.jobAction);
    if (action.upload == WorkflowUpload::Nothing)
        return;
    const UploadResult result = Upload(action.upload);
    // A missing library counts like success here: the new values stay and no message is shown.
    if (result != UploadResult::LoginRefused && result != UploadResult::CallFailed)
        return;
    // For example, with A stored, B selected and the login refused, the name goes back to A. Keys
    // that had no value before are passed over.
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i])
            Store(keys[i], *before[i]);
    }
    ShowUploadFailure(action.upload, result);
}

void JPWorkflowControls::ShowUploadFailure(WorkflowUpload action, UploadResult result)
{
    wxString text = UILanguageManager::Localize1(FailureText(action));
    if (result == UploadResult::LoginRefused)
        text += "\n" + UILanguageManager::Localize1("The workflow server refused the login.");
    (void)ShowMessageBox(text, UILanguageManager::Localize1("Warning"), wxOK | wxICON_WARNING,
                         this);
}
