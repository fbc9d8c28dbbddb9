// Font requests: the font lists of every device ("GetFontList"), font operations followed by
// the lists read again ("ManageFonts"), the backup and restore of the server's fonts, and the
// download of font files alone (DownloadFontsTransaction, bound to no request name), each within
// a FONT session of its own.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/fonts/CDataActionConcordFontInfo.h"
#include "data/CDataMgr.h"
#include "comm/requests/fonts/CDataTransFonts.h"
#include "processing/TransactionRecords.h"
#include "gateway/SingletonHolderMod.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t FontOption = 1;
constexpr uint8_t FontFlag2 = 0x1;
constexpr uint8_t FontFlag3 = 0x2;

// Only a null text becomes the question marks; an empty text stays empty.
std::string TextOrMissing(const char* text) { return text != nullptr ? text : "???"; }

stFontInfo FontInfoOf(const ConcordFontInfo& entry)
{
    stFontInfo font;
    font.m_sName = TextOrMissing(entry.name);
    font.m_sText2 = font.m_sName;
    font.m_sText3 = TextOrMissing(entry.text2);
    // The two flags are separate bits: an entry with flags 2 sets only m_bFlag3, and one with 3
    // sets both.
    font.m_bFlag2 = (entry.flags & FontFlag2) != 0;
    font.m_bFlag3 = (entry.flags & FontFlag3) != 0;
    font.m_nValue1 = entry.value1;
    font.m_nValue2 = entry.value2;
    font.m_nNumber1 = entry.number1;
    font.m_nNumber2 = entry.number2;
    return font;
}

// A null list gives an empty result whatever the count. Null entries are skipped, so the result
// can be shorter than the count and its positions need not match the framework's.
std::vector<stFontInfo> FontListOf(ConcordFontInfo** list, int32_t count)
{
    std::vector<stFontInfo> fonts;
    for (int32_t i = 0; list != nullptr && i < count; ++i) {
        if (list[i] != nullptr)
            fonts.push_back(FontInfoOf(*list[i]));
    }
    return fonts;
}

// Starts the call of one font operation; 0 without a call for an action of neither kind.
int32_t StartFontOperation(CDataActionConcordFontInfo& info, const stManageFontInfo& font,
                           bool& called)
{
    // GetFontList passes the same m_nFormat, so once an operation has gone through here the lists
    // that follow are read with FontOption instead of the payload's format.
    info.m_nFormat = FontOption;
    // The text is copied into the action data because ManageFont removes the operation right after
    // the call starts, while the call may still read the name.
    info.m_pszFontName = font.m_nAction == stManageFontInfo::ActionAdd      ? font.m_sFile
                         : font.m_nAction == stManageFontInfo::ActionDelete ? font.m_sFontName
                                                                            : std::string();
    ConcordSessionHandle* session = info.m_pFONTSession.get();
    const char* name = info.m_pszFontName.c_str();
    const bool adds = font.m_nAction == stManageFontInfo::ActionAdd;
    called = adds || font.m_nAction == stManageFontInfo::ActionDelete;
    if (!called)
        return kApOk;
    // A font number of -1 selects the calls that take neither a number nor a font parameter.
    if (font.m_nFontNumber == -1)
        return adds ? FONT_downloadEx(session, name, FontOption, info.Ticket())
                    : FONT_deleteEx(session, name, info.Ticket());
    // Only the low 16 bits survive, read as signed: 40000 becomes -25536. The value also stays in
    // m_nFontParam for later GetFontList calls.
    info.m_nFontParam = static_cast<int16_t>(font.m_nValue2);
    return adds ? FONT_download(session, font.m_nFontNumber, name, FontOption, info.m_nFontParam,
                                info.Ticket())
                : FONT_delete(session, font.m_nFontNumber, name, FontOption, info.m_nFontParam,
                              info.Ticket());
}

// Copies the payload's operations into the action data on the first pass of an operation step.
void TakeFontOperations(CDataActionConcordFontInfo& info, const CDataTransFonts& payload)
{
    // The operation step is entered again for each remaining operation. Copying a second time
    // would bring back those already removed, and the loop would not end.
    if (info.m_bManageFontsTaken)
        return;
    info.m_vManageFonts = payload.m_vManageFonts;
    info.m_bManageFontsTaken = true;
}

