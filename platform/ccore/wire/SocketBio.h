#pragma once

#include <openssl/bio.h>

namespace ccore {

// A BIO over a connected socket that never raises SIGPIPE: a peer that has gone makes a write
// fail with EPIPE (a lost connection) instead of ending the process. OpenSSL writes from inside
// the handshake and SSL_read too, so every TLS stream of the runtime uses it. The BIO does not
// own the socket. Null when memory runs out.
BIO* NewSocketBio(int fd);

} // namespace ccore
