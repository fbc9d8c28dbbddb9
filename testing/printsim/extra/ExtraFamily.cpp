// The extra family: cextra's LCD and TREE interfaces (its SNMP operations reach no server). The
// display is 4 lines of 20 characters, its third line empty (null); LCD_getData answers as many
// lines as the caller has room for. TREE_getTree answers the tree "device" (with attribute lists
// when the flag is set, none otherwise) and no tree for "none"; any other text is -15, a null
// text -1. A refused call answers with its code as the call's status.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"
#include "printsim/extra/WireTree.h"

#include "cextra_fingerprints.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace printsim {

namespace {

constexpr int32_t BadParam = -1;
constexpr int32_t ProtocolError = -10;
constexpr int32_t ItemNotFound = -15;

constexpr int32_t DisplayLines = 4;
constexpr int32_t DisplayColumns = 20;
const std::array<const char*, DisplayLines> g_display = {"Ready", "Tray 2: A4 plain", nullptr,
                                                         "Toner K 20%"};

void ServeDisplay(ServiceRegistry& registry)
{
    registry.Serve("LCD_getDimensions", [](loopback::ServerCall& call) {
        call.Reply("%n%0n%0n", 0, &DisplayColumns, &DisplayLines);
        return 0;
    });
    registry.Serve("LCD_getData", [](loopback::ServerCall& call) {
        int32_t room = 0;
        if (call.Read("%0n%O", &room, nullptr, nullptr) != 0)
            return ProtocolError;
        const int32_t count = std::clamp(room, 0, DisplayLines);
        call.Reply("%n%0n%0n@0s", 0, &count, g_display.data(), 1, count);
        return 0;
    });
}

void ServeTrees(ServiceRegistry& registry)
{
    registry.Serve("TREE_getTree", [](loopback::ServerCall& call) {
        uint8_t withAttributes = 0;
        char* text = nullptr;
        if (call.Read("%b%O%08s", &withAttributes, nullptr, nullptr, &text) != 0)
            return ProtocolError;
        if (text == nullptr)
            return BadParam;
        if (std::strcmp(text, "none") == 0) {
            call.Reply("%n%08*{", 0, nullptr, g_ConcordTreeNode_fmt, g_ConcordTreeNode_offsets);
            return 0;
        }
        if (std::strcmp(text, "device") != 0)
            return ItemNotFound;
        extra::WireTree tree(withAttributes != 0);
        call.Reply("%n%08*{", 0, tree.Root(), g_ConcordTreeNode_fmt, g_ConcordTreeNode_offsets);
        return 0;
    });
}

} // namespace

void RegisterExtraFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cextra_fingerprints);
    ServeDisplay(registry);
    ServeTrees(registry);
    ServeVersionQuery(registry, "LCD_query_api_version", 1, 0);
    ServeVersionQuery(registry, "TREE_query_api_version", 1, 1);
}

} // namespace printsim
