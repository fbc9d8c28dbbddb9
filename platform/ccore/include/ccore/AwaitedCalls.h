#pragma once
/* Calls whose spawning thread waits for them itself (see nb_next_spawn_is_awaited in ccore.h). */

#include <ccore/ccore.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts a call held for the calling thread's wait on a ticket thread after all, and drops an
 * announcement that no spawn has used. A thread that announces a spawn without being sure to
 * wait for it calls this once it knows it will not: a wait on the held call's own ticket
 * (nb_wait, nb_wait_check_progress_and_destroy) runs the call on the waiting thread instead. */
CCORE_API void nb_start_awaited_elsewhere(void);

#ifdef __cplusplus
}
#endif
