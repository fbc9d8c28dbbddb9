#pragma once

#include <cstdint>

class IPrintHost;
class QuarnPPD;

// The workflow upload of a sync: a job on the workflow server, made through the workflow client
// library of the maker's library folder, which is loaded for each upload. Holds references for
// one upload; main thread only.
class WorkflowUpload
{
public:
    // The upload action that creates a workflow job; the only one carried out.
    static constexpr int32_t CreateJobAction = 2;

    WorkflowUpload(QuarnPPD& ppd, IPrintHost& host) : m_ppd(ppd), m_host(host) {}

    // Creates a workflow job (action CreateJobAction) and sets "*QnMillraceJobId" and
    // "*QnMRNewJobID" to its id. Other actions only open and close a session. Nothing without
    // the library, without "*QnUserName" or when the session does not open.
    void Upload(int32_t action);

private:
    QuarnPPD& m_ppd;
    IPrintHost& m_host;
};
