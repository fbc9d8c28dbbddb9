/*
 * Checks the System V shared memory block that carries key and value pairs, watermarks, a status
 * and a printer address as text fields at fixed offsets. The block has 200 pair slots; further
 * pairs go into a second, overflow segment whose id and pair count are written in the block. The
 * tests write through the object, look at raw bytes or at the system's view of the segments, and
 * then read back. Others first overwrite single fields with SetField, or forge the segment's
 * status, to see that reading refuses them with the matching error.
 */
#include "helper/SharedMemoryList.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each pair is numbered in key and value, so a lost, swapped or repeated pair shows on comparison.
std::vector<PDEKeyValue> Pairs(std::size_t count)
{
    std::vector<PDEKeyValue> pairs;
    for (std::size_t i = 0; i < count; ++i)
        pairs.push_back({L"Key" + std::to_wstring(i), L"Value " + std::to_wstring(i)});
    return pairs;
}

// Empty when the system no longer knows the id, which is how the tests see that a segment is gone.
std::optional<shmid_ds> StatusOf(int id)
{
    shmid_ds status{};
    if (shmctl(id, IPC_STAT, &status) != 0)
        return std::nullopt;
    return status;
}

// Replaces the overflow segment's size, owner and mode as the system reports them.
class ForgedStatus : public SegmentAccess
{
public:
    explicit ForgedStatus(SegmentStatus status) : m_status(status) {}
    // Ignores the id and answers with the given status for any segment.
    std::optional<SegmentStatus> Status(int) const override { return m_status; }

private:
    SegmentStatus m_status;
};

std::optional<std::vector<PDEKeyValue>> Read(const SharedMemoryList& block, BlockReadError& error)
{
    return block.ReadList(error);
}

} // namespace

// The offsets are written out as numbers on purpose: a changed constant would move writer and
// reader together and pass a round trip, but not this test.
TEST(SharedMemoryList, FieldsSitAtTheirOffsets)
{
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    ASSERT_TRUE(block);
    ASSERT_TRUE(block->WriteList({{L"PageSize", L"A4"}, {L"QnDuplex", L"None"}}));
    block->SetStatus(-1);
    block->SetPrinterAddress(true, "printer.example");
    block->WriteWatermarks({"first", "second"});
    const char* bytes = block->Bytes();
    EXPECT_STREQ(bytes + 0, "PageSize");
    // Keys have 64 bytes each, so 200 of them end at 12800, where the values begin. Values have
    // 700 bytes each and end at 12800 + 200 * 700 = 152800, where the pair count stands.
    EXPECT_STREQ(bytes + 64, "QnDuplex");
    EXPECT_STREQ(bytes + 12800, "A4");
    EXPECT_STREQ(bytes + 12800 + 700, "None");
    EXPECT_STREQ(bytes + 152800, "2");
    EXPECT_STREQ(bytes + 152805 + 3, "1");
    // Watermark texts have 128 bytes each; twenty of them from 152865 end at 155425, where their
    // count stands.
    EXPECT_STREQ(bytes + 152865 + 128, "second");
    EXPECT_STREQ(bytes + 155425, "2");
    EXPECT_STREQ(bytes + 155428, "-1");
    EXPECT_STREQ(bytes + 155432, "1");
    EXPECT_STREQ(bytes + 155946, "printer.example");
    EXPECT_STREQ(bytes + 156138, "0");
    EXPECT_STREQ(bytes + 156143, "0");
}

TEST(SharedMemoryList, BlockAndOverflowAreTheOwnersAloneAndGoWithTheObject)
{
    // The ids are kept outside the inner scope because they are looked up again after the object
    // has been destroyed.
    int blockId = -1;
    int overflowId = -1;
    {
        std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
        ASSERT_TRUE(block);
        // 201 is the smallest number of pairs that makes an overflow segment.
        ASSERT_TRUE(block->WriteList(Pairs(201)));
        blockId = block->Id();
        overflowId = block->OverflowId();
        for (const int id : {blockId, overflowId}) {
            const std::optional<shmid_ds> status = StatusOf(id);
            ASSERT_TRUE(status);
            // The mode field also carries flags such as SHM_DEST, so only the permission bits are
            // compared.
            EXPECT_EQ(status->shm_perm.mode & 0777, 0600u);
            EXPECT_EQ(status->shm_perm.uid, geteuid());
            // Marked already: a killed process leaves neither behind.
            EXPECT_NE(status->shm_perm.mode & SHM_DEST, 0);
        }
    }
    EXPECT_FALSE(StatusOf(blockId)) << "block left behind";
    EXPECT_FALSE(StatusOf(overflowId)) << "overflow segment left behind";
}

