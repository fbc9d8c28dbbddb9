// cextra against the simulated print server, connected through c10: the display's dimensions
// and lines within the caller's array, trees of attribute lists fetched and released (at the
// decoder's depth bound too), releases refused on unusable handles, the SNMP operations that
// answer -100, and the version answers.
#include "AttributeListText.h"
#include "C10Connection.h"
#include "cextra.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes zeroed memory from the runtime's own allocator, because the release functions under test
// hand every block back to it. A count of 0 or below still gets room for one element, so an
// "empty" array is a real, non-null block that a release has to find.
template <typename T> T* RuntimeBlock(int32_t count)
{
    const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(count > 0 ? count : 1);
    auto* block = static_cast<T*>(concord_core_malloc(static_cast<int64_t>(bytes)));
    std::memset(static_cast<void*>(block), 0, bytes);
    return block;
}

// The count passed on includes the terminator. A node's name has to be such a copy: a string
// literal could not be released with the tree.
char* RuntimeText(const char* text)
{
    char* copy = RuntimeBlock<char>(static_cast<int32_t>(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// A tree as text: the name ("-" for none), the attribute list, the children in brackets.
std::string TreeText(const ConcordTreeNode* node)
{
    // A null entry in a child array reads "null", which keeps it apart from a node that is present
    // but nameless ("-").
    if (node == nullptr)
        return "null";
    std::string text = node->name != nullptr ? node->name : "-";
    if (node->attributes != nullptr)
        text += AttributeListText(node->attributes);
    // The brackets follow the array pointer, not the count, so a node with an array but no
    // children reads "-[]" and one without an array "-".
    if (node->children != nullptr) {
        text += "[";
        for (int32_t i = 0; i < node->childCount; ++i)
            text += (i > 0 ? ", " : "") + TreeText(node->children[i]);
        text += "]";
    }
    return text;
}

// The reply of TREE_getTree carrying a chain of `depth` nodes, each the only child of the one
// before, without names or attributes.
std::string ChainReply(int32_t depth)
{
    std::string bytes;
    // Appends the value lowest byte first: 1 becomes 01 00 00 00.
    auto u32 = [&bytes](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    };
    u32(0);        // the result
    bytes += '\1'; // the root is present
    // A node's children travel between its child count and its own attributes and name. In a chain
    // all the heads therefore come first, from the root inwards, and only the last node has no
    // child array.
    for (int32_t level = depth; level > 0; --level) {
        u32(level > 1 ? 1 : 0); // childCount
        if (level > 1) {
            u32(1);        // the child array's length
            bytes += '\1'; // its entry is present; the child follows
        } else {
            u32(0xFFFFFFFF); // no child array
        }
    }
    // The tails close the nodes from the innermost outwards; being all alike, they need no order
    // here. A depth of 2 gives 5 bytes up to the root's mark, heads of 9 and 8 bytes and two tails
    // of 5, 32 bytes in all.
    for (int32_t level = 0; level < depth; ++level) {
        bytes += '\0';   // no attributes
        u32(0xFFFFFFFF); // no name
    }
    return bytes;
}

// Counts nodes along the first children. The count is looked at before the array, since the last
// node has none; a null tree has depth 0, which is what a refused reply is expected to leave.
int32_t ChainDepth(const ConcordTreeNode* node)
{
    int32_t depth = 0;
    for (; node != nullptr; node = node->childCount > 0 ? node->children[0] : nullptr)
        ++depth;
    return depth;
}

class Extra : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works with a handle that
    // never connected.
    void SetUp() override { ASSERT_EQ(connection.result, 0); }

    // The server's running total for an operation; tests compare it to tell a call that was sent
    // from one refused on the client's side.
    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // Must stay declared before the connection, which needs its port to be built and, being
    // destroyed first, is gone before the server is.
    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection{sim.Port()};
    ConcordServerHandle* const& handle = connection.handle;
};

TEST_F(Extra, VersionsOfTheClientAndOfTheServer)
{
    struct Case
    {
        const char* what;
        void (*client)(int32_t*, int32_t*, ConcordNBTicket*);
        void (*query)(ConcordServerHandle*, int32_t*, int32_t*, ConcordNBTicket*);
        int32_t major;
        int32_t minor;
    };
    const Case cases[] = {
        {"LCD", LCD_client_api_version, LCD_query_api_version, 1, 0},
        {"TREE", TREE_client_api_version, TREE_query_api_version, 1, 1},
        {"SNMP", SNMP_client_api_version, nullptr, 1, 1},
    };
    // The handle names its own address as a valid one does, so the transport is what makes it
    // unusable.
    ConcordServerHandle unconnected{};
    unconnected.self = &unconnected;
    unconnected.transport = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t major = -1;
        int32_t minor = -1;
        c.client(&major, &minor, nullptr);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        if (c.query == nullptr)
            continue;
        // Reset so that the client's answers, which have the same values, cannot pass for the
        // server's.
        major = minor = -1;
        c.query(handle, &major, &minor, nullptr);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        // The cast gives both entries one type, without which the list would not compile.
        for (ConcordServerHandle* target :
             {&unconnected, static_cast<ConcordServerHandle*>(nullptr)}) {
            major = minor = -1;
            c.query(target, &major, &minor, nullptr);
            EXPECT_EQ(major, -1);
            EXPECT_EQ(minor, -1);
        }
    }
    // One call each: the queries on the unconnected and null handles never reached the server.
    EXPECT_EQ(Calls("LCD_query_api_version"), 1);
    EXPECT_EQ(Calls("TREE_query_api_version"), 1);
}

TEST_F(Extra, TheDisplaysLinesFillTheCallersArrayWithinItsRoom)
{
    int32_t first = -1;
    int32_t second = -1;
    ASSERT_EQ(LCD_getDimensions(handle, &first, &second, nullptr), 0);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 20);

    struct Case
    {
        int32_t room;
        ConcordResult expected;
        bool sent;
        std::vector<std::string> lines; // then the slots left as they were
    };
    // The display has four lines, the third of them null. Room for 5 leaves the last slot alone,
    // room for 2 cuts the lines off, room for 0 still makes the call, and a negative room is
    // refused before anything is sent.
    const Case cases[] = {
        {5, 0, true, {"Ready", "Tray 2: A4 plain", "<null>", "Toner K 20%", "<kept>"}},
        {2, 0, true, {"Ready", "Tray 2: A4 plain", "<kept>", "<kept>", "<kept>"}},
        {0, 0, true, {"<kept>", "<kept>", "<kept>", "<kept>", "<kept>"}},
        {-1, -1, false, {"<kept>", "<kept>", "<kept>", "<kept>", "<kept>"}},
    };
    // Slots are recognised by this address, not by the text, so a slot set to null differs from
    // one never written.
    char kept[] = "kept";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        char* lines[5] = {kept, kept, kept, kept, kept};
        int32_t count = c.room;
        const int32_t before = Calls("LCD_getData");
        EXPECT_EQ(LCD_getData(handle, lines, &count, nullptr), c.expected);
        EXPECT_EQ(Calls("LCD_getData") - before, c.sent ? 1 : 0);
        std::vector<std::string> seen;
        for (char* line : lines) {
            seen.push_back(line == kept ? "<kept>" : line == nullptr ? "<null>" : line);
            // Lines that were written belong to the caller and are released here; the marker is a
            // local array and must not be.
            if (line != kept)
                concord_free(line);
        }
        EXPECT_EQ(seen, c.lines);
        // The count comes back as the lines written: room 5 gives 4, room 2 gives 2. A refused
        // call leaves it at -1.
        EXPECT_EQ(count, c.expected == 0 ? std::min(c.room, 4) : c.room);
    }
    EXPECT_EQ(LCD_getData(handle, nullptr, nullptr, nullptr), -1) << "no count";
}

