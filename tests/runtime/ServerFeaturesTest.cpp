// The server's feature data applied to the models: defaults through slot 3, dynamic and expert
// colour options, the paper catalog, tab fonts, Looseleaf masters and server data the host
// pushes later.
#include "HostList.h"
#include "RuntimeFixture.h"

#include "CSDMData.h"
#include "QnControlInfo.h"
#include "StrUtl.h"

#include <gtest/gtest.h>

namespace {

using ServerFeatures = RuntimeFixture;

// A server-data document of the fixture device with a paper catalog (one entry without columns,
// one naming a media type the device lacks), two Looseleaf masters and expert colour options;
// PCL jobs, if any, go to the PDD file.
std::wstring FeatureDocument(const std::wstring& scope, const std::wstring& catalogName = L"Plain",
                             const std::wstring& pddFile = Device(L"pcl"))
{
    // The tests below rely on details of this text. Entry pc-1 writes MediaType without its star,
    // the master "Form" has a number that is not numeric, and the page size default differs from
    // the description file's A4. The catalog name goes into both the entry's name and its column
    // value, so another name makes a recognisably different document.
    return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<SDMData>\n"
           L"<Configuration locale=\"en\" server=\"srv\" username=\"operator\" appSessionID=\"s1\""
           L" ControlScope=\"" +
           scope + L"\" ppdLocation0=\"" + SessionDevice() + L"\" pddLocation0=\"" + pddFile +
           L"\"/>\n"
           L"<Device deviceName=\"Session\" deviceID=\"1\"><PPDDefaults>"
           L"<DefaultKeyValue key=\"*PageSize\" value=\"Letter\"/></PPDDefaults>"
           L"<TintwellDynamic><PPDKeyword key=\"*QnTintwellProfile\">"
           L"<PPDKeyValue key=\"Gloss\" value=\"Gloss coated\"/>"
           L"<PPDKeyValue key=\"Press\" value=\"Press proof\"/></PPDKeyword></TintwellDynamic>"
           L"</Device>\n"
           L"<LooseleafMasters>"
           L"<LLMaster jobID=\"1041\" llName=\"Letterhead\" llNumber=\"1\" llTitle=\"Letterhead\"/>"
           L"<LLMaster jobID=\"1057\" llName=\"Form\" llNumber=\"x\" llTitle=\"Form\"/>"
           L"</LooseleafMasters>\n"
           L"<PaperCatalog Checksum=\"1\"><PCColumn value=\"name\" displayvalue=\"Name\"/>"
           L"<PCMedia mid=\"pc-1\" name=\"" +
           catalogName +
           L"\" TrayNo=\"1\">"
           L"<PCPPDKeyValue key=\"MediaType\" value=\"Plain\"/>"
           L"<ColumnValue key=\"name\" value=\"" +
           catalogName +
           L"\"/></PCMedia>"
           L"<PCMedia mid=\"pc-2\" name=\"No columns\" TrayNo=\"\">"
           L"<PCPPDKeyValue key=\"*MediaType\" value=\"Gloss\"/></PCMedia>"
           L"<PCMedia mid=\"pc-3\" name=\"Foreign\" TrayNo=\"\">"
           L"<PCPPDKeyValue key=\"*MediaType\" value=\"Vellum\"/>"
           L"<ColumnValue key=\"name\" value=\"Foreign\"/></PCMedia>"
           L"</PaperCatalog>\n</SDMData>\n";
}

FakeHost::Scenario Serving(std::wstring document)
{
    FakeHost::Scenario scenario = ServingDocument(std::move(document));
    scenario.withDefaultsSlot = true;
    // The host's 1200dpi differs from the 600dpi of the description file, so a test can tell which
    // of them was used. The value "*" leaves the choice to the file.
    scenario.ppdDefaults = {{L"Resolution", L"1200dpi"}, {L"MediaType", L"*"}};
    return scenario;
}

// The host's record of the (one) call of slot 3: the device, then the keys asked.
std::string AskedDefaults(const FakeHost& host)
{
    for (const std::string& call : host.Calls()) {
        // The 15 characters compared are the call's name and the space after it. Without such a
        // call the result is an empty string.
        if (call.compare(0, 15, "GetPPDDefaults ") == 0)
            return call;
    }
    return {};
}

CStdStr<wchar_t> DefaultOf(const JPServer& server, const wchar_t* key)
{
    const std::vector<KeyValue>& defaults = server.GetServerDefaults(0);
    const int index = StrUtl::FindKey(defaults, key, false);
    // The marker "<absent>" keeps a missing key apart from one whose value is empty, as
    // USEMIXEDMEDIA has below.
    return index >= 0 ? defaults[static_cast<std::size_t>(index)].value : L"<absent>";
}

} // namespace

