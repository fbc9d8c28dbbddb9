#pragma once
// The paths of cglobobj's file transfers: a directory and a file name joined in a buffer of the
// transfer's own.

#include <cstddef>

namespace cglobobj {

// 511 characters and the terminating NUL.
constexpr std::size_t PathBufferBytes = 512;

// The directory, one "/" and the name, in `buffer`; nothing is normalised ("/tmp/" and "a.zip"
// give "/tmp//a.zip", "" and "a.zip" give "/a.zip"). Null, with the buffer left as it was, when
// either is null or the path would not fit.
const char* getFullPath(const char* directory, const char* name, char (&buffer)[PathBufferBytes]);

} // namespace cglobobj
