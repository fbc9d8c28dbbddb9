// libFuzzer target: random replies into the unmarshaller, one format shape per leading byte.
// Every shape of item (letters, modifiers, records, arrays, caller buffers) is reached; a
// crash, leak, overflow or hang is a finding.
#include "printsim/quarnm/SelfTestSamples.h"

#include <ccore/ccore.h>
#include <concord/ConcordAttributes.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One record that mixes the kinds of member the decoder must handle: plain numbers, an owned
// string, an array sized by another member, a fixed grid held inline and a link to its own type.
// label, values and next own heap blocks; tag, count and grid live in the record itself.
struct Node
{
    int16_t tag;
    char* label;
    int32_t count;
    int32_t* values;
    double grid[2][3];
    Node* next;
};

extern "C" const char g_Node_fmt[];
extern "C" const ConcordOffset g_Node_offsets[];
// The items run in the reverse of the struct's declaration order: next, grid, values, count,
// label, tag. The offsets table must list its entries in this same order.
const char g_Node_fmt[] = "%0*{%&d%0n@n%n%0s%r";
// After the record size, each format item takes its own run of entries. The link takes three, the
// member offset plus this format and this table again, which is what makes the type recursive. The
// grid takes its offset, then 2 for the number of dimensions, then 2 and 3. The values take their
// offset, one dimension, and the offset of count in place of a fixed length. Changing a member
// means changing struct, format and table together.
const ConcordOffset g_Node_offsets[] = {
    sizeof(Node),
    offsetof(Node, next), reinterpret_cast<ConcordOffset>(g_Node_fmt),
    reinterpret_cast<ConcordOffset>(g_Node_offsets),
    offsetof(Node, grid), 2, 2, 3,
    offsetof(Node, values), 1, offsetof(Node, count),
    offsetof(Node, count),
    offsetof(Node, label),
    offsetof(Node, tag),
};

// Frees what a node owns except its successors, and not the node itself, so it also suits nodes on
// the stack or inside an array.
void FreeNodeFields(Node* node)
{
    std::free(node->label);
    std::free(node->values);
}

// Frees a whole heap chain, nodes included; null is an empty chain. The head must be its own
// malloc block, so callers holding a node by value pass its next instead.
void FreeNodes(Node* node)
{
    while (node != nullptr) {
        // Read before the free, since the link lies in the block about to go.
        Node* next = node->next;
        FreeNodeFields(node);
        std::free(node);
        node = next;
    }
}

// Releases a list, its texts and, by recursion, its nested lists. Each array is tested separately,
// so one that is null while count is positive is passed over.
void FreeAttributes(ConcordAttributes* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->names != nullptr)
            std::free(list->names[i]);
        if (list->values != nullptr)
            std::free(list->values[i]);
        if (list->subAttributes != nullptr)
            FreeAttributes(list->subAttributes[i]);
    }
    std::free(list->names);
    std::free(list->values);
    std::free(list->flags);
    std::free(list->subAttributes);
    std::free(list);
}

// A null array is accepted whatever the count says.
void FreeStrings(char** strings, uint32_t count)
{
    for (uint32_t i = 0; strings != nullptr && i < count; ++i)
        std::free(strings[i]);
    std::free(strings);
}