TEST_F(ServerFeatures, AsksTheHostForEveryDefaultOutsideTheDriverScope)
{
    FakeHost& host = HostOf({}, Serving(FeatureDocument(L"KRD")));
    JPServer& server = Begin(host);
    const std::string asked = AskedDefaults(host);
    // The spaces around a key make it match as a whole word. They also require that another word
    // follows it, which holds because USEMIXEDMEDIA comes last.
    for (const char* key : {" Duplex ", " MediaType ", " PageSize ", " Resolution "})
        EXPECT_NE(asked.find(key), std::string::npos) << key;
    // The last 14 characters are a space and the 13 letters of the key.
    EXPECT_EQ(asked.substr(asked.size() - 14), " USEMIXEDMEDIA"); // asked last
    EXPECT_EQ(DefaultOf(server, L"*Resolution"), L"1200dpi");  // the host's
    EXPECT_EQ(DefaultOf(server, L"*MediaType"), L"Plain");     // "*": the description file's
    EXPECT_EQ(DefaultOf(server, L"*Duplex"), L"None");         // none given: the file's
    EXPECT_EQ(DefaultOf(server, L"USEMIXEDMEDIA"), L""); // kept without a star
    // Blocks the host handed out, such as the defaults list, must have been given back by now.
    EXPECT_EQ(host.OutstandingBlocks(), 0);
}

TEST_F(ServerFeatures, AsksOnlyForDynamicDefaultsInTheDriverScope)
{
    FakeHost& host = HostOf({}, Serving(FeatureDocument(L"Driver")));
    JPServer& server = Begin(host);
    // The whole record is compared, so a request for one more key would fail here. Duplex is not
    // asked for, and its value below comes from the description file.
    EXPECT_EQ(AskedDefaults(host), "GetPPDDefaults 0 Resolution USEMIXEDMEDIA");
    EXPECT_EQ(DefaultOf(server, L"*Resolution"), L"1200dpi");
    EXPECT_EQ(DefaultOf(server, L"*Duplex"), L"None");
    EXPECT_EQ(host.OutstandingBlocks(), 0);
}

TEST_F(ServerFeatures, TakesTheDescriptionFilesDefaultsWithoutTheDefaultsSlot)
{
    FakeHost::Scenario scenario = Serving(FeatureDocument(L"KRD"));
    // The scenario still holds 1200dpi, but without the slot it cannot be asked for, so the file's
    // 600dpi stands.
    scenario.withDefaultsSlot = false;
    JPServer& server = Begin(HostOf({}, scenario));
    EXPECT_EQ(DefaultOf(server, L"*Resolution"), L"600dpi");
    EXPECT_EQ(DefaultOf(server, L"*PageSize"), L"A4"); // the document's Letter is replaced
}

