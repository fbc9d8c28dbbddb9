#pragma once
// The extension record of a server handle (cshx) and its host block; used by the connect and
// disconnect of the INIT interface.

#include "cbasic.h"

namespace cbasic {

// Detaches and releases the handle's extension record with everything it owns: the marker
// becomes "!!!!", then the mode, the reconnect mutex, the fingerprint table, the application
// name and key and the record go.
void ReleaseServerHandleExtension(ConcordServerHandle* handle);

} // namespace cbasic
