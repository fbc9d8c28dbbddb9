#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The upload actions of JPWorkflowControls::UploadMillraceXMLFiles.
enum class WorkflowUpload : int32_t
{
    Nothing = 0,
    DuplicateJob = 1,
    CreateJob = 2,
    SendWorkflowData = 3,
    DeleteJob = 4,
};

// What OK or Print does with the job's workflow: the text for "*QnMRJobAction" (none: the key
// keeps its value) and the upload to carry out.
struct WorkflowAction
{
    std::optional<std::wstring> jobAction;
    WorkflowUpload upload = WorkflowUpload::Nothing;
};

// `stored`: the job's "*QnWorkflowName" before OK ("" when the model has none); `selected`: the
// drop-down's text; `none`: the localised "None". `withoutServer`: the UI types 1 and 3, which
// only record "Off" or "SendPDL". `selectedEdited`: the selected record was opened in the
// editor. Texts compare whole and exactly.
WorkflowAction ChooseWorkflowAction(const std::wstring& stored, const std::wstring& selected,
                                    const std::wstring& none, bool withoutServer,
                                    bool selectedEdited);
