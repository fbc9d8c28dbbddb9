// The booklet type and binding control: what it lists, the key it builds from the choices and
// the cover box, the cover keys it keeps consistent, and how it shows the model's key.
#include "BookletControls.h"

#include "JPUIBMMaker.h"

#include "QnUnknownSetting.h"

namespace {

// Drives the booklet type choice, the binding choice and the cover box, and checks the single
// booklet key they produce together with the cover keys that must agree with it. Tests go both
// ways: some pick or tick in the control and read the model, others set the model key before
// AddMaker and read what the control shows. Set the booklet key before adding the control, since
// these tests rely on it showing the key it finds then.
class BookletMaker : public BookletControlTest
{
protected:
    JPUIBMMaker* AddMaker()
    {
        return Add(new JPUIBMMaker(Id(), Container(), L"*QnRIPBooklet", L"Booklet Type", 0));
    }
    // The cover keys as (front, back, enabled).
    std::vector<std::wstring> Covers() const
    {
        return {Current(L"*QnBookFrCover"), Current(L"*QnBookBkCover"),
                Current(L"*QnBookCoverEnabled")};
    }
};

using Texts = std::vector<std::string>;
using Values = std::vector<std::wstring>;

} // namespace

TEST_F(BookletMaker, ListsOnlyTheTypesAndBindingsThePrinterOffers)
{
    OpenBooklet("booklet-small.ppd");
    JPUIBMMaker* maker = AddMaker();
    EXPECT_EQ(maker->GetUIType(), 57);
    EXPECT_EQ(Entries(*maker->GetTypeChoice()), (Texts{"Saddle", "Nested Saddle"}));
    EXPECT_EQ(Entries(*maker->GetBindingChoice()), (Texts{"Left Binding", "Right Binding"}));
    // A binding the printer lacks keeps its row with an empty key, so index 1 remains the top
    // binding and the right binding does not move up.
    EXPECT_EQ(maker->GetTypeTable().Bindings()[1].key, L"") << "no top binding";
    EXPECT_FALSE(maker->IsWrapCoverAvailable());
    // The three parts use consecutive ids from the control's own: type +0, binding +1, cover box
    // +2. HasID has to accept +2 and refuse +3, or events would reach the wrong control.
    EXPECT_EQ(maker->GetTypeChoice()->GetId(), maker->GetUIId());
    EXPECT_EQ(maker->GetBindingChoice()->GetId(), maker->GetUIId() + 1);
    EXPECT_EQ(maker->GetCoverBox()->GetId(), maker->GetUIId() + 2);
    EXPECT_TRUE(maker->HasID(maker->GetUIId() + 2));
    EXPECT_FALSE(maker->HasID(maker->GetUIId() + 3));

    // The second printer needs its own session and its own control, so maker is replaced here.
    OpenBooklet();
    maker = AddMaker();
    EXPECT_EQ(Entries(*maker->GetTypeChoice()), (Texts{"Saddle", "Nested Saddle", "Perfect"}))
        << "a wrap cover is perfect binding with the box ticked";
    EXPECT_EQ(Entries(*maker->GetBindingChoice()),
              (Texts{"Left Binding", "Top Binding", "Right Binding"}));
}

TEST_F(BookletMaker, PerfectWithTheBoxTickedWritesTheWrapCoverKeyAndItsCovers)
{
    OpenBooklet();
    Set(L"*QnRIPBooklet", L"TwoUp");
    JPUIBMMaker* maker = AddMaker();
    // The box is ticked while the type is still a saddle, and the tick has to survive the change
    // to perfect binding, where it selects the wrap cover key.
    Tick(*maker->GetCoverBox(), true);
    Pick(*maker->GetTypeChoice(), "Perfect");
    Pick(*maker->GetBindingChoice(), "Right Binding");
    EXPECT_EQ(Current(L"*QnRIPBooklet"), L"WrapCoverBookR");
    EXPECT_EQ(Covers(), (Values{L"Side1", L"Side2", L"True"}));
    EXPECT_EQ(Selected(*maker->GetTypeChoice()), "Perfect") << "shown as perfect with a cover";
    EXPECT_TRUE(maker->GetCoverBox()->GetValue());

    // The box alone changes the booklet key here. The right binding is kept, so WrapCoverBookR
    // becomes PerfectRight, and the cover sides go back to None.
    Tick(*maker->GetCoverBox(), false);
    EXPECT_EQ(Current(L"*QnRIPBooklet"), L"PerfectRight");
    EXPECT_EQ(Covers(), (Values{L"None", L"None", L"False"}));
    EXPECT_EQ(maker->GetPreviousSetting(), L"WrapCoverBookR");
    EXPECT_TRUE(maker->GetCoverBox()->IsEnabled());
}