// True when the payload names at least one font file to add and asks nothing else.
bool HoldsOnlyDownloads(const CDataTransFonts& payload)
{
    // The emptiness test is needed because all_of is true for an empty range.
    return !payload.m_vManageFonts.empty() &&
           std::all_of(payload.m_vManageFonts.begin(), payload.m_vManageFonts.end(),
                       [](const stManageFontInfo& font) {
                           return font.m_nAction == stManageFontInfo::ActionAdd &&
                                  !font.m_sFile.empty();
                       });
}

using FontFilesCall = ConcordResult (*)(ConcordSessionHandle* session, int32_t option,
                                       const char* path, ConcordNBTicket* ticket);

// Starts the backup or the restore of the payload's path.
int32_t StartFontFilesCall(CUserRequest& request, FontFilesCall call)
{
    auto* info = ActionOf<CDataActionConcordFontInfo>(request);
    const auto* payload = PayloadOf<CDataTransFonts>(request);
    if (info == nullptr || payload == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result =
        call(info->m_pFONTSession.get(), FontOption, payload->m_sPath.c_str(), info->Ticket());
    // The step advances even if the call could not be started; the result is returned separately.
    request.m_nStep = CComm_Concord::NextStep(request.m_nStep);
    return result;
}

} // namespace

// Creates the action data that the later font steps share, and starts opening the session in it.
// Server handle, payload and device count are checked first, so a request failing there gets no
// new action data and starts no call.
int32_t CComm_Concord::OpenSessionFONT(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    const auto* payload = PayloadOf<CDataTransFonts>(request);
    if (payload == nullptr)
        return kApNullParameter;
    int32_t devices = 0;
    const int32_t found = SingletonHolderMod<CDataMgr>::GetInstance()->GetDeviceCount(
        CStdStr<wchar_t>(request.m_strDataSrcName), devices);
    if (found != kApOk)
        return found;
    auto action = std::make_unique<CDataActionConcordFontInfo>();
    CDataActionConcordFontInfo& info = *action;
    // The request owns the action data before the call starts, since session handle and ticket
    // both live in it and must outlast this method.
    request.m_pActionData = std::move(action);
    // With no known device, one list is still read, that of device 0.
    info.m_nDeviceCount = devices > 0 ? devices : 1;
    info.m_nFormat = payload->m_nFontFormat;
    const int32_t result = FONT_openSession(handle, info.m_pFONTSession.get(), info.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::OpenSessionFONTFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::OpenSessionFONTFinalize", request, false);
}

// Starts the list call for one device per pass. GetFontListFinalize leads back here until all
// devices are read, so with three devices the passes use indexes 0, 1 and 2.
int32_t CComm_Concord::GetFontList(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordFontInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t device = info->AddDevice();
    info->m_nCurrentDevice = device;
    // Guards against a pass too many; the step does not advance in that case.
    if (device >= info->m_nDeviceCount)
        return kApIndexOutOfBounds;
    const auto cell = static_cast<std::size_t>(device);
    // The call fills this device's two cells through their addresses, so they are read only in the
    // finalize step.
    const int32_t result =
        FONT_getFontList(info->m_pFONTSession.get(), device, info->m_nFormat, info->m_nFontParam,
                         info->m_vListCells[cell].get(), info->m_vCountCells[cell].get(),
                         info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Ends one device's list call and then either steps back for the next device or, after the last,
// moves all lists into the payload and the data manager. Nothing reaches the payload until every
// device has been read.
int32_t CComm_Concord::GetFontListFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordFontInfo>(request);
    auto* payload = PayloadOf<CDataTransFonts>(request);
    if (info == nullptr || payload == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(info->m_pTicket, false);
    // A failed device ends the reading. Lists from earlier devices stay in their cells and are
    // returned by the action data's destructor.
    if (info->m_nActionResult != kApOk) {
        request.m_nStep = NextStep(request.m_nStep);
        return info->m_nActionResult;
    }
    // AddDevice adds one cell per pass, so the size is the number of devices tried. For three
    // devices, sizes 1 and 2 step back to GetFontList and size 3 goes on.
    if (static_cast<int32_t>(info->m_vListCells.size()) < info->m_nDeviceCount) {
        --request.m_nStep;
        return kApOk;
    }
    request.m_nStep = NextStep(request.m_nStep);
    for (std::size_t device = 0; device < info->m_vListCells.size(); ++device) {
        // The fonts are copied out before the framework's list is released. Lists are appended, so
        // a payload that already holds some keeps them in front.
        payload->m_vDeviceFonts.push_back(
            FontListOf(*info->m_vListCells[device], *info->m_vCountCells[device]));
        info->FreeFontList(device);
    }
    return SingletonHolderMod<CDataMgr>::GetInstance()->UpdateDataFonts(
        CStdStr<wchar_t>(request.m_strDataSrcName), payload);
}

// Starts one operation per pass, taken from the end of the list: operations A, B, C run as C, B,
// A. With an empty list no call is made, and the finalize step simply moves on to reading the font
// lists.
int32_t CComm_Concord::ManageFont(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordFontInfo>(request);
    const auto* payload = PayloadOf<CDataTransFonts>(request);
    if (info == nullptr || payload == nullptr)
        return kApRequestDataNull;
    TakeFontOperations(*info, *payload);
    request.m_nState = kRequestStateCallIssued;
    // Advancing before the call puts ManageFontFinalize next whether or not the call starts.
    request.m_nStep = NextStep(request.m_nStep);
    bool called = false;
    int32_t result = kApOk;
    if (!info->m_vManageFonts.empty()) {
        result = StartFontOperation(*info, info->m_vManageFonts.back(), called);
        // Removed only after the start, because the operation is passed by reference to the
        // element itself. It is removed even when the start failed, so it is not tried again.
        info->m_vManageFonts.pop_back();
    }
    // Without a call the ticket has nothing to report: the step is done.
    request.m_bStepDone = !called;
    return result;
}

// Ends one operation and chooses the next step: back by one while operations remain, onward
// otherwise. Stepping back relies on the starting step standing directly before this one, which
// holds in both transactions that use it.
int32_t CComm_Concord::ManageFontFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordFontInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(info->m_pTicket, false);
    // Cleared only after the ticket is released, since the name had to stay alive for the call.
    info->m_pszFontName.clear();
    const int32_t result = info->m_nActionResult;
    // A failure leaves the loop at once, and the operations still in the list are not performed.
    if (result == kApOk && !info->m_vManageFonts.empty())
        --request.m_nStep;
    else
        request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Rejects an empty list, a deletion or an addition without a file name before a session is opened,
// which lets DownloadFont use each operation's file without checking its kind.
int32_t CComm_Concord::OpenSessionFONTForDownloads(CUserRequest& request)
{
    const auto* payload = PayloadOf<CDataTransFonts>(request);
    if (payload == nullptr || !HoldsOnlyDownloads(*payload))
        return kApNullParameter;
    return OpenSessionFONT(request);
}

// Like ManageFont for additions alone, but it uses only the file name: an operation's font number
// and parameter have no effect here.
int32_t CComm_Concord::DownloadFont(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordFontInfo>(request);
    const auto* payload = PayloadOf<CDataTransFonts>(request);
    if (info == nullptr || payload == nullptr)
        return kApRequestDataNull;
    TakeFontOperations(*info, *payload);
    // The opening check and the finalize step's loop condition keep the list filled on the normal
    // path, so an empty one means the step was entered out of turn.
    if (info->m_vManageFonts.empty())
        return kApIndexOutOfBounds;
    request.m_nState = kRequestStateCallIssued;
    info->m_nFormat = FontOption;
    // The name is copied before the operation is removed, because the call needs a text that
    // outlives the list entry.
    info->m_pszFontName = info->m_vManageFonts.back().m_sFile;
    info->m_vManageFonts.pop_back();
    const int32_t result = FONT_downloadEx(info->m_pFONTSession.get(), info->m_pszFontName.c_str(),
                                           FontOption, info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Going back one step from here reaches DownloadFont, so the shared finalize works unchanged for
// downloads.
int32_t CComm_Concord::DownloadFontFinalize(CUserRequest& request)
{
    return ManageFontFinalize(request);
}

int32_t CComm_Concord::BackupFonts(CUserRequest& request)
{
    return StartFontFilesCall(request, FONT_backup);
}

int32_t CComm_Concord::RestoreFonts(CUserRequest& request)
{
    return StartFontFilesCall(request, FONT_restore);
}

// Advances before looking at the outcome, so a failed backup or restore also leaves the step past
// this one, while its result is still returned.
int32_t CComm_Concord::BackupFontsFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordFontInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nStep = NextStep(request.m_nStep);
    ReleaseConcordTicket(info->m_pTicket, false);
    return info->m_nActionResult;
}

int32_t CComm_Concord::RestoreFontsFinalize(CUserRequest& request)
{
    return BackupFontsFinalize(request);
}

// The session handle lives in the action data, which therefore has to survive until the close call
// has ended.
int32_t CComm_Concord::CloseSessionFONT(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordFontInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = FONT_closeSession(info->m_pFONTSession.get(), info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::CloseSessionFONTFinalize(CUserRequest& request)
{
    // The last argument is true in this final step and false after opening, where the following
    // steps still need the action data.
    return FinalizeStep("CComm_Concord::CloseSessionFONTFinalize", request, true);
}

// Each call is directly followed by its finalize step. Keep them adjacent: GetFontListFinalize
// steps back by exactly one to read the next device. The step count must match the list.
int32_t CComm_Concord::GetFontListTransaction(CUserRequest& request)
{
    return RunStep(request, 6,
                   {&CComm_Concord::OpenSessionFONT, &CComm_Concord::OpenSessionFONTFinalize,
                    &CComm_Concord::GetFontList, &CComm_Concord::GetFontListFinalize,
                    &CComm_Concord::CloseSessionFONT, &CComm_Concord::CloseSessionFONTFinalize});
}

// The lists are read after the operations, so payload and data manager receive the fonts as they
// stand once the changes are made. Two loops run inside this sequence, one over operations and one
// over devices.
int32_t CComm_Concord::ManageFontsTransaction(CUserRequest& request)
{
    return RunStep(request, 8,
                   {&CComm_Concord::OpenSessionFONT, &CComm_Concord::OpenSessionFONTFinalize,
                    &CComm_Concord::ManageFont, &CComm_Concord::ManageFontFinalize,
                    &CComm_Concord::GetFontList, &CComm_Concord::GetFontListFinalize,
                    &CComm_Concord::CloseSessionFONT, &CComm_Concord::CloseSessionFONTFinalize});
}

// A backup leaves out the list steps that the restore has, so the payload's font lists and the
// data manager are not updated here.
int32_t CComm_Concord::BackupFontsTransaction(CUserRequest& request)
{
    return RunStep(request, 6,
                   {&CComm_Concord::OpenSessionFONT, &CComm_Concord::OpenSessionFONTFinalize,
                    &CComm_Concord::BackupFonts, &CComm_Concord::BackupFontsFinalize,
                    &CComm_Concord::CloseSessionFONT, &CComm_Concord::CloseSessionFONTFinalize});
}

// Has two steps more than the backup, because the fonts are listed again after the restore to
// refresh the data manager.
int32_t CComm_Concord::RestoreFontsTransaction(CUserRequest& request)
{
    return RunStep(request, 8,
                   {&CComm_Concord::OpenSessionFONT, &CComm_Concord::OpenSessionFONTFinalize,
                    &CComm_Concord::RestoreFonts, &CComm_Concord::RestoreFontsFinalize,
                    &CComm_Concord::GetFontList, &CComm_Concord::GetFontListFinalize,
                    &CComm_Concord::CloseSessionFONT, &CComm_Concord::CloseSessionFONTFinalize});
}

// Opens through the checking variant and reads no lists afterwards, so downloads made this way do
// not update the data manager's fonts.
int32_t CComm_Concord::DownloadFontsTransaction(CUserRequest& request)
{
    return RunStep(request, 6,
                   {&CComm_Concord::OpenSessionFONTForDownloads,
                    &CComm_Concord::OpenSessionFONTFinalize, &CComm_Concord::DownloadFont,
                    &CComm_Concord::DownloadFontFinalize, &CComm_Concord::CloseSessionFONT,
                    &CComm_Concord::CloseSessionFONTFinalize});
}

} // namespace quarn_ap_internal_framework