TEST_F(Extra, AReplyOfMoreLinesThanTheRoomIsRefusedWithNothingWritten)
{
    // Replaces the simulated display with one that ignores the room asked for and reports success,
    // so the -10 below comes from the client's own check of the reply.
    sim.Server().Handle("LCD_getData", [](loopback::ServerCall& call) {
        const char* lines[] = {"one", "two", "three"};
        const int32_t count = 3;
        call.Reply("%n%0n%0n@0s", 0, &count, lines, 1, count);
        return 0;
    });
    char kept[] = "kept";
    // One slot more than the count of 2 admits, so that a third line written anyway would show up
    // inside the array.
    char* lines[3] = {kept, kept, kept};
    int32_t count = 2;
    EXPECT_EQ(LCD_getData(handle, lines, &count, nullptr), -10);
    EXPECT_EQ(count, 2);
    for (char* line : lines)
        EXPECT_EQ(line, kept);
}

TEST_F(Extra, TreesArriveWholeAndAreReleased)
{
    struct Case
    {
        const char* text;
        uint8_t flag;
        bool withTicket;
        ConcordResult expected;
        const char* tree;
    };
    // The flag decides whether the same tree comes with its attributes. A null tree is a success
    // of its own, while a failure leaves the caller's pointer as it was.
    const Case cases[] = {
        {"device", 1, false, 0,
         "device{model=Deck 9000/0, location=-/0{building=B/0, floor=2/0}}"
         "[tray1{media=A4/0}, null, -]"},
        {"device", 0, true, 0, "device[tray1, null, -]"},
        {"none", 1, false, 0, "null"},
        {"nothing", 1, false, -15, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.flag ? " with attributes" : ""));
        ConcordNBTicket ticket{};
        // A local node marks the pointer as unwritten, which null could not do since "none" yields
        // a null tree.
        ConcordTreeNode untouched{};
        ConcordTreeNode* tree = &untouched;
        ConcordResult result =
            TREE_getTree(handle, c.text, &tree, c.flag, c.withTicket ? &ticket : nullptr);
        // With a ticket the outcome is known only after the wait, which overwrites the result of
        // starting the call; the tree is not looked at before that.
        if (c.withTicket) {
            ASSERT_EQ(nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result), 0);
        }
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(tree == &untouched ? "untouched" : TreeText(tree), c.tree);
        // The marker lives on the stack and must not reach the release; a null tree may.
        if (tree != &untouched) {
            EXPECT_EQ(TREE_freeTree(handle, tree, nullptr), 0);
        }
    }
}

