#pragma once

#include <cstdint>

// Status values of Mac OS's file, memory and collection calls, kept because callers
// and stored results compare against them.
namespace MacStatus {
constexpr int16_t NoErr = 0;
constexpr int16_t IoErr = -36;               // the file system failed to read or write
constexpr int16_t FileNotOpenErr = -38;      // a fork operation on a closed fork
constexpr int16_t EndOfFileErr = -39;        // a read ended at the end of the file
constexpr int16_t FileNotFoundErr = -43;
constexpr int16_t DuplicateFileErr = -48;    // a file to create exists already
constexpr int16_t ParamErr = -50;
constexpr int16_t PermissionErr = -54;
constexpr int16_t MemFullErr = -108;
constexpr int16_t ResourceFileNotFoundErr = -193;  // there are no resource forks on this system
constexpr int16_t CollectionItemLockedErr = -5750;
constexpr int16_t CollectionItemNotFoundErr = -5751;
constexpr int16_t CollectionFormatErr = -5752;     // a flattened collection that cannot be read
constexpr int16_t TextUnmappableErr = -8738;       // text that the target encoding cannot hold

// The status of a failed system call's errno.
int16_t FromErrno(int error);
} // namespace MacStatus
