// The blocking halves of the discovery: one connection to the discovery agent asks for the
// servers within the range; they go to the caller's callback one at a time, or into a new array
// of range records.
#include "c10.h"

#include "ResultCodes.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t AgentTimeoutSeconds = 10;
constexpr char DefaultAgentHost[] = "127.0.0.1";

// Read at every use, so a test can point a discovery at the agent it started.
const char* AgentHost()
{
    // A variable that is set but empty falls back to the default, as an unset one does.
    const char* configured = std::getenv("CONCORD_DISCOVERY_HOST");
    return configured != nullptr && *configured != '\0' ? configured : DefaultAgentHost;
}

bool IsRangeEnd(const char* address)
{
    in_addr parsed{};
    return address == nullptr || inet_pton(AF_INET, address, &parsed) == 1;
}

// Releases from the inside out, since the inner pointers are read from the outer blocks: each
// answer's contents, then the array, then the list. Both string lists of an answer hold entryCount
// entries.
void FreeAnswers(ConcordCalderAnswers* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; list->answers != nullptr && i < list->count; ++i) {
        ConcordCalderAnswer& answer = list->answers[i];
        for (char* text : {answer.address, answer.firstText, answer.secondText})
            concord_core_free(text);
        trpc_blocking_freeStringList(answer.secondTexts, answer.entryCount);
        trpc_blocking_freeStringList(answer.firstTexts, answer.entryCount);
        trpc_blocking_freeConcordAttributes(answer.attributes);
    }
    concord_core_free(list->answers);
    concord_core_free(list);
}

// Frees the answers on every way out of the calling function. The list starts as null, so an owner
// that was never filled has nothing to free.
struct AnswersOwner
{
    ConcordCalderAnswers* list = nullptr;
    ~AnswersOwner() { FreeAnswers(list); }
};

// Asks the discovery agent on a connection of its own: 0 with the answers, or the connect's or
// the call's code.
ConcordResult AskAgent(int32_t methods, const char* firstAddress, const char* lastAddress,
                       AnswersOwner& answers)
{
    if (!IsRangeEnd(firstAddress) || !IsRangeEnd(lastAddress))
        return cbasic::ResultBadParam;
    ConcordServerHandle* agent = nullptr;
    // One try without automatic reconnection: a missing agent is reported to the caller as the
    // connect's code.
    const ConcordResult connected =
        INIT_connect(AgentHost(), nullptr, nullptr, nullptr, nullptr, "trpc", -1, -1,
                     AgentTimeoutSeconds, 1, false, &agent, nullptr);
    if (connected != 0)
        return connected;
    const ConcordResult result =
        DISCOV_listCalders(agent, methods, firstAddress, lastAddress, &answers.list, nullptr);
    // The connection is closed whether or not the call succeeded. The disconnect's own code is
    // dropped, so the caller sees the call's result.
    INIT_disconnect(agent, nullptr);
    return result;
}

// Uses the library's allocator because the records' texts are released with concord_core_free.
// Null comes back for a null text as well as for a failed allocation, so the caller has to compare
// source and copy to tell them apart.
char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(concord_core_malloc(static_cast<int64_t>(size)));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}

// Accepts a partly filled array: null entries are skipped, and the array itself is freed after its
// records.
void FreeRecords(ConcordDiscoveredCalder** records, int32_t count)
{
    for (int32_t i = 0; records != nullptr && i < count; ++i) {
        if (records[i] == nullptr)
            continue;
        for (char* text : {records[i]->firstText, records[i]->secondText, records[i]->thirdText})
            concord_core_free(text);
        concord_core_free(records[i]);
    }
    concord_core_free(records);
}

