#pragma once

#include <cstdint>

// Results of the option model's operations.

constexpr int32_t kModelResultOk = 0;

// 0x80000000: no such control, option, job or file, or the operation failed.
constexpr int32_t kModelResultFailed = INT32_MIN;
// 0x80000100: a constraint of a setting in force forbids the value.
constexpr int32_t kModelResultConstrained = INT32_MIN | 0x100;
// 0x80000010: the value is not available on the chosen printer.
constexpr int32_t kModelResultBlocked = INT32_MIN | 0x10;
// 0x80000020: a file read as a description file does not begin as a PPD or PDD file does (with
// its "*PPD-Adobe:" statement); nothing of it was read.
constexpr int32_t kModelResultNotDescriptionFile = INT32_MIN | 0x20;
