#pragma once

#include <stdint.h>

/* The maker's workflow client library, as the job-properties module and the print-dialog
 * extension call it: a session on the workflow server, the server's list of workflows, the
 * exchange files of a workflow's data, and the jobs the server keeps per workflow. Texts are
 * NUL-terminated multibyte texts. Every function returns MROk on success and a code of its own
 * otherwise. */

#ifdef __cplusplus
extern "C" {
#endif

typedef void* MRSession;

enum
{
    MROk = 0,
    /* Bytes of the job id buffers MRCreateNewJobEx and MRDuplicateJob fill (with the terminator).
     */
    MRJobIdBytes = 256
};

/* One workflow of the server's list, valid during the callback only. The reserved fields keep
 * the library's layout; they are never read. */
typedef struct _t_HotFolderNPRecord
{
    const char* folder;   /* the hot folder a job of this workflow goes to */
    const char* workflow; /* the workflow text; it names the workflow's exchange files */
    const void* reserved1;
    const void* reserved2;
    const char* name; /* the display name */
    const void* reserved3;
    const void* reserved4;
    const void* reserved5;
    uint32_t number; /* the record's number; 0 for a record that cannot be edited */
} HotFolderNPRecord;

/* Called once per workflow, with the indexes 0, 1, 2, ... in the order of the list. */
typedef int32_t (*MREnumCallback)(const HotFolderNPRecord* record, void* context,
                                  unsigned long index, unsigned long reserved);

/* The session handle is set to 0 first and is not 0 after a successful login. */
int32_t MROpenSession(const char* address, const char* userName, const char* password,
                      const char* language, MRSession* session, int32_t flags);
int32_t MRCloseSession(MRSession session);
int32_t MREnumNetworkPrinters(MRSession session, MREnumCallback callback, void* context);
/* Write a workflow's data, or the data of a job's workflow, into the file at the path. */
int32_t MRGetModulesForWorkflow_DIME(MRSession session, const char* workflow, const char* path,
                                     int32_t flags);
int32_t MRGetWorkflowDataForJob_DIME(MRSession session, const char* jobId, const char* path,
                                     int32_t flags);
/* The new job's id replaces the text of `jobId` (MRJobIdBytes bytes). */
int32_t MRCreateNewJobEx(MRSession session, const char* workflowFolder, const char* jobName,
                         const char* workflowFile, char* jobId);
/* The copy's id is written into `newJobId` (MRJobIdBytes bytes). */
int32_t MRDuplicateJob(MRSession session, const char* jobId, const char* workflowFolder,
                       const char* workflowFile, char* newJobId, int32_t flags);
int32_t MRSetWorkflowDataForJob_DIME(MRSession session, const char* jobId,
                                     const char* workflowFile);
int32_t MRDeleteJob(MRSession session, const char* jobId);

#ifdef __cplusplus
}
#endif