// The range record of an answer: its identification, display name and address.
ConcordDiscoveredCalder* NewRecord(const ConcordCalderAnswer& answer)
{
    auto* record = static_cast<ConcordDiscoveredCalder*>(
        concord_core_calloc(1, static_cast<int64_t>(sizeof(ConcordDiscoveredCalder))));
    if (record == nullptr)
        return nullptr;
    record->firstText = CopyText(answer.firstText);
    record->secondText = CopyText(answer.secondText);
    record->thirdText = CopyText(answer.address);
    // A text the answer lacks stays null and is no failure. Only a text that is present in the
    // answer but null in the record counts as a failed copy.
    const bool complete = (answer.firstText == nullptr || record->firstText != nullptr) &&
                          (answer.secondText == nullptr || record->secondText != nullptr) &&
                          (answer.address == nullptr || record->thirdText != nullptr);
    if (!complete) {
        FreeRecords(&record, 1);
        return nullptr;
    }
    return record;
}

} // namespace

// A callback that returns is handed the next server; the ticket completes after the last one.
CONCORD_EXPORT ConcordResult trpc_blocking_DISCOV_getCalderList(
    int32_t methods, int32_t, const char* firstAddress, const char* lastAddress, int32_t,
    ConcordDiscoveryCallback callback, void* userData, int32_t, int32_t, ConcordNBTicket*)
{
    AnswersOwner answers;
    const ConcordResult result = AskAgent(methods, firstAddress, lastAddress, answers);
    // The agent is asked even when the callback is null; the call then returns the agent's result
    // and hands out nothing.
    if (result != 0 || answers.list == nullptr || callback == nullptr)
        return result;
    for (int32_t i = 0; answers.list->answers != nullptr && i < answers.list->count; ++i) {
        const ConcordCalderAnswer& answer = answers.list->answers[i];
        // The record borrows the answer's pointers, which are freed when this function returns, so
        // a callback must copy whatever it wants to keep.
        ConcordDiscoveredCalderEx server{answer.firstText,  answer.secondText, answer.secondTexts,
                                         answer.firstTexts, answer.entryCount, answer.attributes};
        callback(&server, userData);
    }
    return 0;
}

// Gives the caller an array it owns, to be released with trpc_blocking_DISCOV_freeCalderList. The
// outputs are cleared before the agent is asked, so a later failure leaves null and 0.
CONCORD_EXPORT ConcordResult trpc_blocking_DISCOV_getCalderListEx(
    int32_t methods, ConcordDiscoveredCalder*** records, int32_t* count, const char* firstAddress,
    const char* lastAddress, ConcordNBTicket*)
{
    if (records == nullptr || count == nullptr)
        return cbasic::ResultBadParam;
    *records = nullptr;
    *count = 0;
    AnswersOwner answers;
    const ConcordResult result = AskAgent(methods, firstAddress, lastAddress, answers);
    // A search that finds no server also ends here, with result 0, a null array and a count of 0.
    if (result != 0 || answers.list == nullptr || answers.list->count <= 0 ||
        answers.list->answers == nullptr)
        return result;
    const int32_t found = answers.list->count;
    // Zeroed slots let FreeRecords run over the full length after a failure: with 3 answers and no
    // record for index 1, it frees record 0 and skips slots 1 and 2.
    auto* array = static_cast<ConcordDiscoveredCalder**>(
        concord_core_calloc(found, static_cast<int64_t>(sizeof(ConcordDiscoveredCalder*))));
    if (array == nullptr)
        return cbasic::ResultGeneralFailure;
    // The array stays local until each record is built, so the caller is not handed a partial
    // list.
    for (int32_t i = 0; i < found; ++i) {
        array[i] = NewRecord(answers.list->answers[i]);
        if (array[i] == nullptr) {
            FreeRecords(array, found);
            return cbasic::ResultGeneralFailure;
        }
    }
    *records = array;
    *count = found;
    return 0;
}

// The count must be the one the list call returned: a smaller one leaves records unreleased, a
// larger one reads past the array.
CONCORD_EXPORT ConcordResult trpc_blocking_DISCOV_freeCalderList(ConcordDiscoveredCalder*** records,
                                                                 int32_t count, int32_t,
                                                                 ConcordNBTicket*)
{
    if (records == nullptr)
        return 0;
    FreeRecords(*records, count);
    *records = nullptr;
    return 0;
}