TEST_F(ServerFeatures, HandsTheModelOnlyCatalogEntriesWithColumnsItCanTake)
{
    JPServer& server = Begin(HostOf({}, Serving(FeatureDocument(L"KRD"))));
    QnControlInfo& model = *server.GetModel(0);
    std::vector<std::vector<CStdStr<wchar_t>>> rows;
    model.GetPaperCatalogDataRows(rows);
    // Of the three entries pc-1 alone is left: pc-2 has no column values and pc-3 names the media
    // type Vellum, which the device does not have.
    ASSERT_EQ(rows.size(), 1u);
    std::vector<KeyValue> values;
    model.GetPaperCatalogItemPPDvalues(L"pc-1", values);
    EXPECT_EQ(Pairs(values), (PairList{{L"*MediaType", L"Plain"}})); // the key got its star
    CStdStr<wchar_t> none;
    // The catalog control also has an option for no entry, with the key -1.
    model.GetControlOptionName(L"*QnPCMID", L"-1", none);
    EXPECT_EQ(none, L"none defined");
}

TEST_F(ServerFeatures, AddsTheServersExpertColourOptions)
{
    JPServer& server = Begin(HostOf({}, Serving(FeatureDocument(L"KRD"))));
    std::vector<CStdStr<wchar_t>> keys;
    server.GetModel(0)->GetControlOptionKeys(L"*QnTintwellProfile", keys);
    // The options keep the order of the document.
    EXPECT_EQ(keys, (std::vector<CStdStr<wchar_t>>{L"Gloss", L"Press"}));
}

TEST_F(ServerFeatures, KeepsTheFirstOfTwoFontFamiliesOfOneName)
{
    FakeHost::Scenario scenario = Serving(FeatureDocument(L"KRD"));
    // The second Helvetica is dropped whole. Its Helvetica-Narrow is not merged into the first
    // family, which keeps its two fonts.
    scenario.fonts = {{L"Helvetica", {L"Helvetica", L"Helvetica-Bold"}},
                      {L"Times", {L"Times-Roman"}},
                      {L"Helvetica", {L"Helvetica-Narrow"}}};
    FakeHost& host = HostOf({}, scenario);
    JPServer& server = Begin(host);
    server.SetTabFonts();
    const auto& fonts = server.GetTabFonts();
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts.at(L"Helvetica"),
              (std::vector<CStdStr<wchar_t>>{L"Helvetica", L"Helvetica-Bold"}));
    EXPECT_EQ(host.OutstandingBlocks(), 0);
}

TEST_F(ServerFeatures, FindsMastersByTheNameOfTheirOption)
{
    JPServer& server = Begin(HostOf({}, Serving(FeatureDocument(L"KRD"))));
    // A model made by hand, apart from the server's own. The lookup takes the option names from
    // the model passed in and the masters from the server.
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    QnControl* control = model.CreateControl(L"FPMedia", UITypePickOne, L"",
                                             KeyValue(L"*QnUseMaster", L"Master"), false);
    ASSERT_NE(control, nullptr);
    // The key formU1 leads to the name "1: Letterhead", which fits the master with number 1 and so
    // gives job 1041.
    model.CreateControlOptions(L"*QnUseMaster",
                               {{L"None", L"None"}, {L"formU1", L"1: Letterhead"}}, false);
    EXPECT_EQ(server.GetLLMasterJobID(model, L"formU1"), L"1041");
    EXPECT_EQ(server.GetLLMasterJobID(model, L"None"), L""); // "x" is no index, not 0
    // This is the name of an option, not its key, so nothing is found.
    EXPECT_EQ(server.GetLLMasterJobID(model, L"1: Letterhead"), L"");
}

TEST_F(ServerFeatures, AppliesServerDataThePushedWhenAUISessionStarts)
{
    FakeHost::Scenario scenario = Serving(FeatureDocument(L"KRD"));
    // The pushed document differs from the first in the name of pc-1, Gloss instead of Plain, so
    // the name shows which of them is in force.
    scenario.pushOnUpdate = FeatureDocument(L"KRD", L"Gloss");
    FakeHost& host = HostOf({}, scenario);
    JPServer& server = Begin(host);
    server.CheckNewData();
    EXPECT_TRUE(host.WasCalled("UpdateOpenUIData"));
    EXPECT_EQ(server.GetPushedServerData(), nullptr); // forgotten once applied
    // Stops the test before at(), which would throw on a missing key.
    ASSERT_EQ(server.GetDataSet().m_media.count(L"pc-1"), 1u);
    EXPECT_EQ(server.GetDataSet().m_media.at(L"pc-1")->m_name, L"Gloss");
    EXPECT_EQ(DefaultOf(server, L"*Resolution"), L"1200dpi"); // rebuilt over the new records
}

