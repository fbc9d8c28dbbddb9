// The release of an attribute tree and of an attribute list, built here with cextra's own
// release source over an allocator that records each release and keeps the block until the
// test ends: what was released and in which order.
#include "RecordedReleases.h"
#include "cextra.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Finds a block's name by its address. This works because released blocks stay allocated until
// FreeGraveyard runs in the destructor, so no later block can take over an address that already
// has a name.
class Blocks
{
public:
    ~Blocks() { FreeGraveyard(); }

    // A zeroed block of `count` elements, named for the release order.
    template <typename T> T* Make(const std::string& name, std::size_t count = 1)
    {
        // A count of 0 still allocates one element, so an empty array gets an address of its own
        // and its release can be seen. Zeroing leaves unset pointers null.
        void* block = std::calloc(count == 0 ? 1 : count, sizeof(T));
        m_names[block] = name;
        return static_cast<T*>(block);
    }

    std::vector<std::string> ReleasedNames() const
    {
        std::vector<std::string> names;
        for (void* block : g_released) {
            const auto found = m_names.find(block);
            // A released block that Make did not create appears as "?", which makes the comparison
            // of names fail.
            names.push_back(found != m_names.end() ? found->second : "?");
        }
        return names;
    }

private:
    std::map<void*, std::string> m_names;
};

TEST(TreeRelease, ChildrenFirstThenTheNodesOwnBlocksInOrder)
{
    Blocks blocks;
    auto* nested = blocks.Make<ConcordAttributes>("nested");
    // The nested list keeps a count of 0 but has an array, which must be released all the same.
    nested->names = blocks.Make<char*>("nested names", 0);

    auto* list = blocks.Make<ConcordAttributes>("list");
    list->count = 2;
    list->names = blocks.Make<char*>("names", 2);
    list->names[0] = blocks.Make<char>("name 0");
    list->values = blocks.Make<char*>("values", 2);
    // Names[1], values[0], the second sub-list and children[0] stay null, so the release has to
    // step over gaps at either index.
    list->values[1] = blocks.Make<char>("value 1");
    list->flags = blocks.Make<uint8_t>("flags", 2);
    list->subAttributes = blocks.Make<ConcordAttributes*>("sub-lists", 2);
    list->subAttributes[0] = nested;

    auto* child = blocks.Make<ConcordTreeNode>("child");
    child->name = blocks.Make<char>("child name");
    auto* root = blocks.Make<ConcordTreeNode>("root");
    root->name = blocks.Make<char>("root name");
    root->attributes = list;
    root->childCount = 2;
    root->children = blocks.Make<ConcordTreeNode*>("children", 2);
    root->children[1] = child;

    EXPECT_EQ(trpc_blocking_TREE_freeTree(nullptr, root, nullptr), 0);
    EXPECT_EQ(blocks.ReleasedNames(),
              (std::vector<std::string>{"child name", "child", "children", "name 0", "nested names",
                                        "nested", "value 1", "names", "values", "flags",
                                        "sub-lists", "list", "root name", "root"}));
}

TEST(TreeRelease, AListOfCountZeroReleasesItsArraysThatAreSetAndItself)
{
    Blocks blocks;
    auto* list = blocks.Make<ConcordAttributes>("list");
    list->values = blocks.Make<char*>("values", 0);
    list->subAttributes = blocks.Make<ConcordAttributes*>("sub-lists", 0);
    tree_freeConcordAttributes(list);
    tree_freeConcordAttributes(nullptr);
    // The unset names and flags arrays leave no record, and neither does the call with null.
    EXPECT_EQ(blocks.ReleasedNames(), (std::vector<std::string>{"values", "sub-lists", "list"}));
}

} // namespace
