// The server's fonts (slots 6 and 7) against a simulated server with two devices.
#include "ConnectedSessionFixture.h"

#include "SDMHeap.h"

namespace {

using namespace sdmtest;
using printsim::FontEntry;

// Checks the font slots of the function table on a connected session. SetUp fills the table and
// gives the simulated server one font list for each device; the tests then call through the table,
// and ListedFormats reads from the server's call log how often and with which format it was asked.
// A returned font array belongs to the caller, who releases it through the table's free slot or
// with SDMFree.
FontEntry Font(std::string name)
{
    FontEntry font;
    font.name = std::move(name);
    return font;
}

class Fonts : public ConnectedSession
{
protected:
    void SetUp() override
    {
        ConnectedSession::SetUp();
        ASSERT_EQ(m_session.SDMFillFuncList(&m_table), kSDMOk);
        Sim([](printsim::ServerData& data) {
            data.deviceServices.fonts = {{Font("Courier"), Font("Zapf \xC3\xA9")},
                                         {Font("Times")}};
        });
    }

    // The font formats of the font-list calls the server saw, one per device listed.
    std::vector<int32_t> ListedFormats()
    {
        return Sim([](printsim::ServerData& data) {
            std::vector<int32_t> formats;
            // Calls with fewer than two numbers carry no format and are passed over.
            for (const printsim::DeviceServiceCall& call : data.deviceServices.calls)
                if (call.numbers.size() > 1)
                    formats.push_back(call.numbers[1]);
            return formats;
        });
    }

    SDMFuncList m_table{};
};

TEST_F(Fonts, TheFirstDevicesFontsComeWithTheirSevenSizes)
{
    SDMFontInfoArray* fonts = nullptr;
    ASSERT_EQ(m_table.sdmFuncPtrGetFonts(&m_session, &fonts), kSDMOk);
    // Both devices are listed, hence two calls, although only the first device's two fonts are
    // returned.
    EXPECT_EQ(ListedFormats(), (std::vector<int32_t>{1, 1})) << "listed first with format 1";
    ASSERT_NE(fonts, nullptr);
    ASSERT_EQ(fonts->nCount, 2);
    EXPECT_STREQ(fonts->pFonts[0].szFontName, L"Courier");
    EXPECT_STREQ(fonts->pFonts[1].szFontName, L"Zapf \u00e9");
    const wchar_t* sizes[] = {L"6", L"7", L"8", L"9", L"10", L"11", L"12"};
    for (int32_t f = 0; f < fonts->nCount; ++f) {
        const SDMKeyValueList* list = fonts->pFonts[f].pSizeList;
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->nCount, 7);
        for (int32_t i = 0; i < 7; ++i) {
            EXPECT_STREQ(list->pKeyValues[i].szKey, sizes[i]);
            // The size is in the key alone; a reader must expect a null value.
            EXPECT_EQ(list->pKeyValues[i].szValue, nullptr);
        }
    }
    m_table.sdmFuncPtrFree(reinterpret_cast<void**>(&fonts));
    EXPECT_EQ(fonts, nullptr);

    ASSERT_EQ(m_table.sdmFuncPtrGetFonts(&m_session, &fonts), kSDMOk);
    EXPECT_EQ(ListedFormats().size(), 2u) << "a font list once loaded is not asked again";
    SDMFree(fonts);
}

TEST_F(Fonts, AFontListRequestPassesItsFormatOrMinusOne)
{
    // 3 combines two bits and 32 lies above the highest format, 16, so both are sent as -1.
    const struct
    {
        int32_t format;
        int32_t sent;
    } cases[] = {{0, 0}, {4, 4}, {16, 16}, {3, -1}, {32, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CSDMToAP::MapFlagFontFormat(c.format), c.sent);
    }
    ASSERT_EQ(m_table.sdmFuncPtrGetFontList(&m_session, 8), kSDMOk);
    EXPECT_EQ(ListedFormats(), (std::vector<int32_t>{8, 8}));
    m_table.sdmFuncPtrGetFontList(&m_session, 3);
    // Index 2 is the third call, after the two with format 8: an unknown format is still sent to
    // the server.
    EXPECT_EQ(ListedFormats().at(2), -1);
}

TEST_F(Fonts, AServerWithoutFontsGivesAnEmptyList)
{
    // The second device keeps a font to show that it does not stand in for the first. This has to
    // happen before the first request, because a loaded list is not asked again.
    Sim([](printsim::ServerData& data) { data.deviceServices.fonts = {{}, {Font("Times")}}; });
    SDMFontInfoArray* fonts = nullptr;
    ASSERT_EQ(m_table.sdmFuncPtrGetFonts(&m_session, &fonts), kSDMOk);
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->nCount, 0);
    EXPECT_EQ(fonts->pFonts, nullptr);
    SDMFree(fonts);

    EXPECT_EQ(m_table.sdmFuncPtrGetFonts(&m_session, nullptr), kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetFonts(nullptr, &fonts), kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetFontList(nullptr, 1), kSDMNullParameter);
}

} // namespace
