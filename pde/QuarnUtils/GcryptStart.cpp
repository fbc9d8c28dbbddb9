/*
 * Runs libgcrypt's start-up sequence under a once flag, so that concurrent first callers wait
 * until it has finished.
 */
#include "GcryptStart.h"

#include <gcrypt.h>

#include <mutex>

void StartGcrypt()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P))
            return;
        // The version call sets up the library's internals and has to precede the control calls.
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
}
