// The mailbox list, the pages-per-sheet control and the print-range control with all three
// rows, as the factory's styles build them: a picture for people to look at
// (test-artifacts/RangeControlsTest/range-controls.png).
#include "RangeControls.h"

#include "JPUIMailBoxNum.h"
#include "JPUINUp.h"
#include "JPUIPageRange.h"

#include "Screenshot.h"

namespace {

class RangeControlsGallery : public RangeControlTest
{
};

} // namespace

TEST_F(RangeControlsGallery, ShowsEachControl)
{
    const long session = Open(1, 4, RecordsAndSheets());
    Set(L"*QnMailboxNum", L"1-3,5");
    Set(L"*QnNUpOption", L"4URH");
    Set(L"*QnPageRange", L"Odd");
    Frame().SetClientSize(820, 360);
    Container()->SetSize(Frame().GetClientSize());
    Container()->SetBackgroundColour(*wxWHITE);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    std::vector<JPUIBase*> items;
    const auto add = [&](wxBoxSizer* column, JPUIBase* item) {
        Container()->AddUIBase(item, /*inDialog=*/false);
        column->Add(item, 0, wxALL, 8);
        items.push_back(item);
    };
    add(columns, new JPUIMailBoxNum(session, Container(), L"*QnMailboxNum", 1281));
    add(right, new JPUINUp(session, Container(), L"*QnNUpOption", 257));
    add(right, new JPUIPageRange(session, Container(), L"*QnPageRange", 259));
    columns->Add(right);
    Container()->GetSizer()->Add(columns);
    for (JPUIBase* item : items) {
        item->UpdateUIFromControl();
        item->DisplayIcons();
    }
    Container()->Layout();
    PumpEvents(std::chrono::milliseconds(300));
    EXPECT_TRUE(SaveScreenshot(*Container(), "range-controls"));
}
