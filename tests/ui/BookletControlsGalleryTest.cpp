// A picture of the booklet maker's controls as a cover media page lays them out, for people to
// look at: type and binding with the cover box, paper size with its catalog name, cover size and
// cover media.
#include "BookletControls.h"
#include "Screenshot.h"

#include "JPUIBMCoverMedia.h"
#include "JPUIBMCoverSize.h"
#include "JPUIBMMaker.h"
#include "JPUIBMPaperSize.h"

#include <wx/stattext.h>

TEST_F(BookletControlTest, GalleryOfTheBookletControls)
{
    OpenBooklet();
    SetDocumentSizes({L"A4"});
    Set(L"*QnRIPBooklet", L"WrapCoverBookT");
    Set(L"*QnPCMID", L"pc-1");
    Set(L"*QnBookCoverSize", L"1300 900");
    Set(L"*QnCoverSizePCMID", L"pc-3");
    auto* maker = Add(new JPUIBMMaker(Id(), Container(), L"*QnRIPBooklet", L"Booklet Type", 0));
    auto* paper = Add(new JPUIBMPaperSize(Id(), Container(), L"*PageSize",
                                          JPStyleBMCatalogEntry | JPStyleBMCustomEntry |
                                              JPStyleBMCatalogNameBelow));
    auto* cover = Add(new JPUIBMCoverSize(Id(), Container(), L"*QnBookCoverSize",
                                          JPStyleBMCatalogEntry | JPStyleBMCustomEntry));
    auto* media =
        Add(new JPUIBMCoverMedia(Id(), Container(), L"Cover Media", JPStyleBMCatalogEntry));
    Container()->Layout();
    PumpEvents();

    // Nothing overlaps, and every window shows its whole best size.
    const std::vector<wxWindow*> items = {maker, paper, cover, media};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const wxRect rect = items[i]->GetRect();
        EXPECT_GE(rect.width, items[i]->GetBestSize().x);
        EXPECT_GE(rect.height, items[i]->GetBestSize().y);
        if (i > 0) {
            EXPECT_GT(rect.y, items[i - 1]->GetRect().GetBottom());
        }
    }
    EXPECT_EQ(paper->GetCatalogNameLabel()->GetLabel(), "Tabloid Gloss");
    const wxRect combo = paper->GetComboBoxHandle()->GetRect();
    EXPECT_GE(paper->GetCatalogNameLabel()->GetRect().y, combo.GetBottom())
        << "the catalog name under the list";

    EXPECT_TRUE(SaveScreenshot(*Container(), "booklet-controls"));
}
