// The job summary of a print server, replaced by each job-summary event.
#include "jobs/CDataJobSummary.h"
#include "DataModelRecords.h"

#include <gtest/gtest.h>

namespace {

using namespace quarn_ap_internal_framework;

// Checks that SetData rebuilds the spooling, ripping, printing and waiting lists from one event
// and keeps nothing of the event before. Records own their thumbnail bytes, so a copied record
// stays valid once the event is gone.
TEST(JobSummary, EachEventReplacesAllFourListsInOrder)
{
    CDataJobSummary summary;
    TestSummary full(2);
    summary.SetData(&full.event);
    ASSERT_EQ(summary.m_vSpooling.size(), 1u);
    EXPECT_EQ(summary.m_vSpooling[0].m_sTitle, "spool");
    EXPECT_EQ(summary.m_vSpooling[0].m_sPDLError, "");
    ASSERT_EQ(summary.m_vRipping.size(), 2u);
    EXPECT_EQ(summary.m_vRipping[0].m_sJobID, "r1");
    EXPECT_EQ(summary.m_vRipping[1].m_sJobID, "r2");
    EXPECT_EQ(summary.m_vRipping[1].m_nRipIndex, 1);
    ASSERT_EQ(summary.m_vPrinting.size(), 1u);
    EXPECT_EQ(summary.m_vPrinting[0].m_sDeviceName, "Engine");
    EXPECT_EQ(summary.m_vPrinting[0].m_nNumCopies, 3);
    ASSERT_EQ(summary.m_vWaiting.size(), 1u);
    EXPECT_EQ(summary.m_vWaiting[0].m_sJobID, "w1");
    EXPECT_EQ(summary.m_vWaiting[0].m_nValue, 7);

    // Four ways to an empty list: no rips, a zero count, a negative count and a null array. The
    // summary is still filled from the first event, so leftovers would show.
    TestSummary empty(0);
    empty.event.spoolingCount = 0;
    empty.event.printingCount = -1;
    empty.event.waiting = nullptr;
    summary.SetData(&empty.event);
    EXPECT_TRUE(summary.m_vSpooling.empty());
    EXPECT_TRUE(summary.m_vWaiting.empty());
    EXPECT_TRUE(summary.m_vRipping.empty());
    EXPECT_TRUE(summary.m_vPrinting.empty());
}

TEST(JobSummary, ThumbnailsBelongToTheirOwnRecordAndOutliveTheNextEvent)
{
    CDataJobSummary summary;
    // Declared outside the block, so the copy outlives both the event and the summary's next
    // update.
    CDataJobSummary::CInfoJobRipping copied;
    {
        TestSummary event(2);
        summary.SetData(&event.event);
        ASSERT_EQ(summary.m_vRipping.size(), 2u);
        const std::vector<uint8_t> bytes = {0xFF, 0xD8, 0x01};
        EXPECT_EQ(summary.m_vRipping[0].m_vThumbnail, bytes);
        // The second rip has no thumbnail and must not take over the bytes of the first.
        EXPECT_TRUE(summary.m_vRipping[1].m_vThumbnail.empty());
        copied = summary.m_vRipping[0];
        event.thumbnail[0] = 0;  // the event's buffer is not shared
    }
    TestSummary next(1);
    next.rips[0].thumbnailLength = -4;  // a broken length gives no thumbnail
    summary.SetData(&next.event);
    EXPECT_TRUE(summary.m_vRipping[0].m_vThumbnail.empty());
    const std::vector<uint8_t> kept = {0xFF, 0xD8, 0x01};
    EXPECT_EQ(copied.m_vThumbnail, kept);
}

} // namespace
