// Mailbox requests: list the objects of the user's mailbox, read one object's attributes,
// delete, rename, share and unshare an object, join scan jobs into one. Each call carries the
// data source's user name and password as the mailbox name and password.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/mailbox/CDataActionMailBox.h"
#include "comm/requests/mailbox/CDataMailBox.h"
#include "comm/requests/scan/ScanJobs.h"
#include "processing/TransactionRecords.h"

#include <memory>

namespace quarn_ap_internal_framework {

namespace {

// Returned for a new name that could not be stored, and for renaming to an empty one.
constexpr int32_t LocalFileError = -11;
// The kind whose results are copied back: the list request compares it with the kind it sent, the
// attribute request with the kind the server returned.
constexpr int32_t JobKind = 2;
constexpr int32_t MailboxStepCount = 5;

// The record's kind for a server kind; the imported-job kind (4) leaves it as it was.
void SetKindFromServer(CMailBoxObject& object, int32_t serverKind)
{
    // Server and record number the kinds differently: the server's 5 becomes the record's 4, while
    // 0 to 3 are taken as they are. The server's 4 must not be copied, since in a record it would
    // mean all kinds.
    constexpr int32_t ImportedJob = 4;
    constexpr int32_t All = 5;
    if (serverKind == All)
        object.m_nKind = 4;
    else if (serverKind != ImportedJob)
        object.m_nKind = serverKind;
}

void AppendAttributes(const MBObjAttributes& attributes, std::vector<KeyValue>& pairs)
{
    // A view over the mailbox arrays that lets the scan helper do the appending; it takes no
    // ownership, and the server object still frees them.
    const ScanAttributes list{attributes.keys, attributes.values, attributes.count};
    AppendScanAttributes(&list, pairs);
}

} // namespace

void CopyMailBoxObject(CMailBoxObject& object, const MailboxObject& server)
{
    object.m_nId = server.objectId;
    SetKindFromServer(object, server.objectType);
    AppendAttributes(server.attributes[0], object.m_vAttributes);
}

// Common first step of the mailbox transactions. The build callback receives the record, stores a
// filled action in the request and returns a result code; a missing record ends the step before
// the callback runs.
template <typename Record, typename Build>
int32_t CComm_Concord::BuildMailboxAction(CUserRequest& request, Build build)
{
    const auto* record = RecordOf<Record>(request);
    if (record == nullptr)
        return kApNullParameter;
    const int32_t result = build(*record);
    // After a failed build the step is neither marked done nor advanced, and the callback's own
    // code goes back to the caller.
    if (result != kApOk)
        return result;
    // Building an action makes no server call, so the step is marked done here directly.
    request.m_bStepDone = true;
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

int32_t CComm_Concord::InitializeGetMailBoxObjectListTransaction(CUserRequest& request)
{
    return BuildMailboxAction<CDataMailBoxObjectList>(
        request, [&request](const CDataMailBoxObjectList& record) {
            // The constructor takes the values from the record and converts kind and sort order,
            // so GetMailBoxObjectList can send the members as they are.
            request.m_pActionData =
                std::make_unique<CDataActionMailBoxObjectList>(request.m_strDataSrcName, record);
            return kApOk;
        });
}

int32_t CComm_Concord::InitializeGetObjectAttributesTransaction(CUserRequest& request)
{
    return BuildMailboxAction<CDataObjectAttributes>(
        request, [&request](const CDataObjectAttributes& record) {
            auto action =
                std::make_unique<CDataActionObjectAttributes>(request.m_strDataSrcName, false);
            // This action type has only the inherited constructors, so the record's values are set
            // one by one before the request takes ownership.
            action->m_nObjectId = record.m_nObjectId;
            action->m_bFlag = record.m_bFlag;
            request.m_pActionData = std::move(action);
            return kApOk;
        });
}

int32_t CComm_Concord::InitializeDeleteObjectTransaction(CUserRequest& request)
{
    return BuildMailboxAction<CDataDeleteObject>(request, [&request](
                                                              const CDataDeleteObject& record) {
        auto action = std::make_unique<CDataActionDeleteObject>(request.m_strDataSrcName, false);
        action->m_nObjectId = record.m_nObjectId;
        action->m_bFirstFlag = record.m_bFirstFlag;
        action->m_bSecondFlag = record.m_bSecondFlag;
        request.m_pActionData = std::move(action);
        return kApOk;
    });
}

int32_t CComm_Concord::InitializeRenameObjectTransaction(CUserRequest& request)
{
    return BuildMailboxAction<CDataRenameObject>(request, [&request](
                                                              const CDataRenameObject& record) {
        auto action = std::make_unique<CDataActionRenameObject>(request.m_strDataSrcName, false);
        action->m_nObjectId = record.m_nObjectId;
        // If the name cannot be stored, the new action is destroyed on return and the request
        // keeps the action data it had.
        if (!action->m_NewName.Set(record.m_strNewName))
            return LocalFileError;
        request.m_pActionData = std::move(action);
        return kApOk;
    });
}

// Serves both sharing and unsharing, which need the same object id and user list; they part at the
// server call.
int32_t CComm_Concord::InitializeShareUnShareObjectTransaction(CUserRequest& request)
{
    return BuildMailboxAction<CDataShareUnShareObject>(
        request, [&request](const CDataShareUnShareObject& record) {
            auto action =
                std::make_unique<CDataActionShareUnShareObject>(request.m_strDataSrcName, false);
            action->m_nObjectId = record.m_nObjectId;
            // The action makes its own converted texts, so the later call does not read the
            // record's strings.
            action->SetUsers(record.m_vUsers);
            request.m_pActionData = std::move(action);
            return kApOk;
        });
}

int32_t CComm_Concord::InitializeConcatenateJobsTransaction(CUserRequest& request)
{
    return BuildMailboxAction<CDataConcatenateJobs>(
        request, [&request](const CDataConcatenateJobs& record) {
            auto action =
                std::make_unique<CDataActionConcatenateJobs>(request.m_strDataSrcName, record);
            // The name is set before the action is handed over, so a failure here leaves the
            // request's action data untouched.
            if (!action->m_Name.Set(record.m_strName))
                return LocalFileError;
            request.m_pActionData = std::move(action);
            return kApOk;
        });
}

// Common path of the mailbox calls: it fetches the action stored by the build step, obtains the
// session, lets the callback make the call and advances the step. The Action type must be the one
// which that transaction's build step created.
template <typename Action, typename Call>
int32_t CComm_Concord::IssueMailboxCall(CUserRequest& request, Call call)
{
    auto* action = ActionOf<Action>(request);
    // Checked before the session is requested, so a request without a fitting action does not get
    // as far as IssueOnScanSession.
    if (action == nullptr)
        return kApRequestDataNull;
    ConcordSessionHandle* session = IssueOnScanSession(request);
    if (session == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = call(session, *action);
    // The step advances even when the call returned an error; the two early returns above leave it
    // where it was.
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetMailBoxObjectList(CUserRequest& request)
{
    return IssueMailboxCall<CDataActionMailBoxObjectList>(
        request, [](ConcordSessionHandle* session, CDataActionMailBoxObjectList& action) {
            // Releases the list of an earlier run of this step, whose pointer the call would
            // otherwise overwrite and lose. On the first run the pointer is null and nothing
            // happens.
            FreeMailboxObjectList(action.m_pObjects);
            // The address of m_pObjects lies in the action, which the request owns, so it remains
            // valid after this method has returned.
            return MAILBOX_getObjectList(session, action.User(), action.Password(), action.m_nFirst,
                                         action.m_nSecond, action.m_nThird, action.m_nKind,
                                         action.m_nSortOrder, action.m_bFirstFlag,
                                         action.m_bSecondFlag, &action.m_pObjects, action.Ticket());
        });
}

int32_t CComm_Concord::GetObjectAttributes(CUserRequest& request)
{
    return IssueMailboxCall<CDataActionObjectAttributes>(
        request, [](ConcordSessionHandle* session, CDataActionObjectAttributes& action) {
            // As with the object list, the result of an earlier run is freed before its pointer is
            // reused.
            FreeMailboxObject(action.m_pObject);
            return MAILBOX_getObjectAttributes(session, action.User(), action.Password(),
                                               action.m_nObjectId, action.m_bFlag,
                                               &action.m_pObject, action.Ticket());
        });
}

int32_t CComm_Concord::DeleteObject(CUserRequest& request)
{
    return IssueMailboxCall<CDataActionDeleteObject>(request, [](ConcordSessionHandle* session,
                                                                 CDataActionDeleteObject& action) {
        return MAILBOX_deleteObject(session, action.User(), action.Password(), action.m_nObjectId,
                                    action.m_bFirstFlag, action.m_bSecondFlag, action.Ticket());
    });
}

int32_t CComm_Concord::RenameObject(CUserRequest& request)
{
    const auto* action = ActionOf<CDataActionRenameObject>(request);
    // An empty name is turned down before a session is requested, and the step does not advance. A
    // missing action passes this test on purpose of order: IssueMailboxCall then reports it as
    // kApRequestDataNull.
    if (action != nullptr && action->m_NewName.Empty())
        return LocalFileError;
    return IssueMailboxCall<CDataActionRenameObject>(request, [](ConcordSessionHandle* session,
                                                                 CDataActionRenameObject& rename) {
        return MAILBOX_renameObject(session, rename.User(), rename.Password(), rename.m_nObjectId,
                                    rename.m_NewName.Field(), rename.Ticket());
    });
}

int32_t CComm_Concord::ShareObject(CUserRequest& request)
{
    return IssueMailboxCall<CDataActionShareUnShareObject>(
        request, [](ConcordSessionHandle* session, CDataActionShareUnShareObject& action) {
            // For an empty user list Users() gives null and UserCount() gives 0, so the call still
            // goes out, with no names.
            return MAILBOX_shareObject(session, action.User(), action.Password(),
                                       action.m_nObjectId, action.Users(), action.UserCount(),
                                       action.Ticket());
        });
}

int32_t CComm_Concord::UnShareObject(CUserRequest& request)
{
    // Works on the same action type as ShareObject, which is why both transactions can use one
    // build step.
    return IssueMailboxCall<CDataActionShareUnShareObject>(
        request, [](ConcordSessionHandle* session, CDataActionShareUnShareObject& action) {
            return MAILBOX_unShareObject(session, action.User(), action.Password(),
                                         action.m_nObjectId, action.Users(), action.UserCount(),
                                         action.Ticket());
        });
}

int32_t CComm_Concord::ConcatenateJobs(CUserRequest& request)
{
    return IssueMailboxCall<CDataActionConcatenateJobs>(
        request, [](ConcordSessionHandle* session, CDataActionConcatenateJobs& action) {
            // Unlike a rename, an empty name is accepted here. The two identifier arrays are the
            // caller's own, so they must still exist when this step runs, not just when the action
            // is built.
            return MAILBOX_concatenateJobs(
                session, action.User(), action.Password(), action.m_nFirst, action.m_nSecond,
                action.m_pFirstJobs, action.m_nFirstCount, action.m_pSecondJobs,
                action.m_nSecondCount, action.m_Name.Field(), &action.m_nResult, action.Ticket());
        });
}

int32_t CComm_Concord::GetMailBoxObjectListFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionMailBoxObjectList>(request);
    auto* record = RecordOf<CDataMailBoxObjectList>(request);
    // The step is already marked done at this point, but a missing action or record returns
    // without reaching FinalizeStep.
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    const MailboxObjectList* list = action->m_pObjects;
    // The test uses the kind that was sent. Objects are copied for a request for jobs (2); for
    // other kinds the record's list stays as it was.
    if (action->m_nKind == JobKind && list != nullptr && list->objects != nullptr)
        for (int32_t i = 0; i < list->count; ++i) {
            // The new entry starts with kind 2 and is filled in place. An imported job, which the
            // server reports as 4, therefore stays a plain job in the record.
            record->m_vObjects.emplace_back();
            CopyMailBoxObject(record->m_vObjects.back(), list->objects[i]);
        }
    return FinalizeStep("CComm_Concord::GetMailBoxObjectListFinalize", request, false);
}

int32_t CComm_Concord::GetObjectAttributesFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionObjectAttributes>(request);
    auto* record = RecordOf<CDataObjectAttributes>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    const MailboxObject* object = action->m_pObject;
    // Here the object's own type decides, since the request names an id and no kind. An object of
    // another type leaves the record's attributes unchanged.
    if (object != nullptr && object->objectType == JobKind)
        AppendAttributes(object->attributes[0], record->m_vAttributes);
    return FinalizeStep("CComm_Concord::GetObjectAttributesFinalize", request, false);
}

int32_t CComm_Concord::ConcatenateJobsFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionConcatenateJobs>(request);
    auto* record = RecordOf<CDataConcatenateJobs>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    // Copied whatever the outcome: the action starts with -1, so that value reaches the record if
    // the call did not write a result.
    record->m_nResult = action->m_nResult;
    return FinalizeStep("CComm_Concord::ConcatenateJobsFinalize", request, false);
}

int32_t CComm_Concord::GetMailBoxObjectListTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    // The request moves through these functions in order: build the action, finalize that step,
    // issue the call, copy the results. Each of the last two relies on the action stored by the
    // first, so they cannot be swapped.
    return RunStep(request, MailboxStepCount,
                   {&CComm_Concord::InitializeGetMailBoxObjectListTransaction,
                    &CComm_Concord::PlainFinalize, &CComm_Concord::GetMailBoxObjectList,
                    &CComm_Concord::GetMailBoxObjectListFinalize});
}

