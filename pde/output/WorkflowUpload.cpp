#include "output/WorkflowUpload.h"

#include "CFString.h"
#include "IPrintHost.h"
#include "PPDXControls.h"
#include "PrintSettings.h"
#include "QuarnPPD.h"
#include "SharedLibrary.h"
#include "mr2client.h"
#include "support/ExtensionLog.h"
#include "support/Utf8Text.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr std::size_t ShortValueBytes = 127;
constexpr std::size_t LongValueBytes = 255;
constexpr char SessionLanguage[] = "english";

using OpenSession = decltype(&MROpenSession);
using CreateJob = decltype(&MRCreateNewJobEx);
using CloseSession = decltype(&MRCloseSession);

std::string LibraryPath()
{
    const char* folder = std::getenv("DECK_LIBRARY_DIR");
    const std::string base = folder != nullptr && *folder != '\0' ? folder : DECK_LIBRARY_DIR;
    return base + "/lib/libmr2client.so";
}

std::optional<std::string> Value(const QuarnPPD& ppd, const char* keyword, std::size_t maxBytes)
{
    PPDXControls* controls = ppd.GetControls();
    PPDXControl* control = controls != nullptr ? controls->Find(keyword, nullptr, true) : nullptr;
    if (control == nullptr)
        return std::nullopt;
    return CutUtf8(control->CopyCurrentControlValueString().ToUtf8(), maxBytes);
}

void SetValue(const QuarnPPD& ppd, const char* keyword, const std::string& value)
{
    PPDXControls* controls = ppd.GetControls();
    if (PPDXControl* control = controls != nullptr ? controls->Find(keyword, nullptr, true) : nullptr)
        control->SetCurrentControlWithCFString(CFString::FromUtf8(value));
}

} // namespace

void WorkflowUpload::Upload(int32_t action)
{
    const std::string path = LibraryPath();
    const SharedLibrary library(path, SharedLibrary::Symbols::Global);
    if (!library.IsOpen())
        return;
    CloseSession close = nullptr;
    OpenSession open = nullptr;
    CreateJob create = nullptr;
    if (!library.LookUp("MRCloseSession", close) || !library.LookUp("MROpenSession", open) ||
        !library.LookUp("MRCreateNewJobEx", create)) {
        ExtensionLog("%s lacks a workflow function\n", path.c_str());
        return;
    }
    const std::optional<std::string> user = Value(m_ppd, "*QnUserName", ShortValueBytes);
    if (!user)
        return;
    // Missing controls are sent empty. The password never reaches the log.
    const std::string password = Value(m_ppd, "*QnUserPassword", ShortValueBytes).value_or("");
    const std::string address = Value(m_ppd, "*QnIP", ShortValueBytes).value_or("");
    const std::string workflow = Value(m_ppd, "*QnWorkflowName", LongValueBytes).value_or("");
    const std::string folder = Value(m_ppd, "*QnWorkflowFolder", LongValueBytes).value_or("");
    const std::string workflowFile = "/tmp/" + workflow + ".xml";
    MRSession session = nullptr;
    const int32_t opened = open(address.c_str(), user->c_str(), password.c_str(), SessionLanguage,
                                &session, 0);
    if (opened != 0 || session == nullptr) {
        ExtensionLog("The workflow session for %s did not open (%d)\n", address.c_str(), opened);
        return;
    }
    const PrintSettings* settings = m_host.Settings();
    const std::string jobName =
        CutUtf8(settings != nullptr ? settings->JobName() : std::string(), LongValueBytes);
    if (action == CreateJobAction) {
        char newJobId[MRJobIdBytes] = {};
        const int32_t created =
            create(session, folder.c_str(), jobName.c_str(), workflowFile.c_str(), newJobId);
        if (created == 0) {
            newJobId[MRJobIdBytes - 1] = '\0';
            SetValue(m_ppd, "*QnMillraceJobId", newJobId);
            SetValue(m_ppd, "*QnMRNewJobID", newJobId);
        } else {
            ExtensionLog("The workflow job was not created (%d)\n", created);
        }
    }
    close(session);
}
