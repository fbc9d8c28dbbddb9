#pragma once
// One remote operation's pair of interface fingerprints, as the generator lists them for the
// servers that answer a library (<library>_fingerprints.h).

namespace concord {

struct OperationFingerprints
{
    const char* name;   // wire name
    const char* first;  // 32 lower-case hexadecimal digits
    const char* second; // what a call sends when the server's table does not list the pair
};

} // namespace concord
