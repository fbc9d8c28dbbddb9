// Requests on the data source's second connection that need no scan session: checking a
// file-transfer destination, reading an address book ten entries at a time, listing the
// server's users.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/directory/CDataActionAddressBook.h"
#include "comm/requests/directory/CDataActionSFTPValidation.h"
#include "comm/requests/directory/CDataActionUserList.h"
#include "comm/requests/directory/CDataDirectoryRequests.h"
#include "processing/TransactionRecords.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace quarn_ap_internal_framework {

namespace {

// Zero-based positions of ReadAddressBookEntries and CloseAddressBook in the list of
// GetAddressBookTransaction; they must change along with that list.
constexpr int32_t ReadEntriesStep = 2;
constexpr int32_t CloseBookStep = 6;

} // namespace

int32_t CComm_Concord::ValidateSFTP(CUserRequest& request)
{
    const auto* record = RecordOf<CDataSFTPValidation>(request);
    if (record == nullptr)
        return kApNullParameter;
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandleEx(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionSFTPValidation>(*record);
    // The reference is taken before the move, which empties `action` but leaves the object at its
    // address. The request owns it from then on, so the destination and the message pointer
    // outlive this function until the finalizing step.
    CDataActionSFTPValidation& validation = *action;
    request.m_pActionData = std::move(action);
    const int32_t result = SFTP_Validate(handle, &validation.m_Destination,
                                         &validation.m_pszMessage, validation.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::ValidateSFTPFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionSFTPValidation>(request);
    auto* record = RecordOf<CDataSFTPValidation>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    // The text is copied whatever the outcome of the check, so a message sent with a failure
    // reaches the caller too. Without one, m_strResult keeps its old content.
    if (action->m_pszMessage != nullptr)
        record->m_strResult = CStdStr<wchar_t>(action->m_pszMessage);
    return FinalizeStep("CComm_Concord::ValidateSFTPFinalize", request, false);
}

int32_t CComm_Concord::SFTPValidateTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    return RunStep(request, 4,
                   {&CComm_Concord::ValidateSFTP, &CComm_Concord::ValidateSFTPFinalize});
}

int32_t CComm_Concord::OpenAddressBook(CUserRequest& request)
{
    const auto* record = RecordOf<CDataAddressBook>(request);
    if (record == nullptr)
        return kApNullParameter;
    auto action = std::make_unique<CDataActionAddressBook>(*record);
    CDataActionAddressBook& book = *action;
    // Stored before the server handle is looked up. If there is no handle, the book's server word
    // is still null and the destructor has nothing to close.
    request.m_pActionData = std::move(action);
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandleEx(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = ADDRESS_OpenBookEx(handle, &book.m_Book, book.m_nBookType,
                                              &book.m_Selection, book.m_nNumber, book.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::ReadAddressBookEntries(CUserRequest& request)
{
    auto* book = ActionOf<CDataActionAddressBook>(request);
    if (book == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    // The call writes a new list address over m_pEntries, so the previous list must have been
    // given back first; the loop ensures this by passing through FreeAddressBook before each
    // further read.
    const int32_t result =
        ADDRESS_ReadBookEntriesEx(&book->m_Book, CDataActionAddressBook::EntriesPerRead,
                                  &book->m_pEntries, &book->m_nReadResult, book->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::ReadAddressBookEntriesFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* book = ActionOf<CDataActionAddressBook>(request);
    auto* record = RecordOf<CDataAddressBook>(request);
    if (book == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(book->m_pTicket, false);
    // Remembers the count apart from the list, because the list is gone by the time
    // FreeAddressBookFinalize decides whether to read again.
    book->m_nLastRead = book->m_pEntries != nullptr ? book->m_pEntries->count : 0;
    if (book->m_nLastRead > 0)
        AppendAddressEntries(*book->m_pEntries, record->m_vEntries);
    // The entries have been copied into the record, but the list itself stays with the action for
    // the next step to free.
    return FinalizeStep("CComm_Concord::ReadAddressBookEntriesFinalize", request, false);
}

int32_t CComm_Concord::FreeAddressBook(CUserRequest& request)
{
    auto* book = ActionOf<CDataActionAddressBook>(request);
    if (book == nullptr)
        return kApRequestDataNull;
    // No list means no server call, so the step completes by itself. m_nLastRead is 0 in this
    // case, which makes the next step go on to closing the book.
    if (book->m_pEntries == nullptr) {
        request.m_bStepDone = true;
        request.m_nStep = NextStep(request.m_nStep);
        return kApOk;
    }
    request.m_nState = kRequestStateCallIssued;
    ConcordAddressList* entries = book->m_pEntries;
    // Cleared before the call takes the list, so the destructor cannot free it a second time if
    // the request ends here.
    book->m_pEntries = nullptr;
    const int32_t result = ADDRESS_FreeBookEntriesEx(&book->m_Book, entries, book->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Reads again while the server reports more and the last read delivered something.
int32_t CComm_Concord::FreeAddressBookFinalize(CUserRequest& request)
{
    auto* book = ActionOf<CDataActionAddressBook>(request);
    if (book == nullptr)
        return kApRequestDataNull;
    const int32_t result = FinalizeStep("CComm_Concord::FreeAddressBookFinalize", request, false);
    // Set after FinalizeStep so that this choice is the one that stands. A read result of 0 means
    // there is more: for 23 entries the reads deliver 10, 10 and 3. If the third still reports 0,
    // a fourth read delivering nothing ends the loop; without the count test such a server would
    // be read forever.
    request.m_nStep =
        book->m_nReadResult == 0 && book->m_nLastRead > 0 ? ReadEntriesStep : CloseBookStep;
    return result;
}

int32_t CComm_Concord::CloseAddressBook(CUserRequest& request)
{
    auto* book = ActionOf<CDataActionAddressBook>(request);
    if (book == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    // The book's handle stays set while the close is under way, because the call works on it; the
    // finalizing step clears it.
    const int32_t result = ADDRESS_CloseBookEx(&book->m_Book, book->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::CloseAddressBookFinalize(CUserRequest& request)
{
    if (auto* book = ActionOf<CDataActionAddressBook>(request)) {
        book->ReleaseTicket();
        // Clearing the server word tells the destructor that the book is closed. It happens
        // whatever the close returned, so a failed close is not tried again.
        book->m_Book = ConcordSessionHandle{};
    }
    return FinalizeStep("CComm_Concord::CloseAddressBookFinalize", request, true);
}

int32_t CComm_Concord::GetAddressBookTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    // Steps 2 to 5 form the loop: read, copy, free, decide. FreeAddressBookFinalize jumps back to
    // 2 or on to 6, so entries pile up in the record over several rounds.
    return RunStep(request, 9,
                   {&CComm_Concord::OpenAddressBook, &CComm_Concord::PlainFinalize,
                    &CComm_Concord::ReadAddressBookEntries,
                    &CComm_Concord::ReadAddressBookEntriesFinalize, &CComm_Concord::FreeAddressBook,
                    &CComm_Concord::FreeAddressBookFinalize, &CComm_Concord::CloseAddressBook,
                    &CComm_Concord::CloseAddressBookFinalize});
}

int32_t CComm_Concord::OpenSessionAUTH(CUserRequest& request)
{
    auto action = std::make_unique<CDataActionUserList>();
    CDataActionUserList& users = *action;
    // The request owns the session and the name buffers, since the later steps find them again
    // through ActionOf.
    request.m_pActionData = std::move(action);
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandleEx(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = AUTH_openSession(handle, &users.m_Session, users.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetUserList(CUserRequest& request)
{
    auto* users = ActionOf<CDataActionUserList>(request);
    if (users == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    // m_nCount goes in as the number of buffers, 128, and is overwritten with the number of names,
    // so the object serves a single read.
    const int32_t result =
        AUTH_getUserList(&users->m_Session, users->m_Names, &users->m_nCount, users->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetUserListFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* users = ActionOf<CDataActionUserList>(request);
    auto* record = RecordOf<CDataUserList>(request);
    if (users == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(users->m_pTicket, false);
    // Keeps the server's count within the buffers: 200 becomes 128 and -1 becomes 0.
    const int32_t count = std::clamp(users->m_nCount, 0, CDataActionUserList::NameCount);
    // The result is checked because after a failed call m_nCount may still hold its initial 128,
    // which would append 128 empty names.
    for (int32_t i = 0; users->m_nActionResult == kApOk && i < count; ++i) {
        const char* name = users->m_Names[i];
        // The length is bounded by the buffer, as a name that fills it completely may have no
        // terminator.
        record->m_vUsers.emplace_back(
            std::string(name, strnlen(name, sizeof users->m_Names[i])).c_str());
    }
    return FinalizeStep("CComm_Concord::GetUserListFinalize", request, false);
}

int32_t CComm_Concord::CloseSessionAUTH(CUserRequest& request)
{
    auto* users = ActionOf<CDataActionUserList>(request);
    if (users == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = AUTH_closeSession(&users->m_Session, users->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::CloseSessionAUTHFinalize(CUserRequest& request)
{
    if (auto* users = ActionOf<CDataActionUserList>(request)) {
        users->ReleaseTicket();
        // Marks the session as closed for the destructor, which would otherwise close it again.
        users->m_Session = ConcordSessionHandle{};
    }
    return FinalizeStep("CComm_Concord::CloseSessionAUTHFinalize", request, true);
}

int32_t CComm_Concord::GetUserListTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    // Runs straight through without a loop: one read fetches the names, and the session opened in
    // the first step is closed in the last two.
    return RunStep(request, 6,
                   {&CComm_Concord::OpenSessionAUTH, &CComm_Concord::PlainFinalize,
                    &CComm_Concord::GetUserList, &CComm_Concord::GetUserListFinalize,
                    &CComm_Concord::CloseSessionAUTH, &CComm_Concord::CloseSessionAUTHFinalize});
}

} // namespace quarn_ap_internal_framework