TEST(SharedMemoryList, TwoHundredPairsNeedNoOverflowAndClearAnEarlierOne)
{
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    ASSERT_TRUE(block->WriteList(Pairs(250)));
    const int earlier = block->OverflowId();
    ASSERT_TRUE(block->WriteList(Pairs(200)));
    // The earlier segment, which held 50 pairs, goes with the next write and does not wait for the
    // object's end.
    EXPECT_FALSE(StatusOf(earlier));
    EXPECT_EQ(block->Field(SharedBlock::PairCountOffset, SharedBlock::PairCountBytes), "200");
    EXPECT_EQ(block->Field(SharedBlock::OverflowCountOffset, 5), "0");
    EXPECT_EQ(block->Field(SharedBlock::OverflowIdOffset, 32), "0");
    BlockReadError error;
    EXPECT_EQ(block->ReadList(error)->size(), 200u);
}

TEST(SharedMemoryList, ThePairPastTwoHundredGoesIntoASegmentOfExactlyItsSize)
{
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    std::vector<PDEKeyValue> pairs = Pairs(200);
    pairs.push_back({L"QnPCMID", L"\u00E9t\u00E9"});
    ASSERT_TRUE(block->WriteList(pairs));
    EXPECT_EQ(block->Field(SharedBlock::PairCountOffset, SharedBlock::PairCountBytes), "200");
    EXPECT_EQ(block->Field(SharedBlock::OverflowCountOffset, 5), "1");
    EXPECT_EQ(block->Field(SharedBlock::OverflowIdOffset, 32), std::to_string(block->OverflowId()));
    // The overflow is packed as terminated UTF-8 strings, not in slots of 64 and 700 bytes. The
    // value has three characters but five bytes, so the segment takes 7 + 1 + 5 + 1 = 14 bytes.
    EXPECT_EQ(StatusOf(block->OverflowId())->shm_segsz, std::strlen("QnPCMID") + 1 + 5 + 1);
    BlockReadError error;
    const std::optional<std::vector<PDEKeyValue>> read = block->ReadList(error);
    ASSERT_TRUE(read) << Describe(error);
    EXPECT_EQ(read->size(), 201u);
    // Overflow pairs come after the 200 of the block, so the added pair is the last.
    EXPECT_EQ(read->back().szValue, L"\u00E9t\u00E9");
}

TEST(SharedMemoryList, TwoThousandPairsComeBackAsWritten)
{
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    const std::vector<PDEKeyValue> pairs = Pairs(2000);
    ASSERT_TRUE(block->WriteList(pairs));
    BlockReadError error;
    const std::optional<std::vector<PDEKeyValue>> read = block->ReadList(error);
    ASSERT_TRUE(read);
    // Fatal, because the loop below indexes both lists by the same number.
    ASSERT_EQ(read->size(), pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ((*read)[i].szKey, pairs[i].szKey);
        EXPECT_EQ((*read)[i].szValue, pairs[i].szValue);
    }
}

TEST(SharedMemoryList, AKeyOfSixtyFourBytesFillsItsSlotAndReadsBackAlone)
{
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    const std::wstring key(64, L'k');
    // The key of 67 characters is cut to the 64 of its slot, which leaves no terminator. Reading
    // must stop at the slot's end, or "Next" from the following slot would be joined to it.
    ASSERT_TRUE(block->WriteList({{key + L"cut", L"value"}, {L"Next", L"x"}}));
    BlockReadError error;
    const std::optional<std::vector<PDEKeyValue>> read = block->ReadList(error);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[0].szKey, key);
    EXPECT_EQ((*read)[1].szKey, L"Next");
}

TEST(SharedMemoryList, ForgedCountsAreRefused)
{
    struct Case
    {
        const char* pairCount;
        const char* overflowCount;
        const char* overflowId;
        BlockReadError error;
    };
    // Counts must be whole numbers in range: too large, negative, with a letter behind, or empty
    // are all refused. An overflow count of 1 needs a positive id, so ids 0 and -7 are reported as
    // count errors; 99999999 has the right form and fails only when the segment is looked up.
    const Case cases[] = {
        {"999", "0", "0", BlockReadError::PairCount},
        {"-5", "0", "0", BlockReadError::PairCount},
        {"2x", "0", "0", BlockReadError::PairCount},
        {"", "0", "0", BlockReadError::PairCount},
        {"1", "-1", "0", BlockReadError::OverflowCount},
        {"1", "1", "0", BlockReadError::OverflowCount},
        {"1", "1", "-7", BlockReadError::OverflowCount},
        {"1", "1", "99999999", BlockReadError::OverflowSegment},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pairCount << " " << c.overflowCount << " "
                                        << c.overflowId);
        std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
        // A valid block first, so that only the fields overwritten below can cause the refusal.
        ASSERT_TRUE(block->WriteList(Pairs(1)));
        block->SetField(SharedBlock::PairCountOffset, SharedBlock::PairCountBytes, c.pairCount);
        block->SetField(SharedBlock::OverflowCountOffset, 5, c.overflowCount);
        block->SetField(SharedBlock::OverflowIdOffset, 32, c.overflowId);
        BlockReadError error;
        EXPECT_FALSE(Read(*block, error));
        EXPECT_EQ(error, c.error) << Describe(error);
    }
}

