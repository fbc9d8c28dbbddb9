/*
 * Gives callers one signed number for every outcome, so a result can be judged by its range alone.
 * Values of 0 and above are success or an ID, -1999 to -1 come from RPC, and the codes defined
 * here lie at -3001 and below. Because the ranges don't overlap, an RPC result can be returned
 * without translation.
 */
#pragma once

#include <cstdint>

namespace quarn_ap_internal_framework {

// Results of the application processor: 0, a positive ID, an RPC result from -1999 to -1 passed
// through unchanged, or one of these codes. Their texts are the error table's
// (CApplicationProcessor::GetErrorTxt).
constexpr int32_t kApOk = 0;
// A new code must stay below -1999, or it could be taken for an RPC result. It also needs a number
// not used further down, and the list is not in strict numeric order: -3023 comes after -3025.
constexpr int32_t kApSubscriptionNotSupported = -3001;
constexpr int32_t kApSubscriberNotFound = -3002;
constexpr int32_t kApDataSourceNotFound = -3003;
constexpr int32_t kApNullParameter = -3004;
constexpr int32_t kApDataSourceListed = -3005;
constexpr int32_t kApDataSourceConnected = -3006;
constexpr int32_t kApDataSourceConnecting = -3007;
constexpr int32_t kApDataSourceDisconnecting = -3008;
constexpr int32_t kApDataSourceDisconnected = -3009;
constexpr int32_t kApRequestIdNotFound = -3012;
constexpr int32_t kApUnknownRequest = -3013;
constexpr int32_t kApNotImplemented = -3014;
constexpr int32_t kApUnknownProtocol = -3015;
constexpr int32_t kApIndexOutOfBounds = -3016;
constexpr int32_t kApRequestDataNull = -3017;
constexpr int32_t kApRequestCanceled = -3018;
constexpr int32_t kApOutOfMemory = -3019;
constexpr int32_t kApMultipleDataSources = -3021;
constexpr int32_t kApStepOutOfOrder = -3022;
constexpr int32_t kApErrorGettingServerInfo = -3024;
constexpr int32_t kApConcordException = -3025;
constexpr int32_t kApNoDevices = -3023;
constexpr int32_t kApTerminating = -3027;
constexpr int32_t kApDictionaryWordNotFound = -3028;
constexpr int32_t kApDictionaryContextNotFound = -3029;
constexpr int32_t kApUpdateIntervalOutOfRange = -3031;
constexpr int32_t kApSubscriberCallbackNull = -3032;
constexpr int32_t kApNotUnsubscribed = -3033;
constexpr int32_t kApTmpPathNotSet = -3034;
constexpr int32_t kApFileSystemFailed = -3039;
constexpr int32_t kApTmpPathNotComplete = -3040;
constexpr int32_t kApJobIdNotFound = -3044;
constexpr int32_t kApJobAttributeNotFound = -3067;
constexpr int32_t kApCreateThreadFailed = -3068;
constexpr int32_t kApAlreadyInitialized = -3069;
constexpr int32_t kApNotInitialized = -3070;
constexpr int32_t kApSessionWithoutServer = -3072;
constexpr int32_t kApColorErrorFirst = -3201;
constexpr int32_t kApColorErrorUnknown = -3227;
constexpr int32_t kApEncodingNotSupported = -3300;

// RPC results pass through in this range.
constexpr int32_t kApRpcResultLowest = -1999;
// Both bounds belong to the range, and 0 does not: -1 passes through as an RPC result, while 0 is
// kApOk.
constexpr int32_t kApRpcResultHighest = -1;
// RPC results some calls act on.
constexpr int32_t kRpcConnectionFailed = -9;
// This value and its two neighbours lie inside the pass-through range.
constexpr int32_t kRpcFunctionNotAvailable = -100;
constexpr int32_t kRpcTimeout = -102;

} // namespace quarn_ap_internal_framework
