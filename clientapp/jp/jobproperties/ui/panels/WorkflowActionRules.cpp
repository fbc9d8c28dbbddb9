/*
 * Maps the stored and the selected workflow name to a job action and an upload through a chain of
 * early returns, where each test relies on the earlier ones having failed.
 */
#include "WorkflowActionRules.h"

#include "QnUnknownSetting.h"

namespace {

const wchar_t* const SendPDL = L"SendPDL";

} // namespace

WorkflowAction ChooseWorkflowAction(const std::wstring& stored, const std::wstring& selected,
                                    const std::wstring& none, bool withoutServer,
                                    bool selectedEdited)
{
    if (withoutServer)
        return {selected == none ? L"Off" : SendPDL, WorkflowUpload::Nothing};
    if (stored == none && selected != none)
        return {SendPDL, WorkflowUpload::CreateJob};
    if (stored != none && selected == none)
        return {L"Delete", WorkflowUpload::DeleteJob};
    // Stands before the equality test, so an unknown stored text creates a job even when the
    // selected text equals it.
    if (IsUnknownSetting(stored) || stored.empty())
        return {SendPDL, WorkflowUpload::CreateJob};
    if (stored == selected)
        return {std::nullopt,
                selectedEdited ? WorkflowUpload::SendWorkflowData : WorkflowUpload::Nothing};
    return {L"Change", WorkflowUpload::DuplicateJob};
}