TEST(SharedMemoryList, AnOverflowPastItsSegmentIsRefused)
{
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    ASSERT_TRUE(block->WriteList(Pairs(203)));
    // The segment holds exactly three pairs. A count of 4 is just one too many, and 50000 fills
    // all five bytes of its field without a terminator.
    for (const char* count : {"4", "50000"}) {
        block->SetField(SharedBlock::OverflowCountOffset, 5, count);
        BlockReadError error;
        EXPECT_FALSE(block->ReadList(error));
        EXPECT_EQ(error, BlockReadError::OverflowPastSegment) << count;
    }
}

TEST(SharedMemoryList, AnOverflowSegmentNotOursOrOpenToOthersIsRefused)
{
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    ASSERT_TRUE(block->WriteList(Pairs(201)));
    // The forged entries keep the true size, so only owner, creator or mode can be the reason for
    // a refusal.
    const std::size_t bytes = StatusOf(block->OverflowId())->shm_segsz;
    const uid_t self = geteuid();
    // In turn: another owner, another creator, readable by group and others, and open to others
    // only. Each spoils the status in a different way.
    const SegmentStatus forged[] = {
        {self + 1, self + 1, 0600, bytes},
        {self, self + 1, 0600, bytes},
        {self, self, 0644, bytes},
        {self, self, 0606, bytes},
    };
    for (const SegmentStatus& status : forged) {
        SCOPED_TRACE(testing::Message() << status.owner << " " << status.creator << " "
                                        << std::oct << status.mode);
        BlockReadError error;
        EXPECT_FALSE(block->ReadList(error, ForgedStatus(status)));
        EXPECT_EQ(error, BlockReadError::OverflowSegment);
    }
    BlockReadError error;
    // The same forging with the right values is accepted, which shows that the refusals above come
    // from the values and not from the replaced access.
    EXPECT_TRUE(block->ReadList(error, ForgedStatus({self, self, 0600, bytes})));
}

TEST(SharedMemoryList, WatermarksPastTwentyStayOutAndLongOnesAreCutAtACharacter)
{
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    std::vector<std::string> definitions(25, "mark");
    std::string longOne = "a";
    // The text is 1 + 100 * 2 = 201 bytes long. A 128-byte slot keeps 127 and a terminator: the
    // "a" and 63 whole characters. One byte more would be the first half of the next character.
    for (int i = 0; i < 100; ++i)
        longOne += "\xC3\xA9";
    definitions[0] = longOne;
    EXPECT_EQ(block->WriteWatermarks(definitions), 20u);
    BlockReadError error;
    const std::optional<std::vector<std::string>> read = block->ReadWatermarks(error);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 20u);
    EXPECT_EQ((*read)[0], longOne.substr(0, 127));
    // A count above the twenty slots makes the whole read fail; it is not lowered to 20.
    block->SetField(SharedBlock::WatermarkCountOffset, SharedBlock::WatermarkCountBytes, "25");
    EXPECT_FALSE(block->ReadWatermarks(error));
    EXPECT_EQ(error, BlockReadError::WatermarkCount);
}

TEST(SharedMemoryList, AnAddressThatDoesNotFitIsNotSentAndTwoWayGoesAsOff)
{
    std::unique_ptr<SharedMemoryList> block = SharedMemoryList::Create();
    // 128 bytes would leave no room for the terminator. The address is left empty rather than cut,
    // and two-way is written as off although true was passed; 127 bytes is the longest that goes
    // through.
    block->SetPrinterAddress(true, std::string(128, 'a'));
    EXPECT_EQ(block->Field(SharedBlock::TwoWayOffset, 2), "0");
    EXPECT_EQ(block->Field(SharedBlock::AddressOffset, 128), "");
    block->SetPrinterAddress(true, std::string(127, 'a'));
    EXPECT_EQ(block->Field(SharedBlock::TwoWayOffset, 2), "1");
    EXPECT_EQ(block->Field(SharedBlock::AddressOffset, 128), std::string(127, 'a'));
}