TEST_F(Extra, TreesAtTheDecodersDepthBoundAreReadAndReleasedDeeperOnesRefused)
{
    int32_t depth = 0;
    // The handler holds the depth by reference, so setting it before each call is enough to change
    // the next reply.
    sim.Server().Handle("TREE_getTree", [&depth](loopback::ServerCall& call) {
        const std::string reply = ChainReply(depth);
        call.ReplyRaw(reply.data(), reply.size());
        return 0;
    });
    // 32 nodes are the most the decoder takes; with 33 the call gives -10 and the tree stays null,
    // which the release below accepts.
    for (const auto& [chain, expected] : {std::pair{32, 0}, std::pair{33, -10}}) {
        SCOPED_TRACE(chain);
        depth = chain;
        ConcordTreeNode* tree = nullptr;
        EXPECT_EQ(TREE_getTree(handle, "chain", &tree, 0, nullptr), expected);
        EXPECT_EQ(ChainDepth(tree), expected == 0 ? chain : 0);
        EXPECT_EQ(TREE_freeTree(handle, tree, nullptr), 0);
    }
}

// Trees a caller made from the runtime's allocator, each block released once (the sanitizer
// build's leak check sees any left).
TEST_F(Extra, TreesOfEveryShapeAreReleased)
{
    struct Case
    {
        const char* what;
        ConcordTreeNode* (*make)();
    };
    const Case cases[] = {
        {"no tree", [] { return static_cast<ConcordTreeNode*>(nullptr); }},
        {"an empty node", [] { return RuntimeBlock<ConcordTreeNode>(1); }},
        {"null children and an empty child array",
         [] {
             auto* node = RuntimeBlock<ConcordTreeNode>(1);
             node->childCount = 2;
             node->children = RuntimeBlock<ConcordTreeNode*>(2);
             node->children[1] = RuntimeBlock<ConcordTreeNode>(1);
             // No children, yet a block to release: a release that went by the child count alone
             // would miss it.
             node->children[1]->children = RuntimeBlock<ConcordTreeNode*>(0);
             return node;
         }},
        {"attributes with null arrays and nested lists",
         [] {
             auto* node = RuntimeBlock<ConcordTreeNode>(1);
             node->name = RuntimeText("root");
             node->attributes = RuntimeBlock<ConcordAttributes>(1);
             ConcordAttributes& list = *node->attributes;
             // Two entries, but the values and flags arrays are null, as are the second name and
             // the first nested list. The nested list has a count of 0 and still owns a values
             // block.
             list.count = 2;
             list.names = RuntimeBlock<char*>(2);
             list.names[0] = RuntimeText("a");
             list.subAttributes = RuntimeBlock<ConcordAttributes*>(2);
             list.subAttributes[1] = RuntimeBlock<ConcordAttributes>(1);
             list.subAttributes[1]->values = RuntimeBlock<char*>(0);
             return node;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tree is made anew for each release, as the one before has used it up.
        EXPECT_EQ(TREE_freeTree(handle, c.make(), nullptr), 0);
        EXPECT_EQ(TREE_freeTree(nullptr, c.make(), nullptr), 0) << "a null handle releases";
    }

    tree_freeConcordAttributes(nullptr);
    // The list itself is released along with its arrays, although its count is 0.
    auto* empty = RuntimeBlock<ConcordAttributes>(1);
    empty->names = RuntimeBlock<char*>(0);
    empty->flags = RuntimeBlock<uint8_t>(0);
    tree_freeConcordAttributes(empty);
}

TEST_F(Extra, AReleaseOnAnUnusableHandleKeepsTheTree)
{
    ConcordTreeNode* tree = RuntimeBlock<ConcordTreeNode>(1);
    tree->name = RuntimeText("kept");
    // Put back before the next step, so that the copy below is refused for being a copy and not
    // for a closed transport.
    const int32_t transport = handle->transport;
    handle->transport = CONCORD_CORE_TRANSPORT_CLOSED;
    EXPECT_EQ(TREE_freeTree(handle, tree, nullptr), -9);
    handle->transport = transport;
    // The copy's self field still holds the original's address, not its own.
    ConcordServerHandle stale = *handle;
    EXPECT_EQ(TREE_freeTree(&stale, tree, nullptr), -12);
    EXPECT_STREQ(tree->name, "kept") << "nothing was released";
    EXPECT_EQ(TREE_freeTree(handle, tree, nullptr), 0);
}

TEST_F(Extra, SnmpOperationsAreNotAvailableAndTouchNothing)
{
    constexpr int32_t OctetString = 1;
    char oid[] = "1.3.6.1.2.1.1.1.0";
    char value[] = "deck";
    ConcordSNMPVariable variables[1] = {{oid, OctetString, value}};
    // Points at the caller's own variable, so a list handed back by an operation would change it.
    ConcordSNMPVariable* returned = &variables[0];
    int32_t count = 1;
    // Compares the variable's pointers with the local arrays, so even an equal text in another
    // block would count as a change.
    auto check = [&](const char* what, ConcordResult result) {
        SCOPED_TRACE(what);
        EXPECT_EQ(result, -100);
        EXPECT_EQ(variables[0].oid, oid);
        EXPECT_EQ(variables[0].type, OctetString);
        EXPECT_EQ(variables[0].value, value);
        EXPECT_EQ(returned, &variables[0]);
        EXPECT_EQ(count, 1);
    };
    check("init", SNMP_init("agent", nullptr));
    check("get", SNMP_get("agent", "public", variables, &returned, &count, nullptr));
    check("getNext", SNMP_getNext("agent", "public", variables, &returned, &count, nullptr));
    check("set", SNMP_set("agent", "public", variables, 1, nullptr));
    check("freeVariableList", SNMP_freeVariableList(variables, 1, nullptr));

    ConcordNBTicket ticket{};
    // On a ticket the start succeeds and the -100 arrives through the wait; the result starts at 0
    // so that it cannot come from anywhere else.
    EXPECT_EQ(SNMP_get("agent", "public", variables, &returned, &count, &ticket), 0);
    ConcordResult result = 0;
    ASSERT_EQ(nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result), 0);
    check("get on a ticket", result);
}

TEST_F(Extra, SnmpValueTypeTexts)
{
    struct Case
    {
        int32_t value;
        const char* name;
    };
    // 0 and 17 are the outermost values with a name; -1 and 18 lie just outside and give null for
    // both texts.
    const Case cases[] = {
        {0, "CONCORD_SNMP_INTEGER"},
        {2, "CONCORD_SNMP_OCTET_STRING_HEX"},
        {17, "CONCORD_SNMP_OPAQUE_DOUBLE"},
        {18, nullptr},
        {-1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const char* name = trpc_enum_ConcordSNMPValueType_get_name(c.value);
        const char* description = trpc_enum_ConcordSNMPValueType_get_description(c.value);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr);
            EXPECT_EQ(description, nullptr);
            // Leaves before the description is made into a string, which a null pointer does not
            // allow.
            continue;
        }
        EXPECT_STREQ(name, c.name);
        // The description is a placeholder around the name, such as "<no description for
        // CONCORD_SNMP_INTEGER>".
        EXPECT_EQ(std::string(description), std::string("<no description for ") + c.name + ">");
    }
}

} // namespace
