#pragma once

#include <stdint.h>

/* The maker's workflow client library, as the print-dialog extension calls it: a session on the
 * workflow server, and a new job created in a workflow folder from a workflow file. Every
 * function returns 0 on success and a code of its own otherwise. */

#ifdef __cplusplus
extern "C" {
#endif

typedef void* MRSession;

/* Bytes of the new job id buffer MRCreateNewJobEx fills (with its terminator). */
enum
{
    MRJobIdBytes = 256
};

int32_t MROpenSession(const char* address, const char* userName, const char* password,
                      const char* language, MRSession* session, int32_t flags);
int32_t MRCreateNewJobEx(MRSession session, const char* workflowFolder, const char* jobName,
                         const char* workflowFile, char* newJobId);
int32_t MRCloseSession(MRSession session);

#ifdef __cplusplus
}
#endif