int32_t CComm_Concord::GetObjectAttributesTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    // The last step needs its own finalizer because attributes have to be moved from the server's
    // object into the record.
    return RunStep(request, MailboxStepCount,
                   {&CComm_Concord::InitializeGetObjectAttributesTransaction,
                    &CComm_Concord::PlainFinalize, &CComm_Concord::GetObjectAttributes,
                    &CComm_Concord::GetObjectAttributesFinalize});
}

int32_t CComm_Concord::DeleteObjectTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    // A deletion returns no data for the record, so PlainFinalize ends both the build and the
    // call.
    return RunStep(request, MailboxStepCount,
                   {&CComm_Concord::InitializeDeleteObjectTransaction,
                    &CComm_Concord::PlainFinalize, &CComm_Concord::DeleteObject,
                    &CComm_Concord::PlainFinalize});
}

int32_t CComm_Concord::RenameObjectTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    // The name is converted in the first step but tested for being empty in the third, so an empty
    // name can fail at either point with the same code.
    return RunStep(request, MailboxStepCount,
                   {&CComm_Concord::InitializeRenameObjectTransaction,
                    &CComm_Concord::PlainFinalize, &CComm_Concord::RenameObject,
                    &CComm_Concord::PlainFinalize});
}

int32_t CComm_Concord::ShareObjectTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    return RunStep(request, MailboxStepCount,
                   {&CComm_Concord::InitializeShareUnShareObjectTransaction,
                    &CComm_Concord::PlainFinalize, &CComm_Concord::ShareObject,
                    &CComm_Concord::PlainFinalize});
}

int32_t CComm_Concord::UnShareObjectTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    // Differs from ShareObjectTransaction in the third function alone; a change to the build step
    // affects both.
    return RunStep(request, MailboxStepCount,
                   {&CComm_Concord::InitializeShareUnShareObjectTransaction,
                    &CComm_Concord::PlainFinalize, &CComm_Concord::UnShareObject,
                    &CComm_Concord::PlainFinalize});
}

int32_t CComm_Concord::ConcatenateJobsTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    // The caller's identifier arrays are read in the third step, so they have to stay alive across
    // the separate steps of this transaction. The last step hands the join's result number back.
    return RunStep(request, MailboxStepCount,
                   {&CComm_Concord::InitializeConcatenateJobsTransaction,
                    &CComm_Concord::PlainFinalize, &CComm_Concord::ConcatenateJobs,
                    &CComm_Concord::ConcatenateJobsFinalize});
}

} // namespace quarn_ap_internal_framework