TEST_F(ServerFeatures, PushedServerDataReachesTheModelsUISessionsHaveForThemselves)
{
    FakeHost::Scenario scenario = Serving(FeatureDocument(L"KRD"));
    scenario.pushOnUpdate = FeatureDocument(L"KRD", L"Gloss");
    JPServer& server = Begin(HostOf({}, scenario));
    // The first UI session borrows the device's model. While it is out, the next one gets a
    // separate model, which the pushed data must reach as well.
    QnControlInfo* shared = server.StartUISession(0);
    QnControlInfo* second = server.StartUISession(0); // a second window: a model of its own
    ASSERT_NE(second, shared);
    auto entryName = [](const QnControlInfo& model) {
        KeyValue name;
        // Despite its name the call fills the KeyValue passed in, here with the entry's name.
        model.SetPaperCatalogValues(L"pc-1", name);
        return name.value;
    };
    // Checked before the push, since finding Gloss afterwards proves a change only if the name was
    // Plain until then.
    ASSERT_EQ(entryName(*second), L"Plain");

    server.CheckNewData();
    EXPECT_EQ(entryName(*shared), L"Gloss");
    EXPECT_EQ(entryName(*second), L"Gloss");
    EXPECT_EQ(DefaultOf(server, L"*Resolution"), L"1200dpi");
    server.EndUISession(second);
    server.EndUISession(shared);
}

TEST_F(ServerFeatures, PushedServerDataLeavesEachDeviceItsOwnDefaults)
{
    FakeHost::Scenario scenario = Serving(FeatureDocument(L"KRD"));
    scenario.pushOnUpdate = FeatureDocument(L"KRD", L"Gloss");
    JPServer& server = Begin(HostOf({}, scenario));
    // The job's pdl sends it to the PDD file. Its device index is 1, because the one PPD device
    // takes index 0.
    server.AddJob(0, &HostList{{L"ID", L"7"}, {L"pdl", L"pcl"}}, nullptr);
    QnControlInfo* pcl = server.StartUISession(server.GetJobDevIndex());
    ASSERT_NE(pcl, nullptr);
    ASSERT_NE(pcl, server.GetModel(0));

    server.CheckNewData();
    EXPECT_EQ(DefaultOf(server, L"*Resolution"), L"1200dpi");
    // Rebuilding the defaults after a push must keep the two records apart: index 0 has the host's
    // resolution, index 1 the PCL device's own keys.
    EXPECT_EQ(StrUtl::GetValue(server.GetServerDefaults(1), L"*QnPriority"), L"Normal")
        << "the PCL model's defaults, in a record of its own";
    server.EndUISession(pcl);
}

TEST_F(ServerFeatures, RefreshesMastersAndExpertColourOptionsFromTheHost)
{
    FakeHost::Scenario scenario = Serving(FeatureDocument(L"KRD"));
    scenario.tintwellDocument = FeatureDocument(L"KRD");
    FakeHost& host = HostOf({}, scenario);
    JPServer& server = Begin(host);
    QnControlInfo& model = *server.GetModel(0);
    EXPECT_FALSE(server.UpdateLooseleafMasters(model)); // the host has no text
    // Here the scenario does supply a document, so the update succeeds. The 0 in the recorded call
    // is the device index.
    EXPECT_TRUE(server.UpdateTintwellOptions(model, 0));
    EXPECT_TRUE(host.WasCalled("UpdateTintwellOptions 0"));
    EXPECT_EQ(host.OutstandingBlocks(), 0);
}