// Picks one of 17 shapes; remainder 16 goes to the default branch. Results are freed only when the
// call returns 0, so after a failure the decoder must have released its own allocations, or the
// leak check reports them.
void Decode(uint8_t shape, const char* reply)
{
    int32_t result = 0;
    switch (shape % 17) {
    case 0: {
        int16_t r; int8_t i; int64_t l; uint8_t b; float f; double d; void* v;
        trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%r%i%l%b%f%d%v", &result, &r, &i, &l,
                                &b, &f, &d, &v);
        break;
    }
    case 1: {
        // Only this text is heap memory; the second goes into the 16-byte stack buffer through
        // callerBuffer and must not be freed.
        char* allocated = nullptr;
        char buffer[16] = {};
        char* callerBuffer = buffer;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%08s%0s[16]", &result, &allocated,
                                    &callerBuffer) == 0)
            std::free(allocated);
        break;
    }
    case 2: {
        int32_t* allocated = nullptr;
        int32_t inOut = 0;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%08n%0*n", &result, &allocated,
                                    &inOut) == 0)
            std::free(allocated);
        break;
    }
    case 3: {
        // The arguments after the array pointer are its number of dimensions, 1, and the address
        // of its length.
        uint8_t* bytes = nullptr;
        int32_t count = 0;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0n@8i", &result, &bytes, 1, &count) == 0)
            std::free(bytes);
        break;
    }
    case 4: {
        // The decoder gets an array of 8 elements and its capacity, so nothing is allocated for
        // the caller.
        int32_t values[8];
        int32_t* callerArray = values;
        int32_t capacity = 8;
        trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0n@n", &result, &callerArray, 1, &capacity);
        break;
    }
    case 5: {
        char** strings = nullptr;
        int32_t count = 0;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0n@08*s", &result, &strings, 1, &count) == 0)
            FreeStrings(strings, static_cast<uint32_t>(count));
        break;
    }
    case 6: {
        // Fixed dimensions are passed by value: 2, 2, 3 is two dimensions of 2 and 3, and 1, 3 is
        // one dimension of 3. Only the three words are heap blocks.
        int32_t grid[2][3];
        char* words[3] = {};
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%&n%0&0s", &result, grid, 2, 2, 3,
                                    words, 1, 3) == 0)
            for (char* word : words)
                std::free(word);
        break;
    }
    case 7: {
        ConcordAttributes* list = nullptr;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%08*{", &result, &list,
                                    g_ConcordAttributes_fmt, g_ConcordAttributes_offsets) == 0)
            FreeAttributes(list);
        break;
    }
    case 8: {
        Node node{};
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0{", &result, &node, g_Node_fmt,
                                    g_Node_offsets) == 0) {
            // The first node is on the stack, so only its successors go through FreeNodes.
            FreeNodes(node.next);
            FreeNodeFields(&node);
        }
        break;
    }
    case 9: {
        Node* nodes = nullptr;
        int16_t count = 0;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0r@8{", &result, &nodes, 1, &count,
                                    g_Node_fmt, g_Node_offsets) == 0) {
            // The nodes share one block, so each is emptied in place and the block is freed once
            // afterwards.
            for (int16_t i = 0; i < count; ++i) {
                FreeNodes(nodes[i].next);
                FreeNodeFields(&nodes[i]);
            }
            std::free(nodes);
        }
        break;
    }
    case 10: {
        void* allocations = nullptr;
        void* unusedPointer = nullptr;
        int32_t unusedInt = 0;
        char* text = nullptr;
        int32_t* value = nullptr;
        trpc_client_trpc_sscanf_with_alloc_tail(&allocations, 15, 0, nullptr, reply, "%O%08s%8n",
                                                &unusedPointer, &unusedInt, &text, &value);
        // Runs whatever the call returned: text and value belong to the allocation list, and
        // freeing them separately would free them twice.
        trpc_client_trpc_sscanf_free_allocs(allocations);
        break;
    }
    case 11: {
        // The bound comes as an argument, 0 to 15 from the shape byte, and the heap block is
        // exactly that long, so a byte written past the bound is an overflow.
        const int bound = shape / 16;
        // Shape 45 lands here (45 % 17 = 11) with bound 45 / 16 = 2. Bound 0 still requests one
        // byte, because malloc(0) may return null.
        char* callerBuffer = static_cast<char*>(std::malloc(bound > 0 ? bound : 1));
        trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0s[*]", &result, &callerBuffer, bound);
        std::free(callerBuffer);
        break;
    }
    case 12: {
        // A caller's array of record pointers: the first slot designates the caller's record,
        // which the reply fills in place; the others receive records allocated for the caller.
        Node mine{};
        Node* slots[3] = {&mine, nullptr, nullptr};
        Node** slotsPointer = slots;
        int32_t count = 3;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0n%0@0*{", &result, &count,
                                    &slotsPointer, 1, &count, g_Node_fmt, g_Node_offsets) == 0) {
            // mine is stack memory, so only its contents are released; the other two slots are
            // released as whole chains, and may be null.
            FreeNodes(mine.next);
            FreeNodeFields(&mine);
            FreeNodes(slots[1]);
            FreeNodes(slots[2]);
        }
        break;
    }
    case 13: {
        // A record of every kind of member, nested in its own kind.
        QuarnmStruct* record = nullptr;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%08*{", &result, &record,
                                    g_QuarnmStruct_fmt, g_QuarnmStruct_offsets) == 0)
            printsim::quarnm::Release(record);
        break;
    }
    case 14: {
        // Records written through a caller's array of three pointers, the second NULL, which
        // receives a record allocated for the caller.
        QuarnmStruct records[2] = {};
        QuarnmStruct* pointers[3] = {&records[0], nullptr, &records[1]};
        QuarnmStruct** callerArray = pointers;
        int32_t capacity = 3;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0n@0*{", &result, &callerArray, 1,
                                    &capacity, g_QuarnmStruct_fmt, g_QuarnmStruct_offsets) == 0) {
            for (QuarnmStruct& record : records)
                printsim::quarnm::ReleaseContents(record);
            // Only the middle pointer was allocated by the decoder; the outer two refer to the
            // local records.
            printsim::quarnm::Release(pointers[1]);
        }
        break;
    }
    case 15: {
        SizeStruct* records = nullptr;
        // Passed twice: as an item of its own and as the length of the array that follows.
        int64_t count = 0;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0l%0l@8{", &result, &count, &records,
                                    1, &count, g_SizeStruct_fmt, g_SizeStruct_offsets) == 0) {
            for (int64_t i = 0; i < count; ++i)
                printsim::quarnm::ReleaseContents(records[i]);
            std::free(records);
        }
        break;
    }
    default: {
        ConcordAttributes** lists = nullptr;
        uint32_t count = 0;
        if (trpc_client_trpc_sscanf(0, 0, nullptr, reply, "%n%0@08*{", &result, &lists, 1, &count,
                                    g_ConcordAttributes_fmt, g_ConcordAttributes_offsets) == 0) {
            // Unlike the record arrays above, each element is a separately allocated list, freed
            // before the array of pointers.
            for (uint32_t i = 0; i < count; ++i)
                FreeAttributes(lists[i]);
            std::free(lists);
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte selects the shape, so an empty input has nothing to decode.
    if (size == 0)
        return 0;
    // A reply buffer as trpc_call hands it over: payload length, then the payload.
    std::vector<char> reply(4 + size - 1);
    // The shape byte is not payload: a 10-byte input gives length 9 in a 13-byte block. The block
    // ends with the payload, so reading further leaves the allocation.
    const uint32_t length = static_cast<uint32_t>(size - 1);
    std::memcpy(reply.data(), &length, 4);
    if (size > 1)
        std::memcpy(reply.data() + 4, data + 1, size - 1);
    Decode(data[0], reply.data());
    return 0;
}