TEST_F(BookletMaker, ANewTypeResetsTheCoverKeysBeforeItIsWrittenEvenWhenRefused)
{
    struct Case
    {
        const char* name;
        const wchar_t* pageSize;
        const wchar_t* newType;
        long status;
        const wchar_t* booklet;  // afterwards
        Values after;            // front, back, cover tray, cover media afterwards
        const wchar_t* previous; // the setting the control can restore
    };
    const Case cases[] = {
        {"accepted",
         L"Letter",
         L"NestSaddleL",
         kModelResultOk,
         L"NestSaddleL",
         {L"None", L"None", L"Tray1", L"-1"},
         L"TwoUp"},
        // Tabloid paper forbids a left perfect binding.
        {"refused",
         L"Tabloid",
         L"Perfect",
         kModelResultConstrained,
         L"TwoUp",
         {L"None", L"None", L"Tray1", L"-1"},
         L""},
        // The saddle's covers follow the clear box; tray and media stay.
        {"same key",
         L"Letter",
         L"TwoUp",
         kModelResultOk,
         L"TwoUp",
         {L"None", L"None", L"Tray2", L"pc-1"},
         L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBooklet();
        Set(L"*PageSize", c.pageSize);
        Set(L"*QnRIPBooklet", L"TwoUp");
        JPUIBMMaker* maker = AddMaker();
        // Written after the control is added, so nothing the control writes while being set up can
        // replace these values before the call under test.
        Set(L"*QnBookFrCover", L"Both");
        Set(L"*QnBookBkCover", L"Blank");
        Set(L"*QnBookCoverTray", L"Tray2");
        Set(L"*QnCoverSizePCMID", L"pc-1");
        EXPECT_EQ(maker->SetControlSetting(c.newType), c.status);
        EXPECT_EQ(Current(L"*QnRIPBooklet"), c.booklet);
        // In the refused case the booklet key stays TwoUp, yet Both, Blank, Tray2 and pc-1 have
        // already become None, None, Tray1 and -1.
        EXPECT_EQ((Values{Current(L"*QnBookFrCover"), Current(L"*QnBookBkCover"),
                          Current(L"*QnBookCoverTray"), Current(L"*QnCoverSizePCMID")}),
                  c.after);
        // Only the accepted change leaves something to restore. A refused key and an unchanged key
        // both leave the previous setting empty.
        EXPECT_EQ(maker->GetPreviousSetting(), c.previous);
    }
}

TEST_F(BookletMaker, NestedSaddleClearsAndDisablesTheCoverBox)
{
    OpenBooklet();
    // Starts from a top binding, so the change to a nested saddle also shows that the binding is
    // kept: TwoUpTop becomes NestSaddleT.
    Set(L"*QnRIPBooklet", L"TwoUpTop");
    Set(L"*QnBookCoverEnabled", L"True");
    JPUIBMMaker* maker = AddMaker();
    ASSERT_TRUE(maker->GetCoverBox()->GetValue());
    ASSERT_TRUE(maker->GetCoverBox()->IsEnabled());
    Pick(*maker->GetTypeChoice(), "Nested Saddle");
    EXPECT_EQ(Current(L"*QnRIPBooklet"), L"NestSaddleT");
    EXPECT_EQ(Current(L"*QnBookCoverEnabled"), L"False");
    EXPECT_FALSE(maker->GetCoverBox()->GetValue());
    EXPECT_FALSE(maker->GetCoverBox()->IsEnabled());

    // Enabling the whole control must not override the rule of the type and make the box usable
    // again.
    maker->EnableUI(true);
    EXPECT_FALSE(maker->GetCoverBox()->IsEnabled()) << "no cover for a nested saddle";
    Pick(*maker->GetTypeChoice(), "Saddle");
    // With the control disabled, IsEnabled on the box would be false because of its parent.
    // IsThisEnabled reads the box's own flag, which the saddle has switched on.
    maker->EnableUI(false);
    EXPECT_FALSE(maker->GetTypeChoice()->IsEnabled());
    EXPECT_TRUE(maker->GetCoverBox()->IsThisEnabled()) << "the box follows the type alone";
}

TEST_F(BookletMaker, AWrapCoverKeyShowsAsPerfectWithTheBoxTicked)
{
    OpenBooklet();
    Set(L"*QnRIPBooklet", L"WrapCoverBookT");
    JPUIBMMaker* maker = AddMaker();
    EXPECT_EQ(Selected(*maker->GetTypeChoice()), "Perfect");
    EXPECT_EQ(Selected(*maker->GetBindingChoice()), "Top Binding");
    EXPECT_TRUE(maker->GetCoverBox()->GetValue());
    EXPECT_TRUE(maker->GetCoverBox()->IsEnabled());
    // The test sets only the booklet key; the enabled key has to become True to agree with the
    // wrap cover.
    EXPECT_EQ(Current(L"*QnBookCoverEnabled"), L"True");
    EXPECT_EQ(maker->GetUISelection(), 10L) << "perfect with cover, top";
    EXPECT_EQ(maker->GetCurrentBitmapIndex(), 56);
    EXPECT_TRUE(maker->IsCurrentPerfectCoverType() && maker->IsCurrentTopBinding());
}

TEST_F(BookletMaker, AChoiceThatIsNotListedGivesTheUnknownValue)
{
    OpenBooklet();
    // This key matches none of the listed types, so the type choice is left without a selection.
    // The numeric selection is then -1, and the text form is the unknown setting.
    Set(L"*QnRIPBooklet", L"False");
    JPUIBMMaker* maker = AddMaker();
    EXPECT_EQ(maker->GetTypeChoice()->GetSelection(), wxNOT_FOUND) << "no booklet: no type";
    EXPECT_EQ(maker->GetUISelection(), -1L);
    wxString text;
    maker->GetUISelection(text);
    EXPECT_EQ(text, wxString(GetUnknownSetting()));
}
