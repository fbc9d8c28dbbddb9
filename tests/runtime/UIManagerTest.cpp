// The UI manager: UI types and session names by scope, the module's own host program, and the
// summary panels a host embeds, built through a recording panel over the module's control data.
#include "FakeHost.h"
#include "FakeToolkit.h"
#include "FolderInEnvironment.h"
#include "TestDevices.h"

#include "JPCtrlData.h"
#include "JPSummaryPanel.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "propdeck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Converts character by character, one wchar_t to one char, so it gives the right text for ASCII
// only. The texts the tests compare are ASCII; a case with other characters would need a real
// conversion here.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A summary panel that writes down what it is given, one line per call.
class RecordingPanel : public JPSummaryPanel
{
public:
    RecordingPanel(int32_t session, bool keyUsed) : m_session(session), m_keyUsed(keyUsed) {}

    void AddSettingHeader(const CStdStr<wchar_t>& title) override
    {
        m_calls.push_back("column '" + Narrow(title) + "'");
    }
    // The header comes first, then each row as key/text: a group G1 titled Paper with one row Size
    // becomes "group G1/Paper: Size/Size", followed by " (open)" if the group starts unfolded. The
    // tests compare these lines as text, so a change of format must be made in their expected
    // calls too.
    void AddGroup(const KeyValue& header, const std::vector<KeyValue>& rows, bool open) override
    {
        std::string line = "group " + Narrow(header.key) + "/" + Narrow(header.value) + ":";
        for (const KeyValue& row : rows)
            line += " " + Narrow(row.key) + "/" + Narrow(row.value);
        m_calls.push_back(line + (open ? " (open)" : ""));
    }
    // Written as group index, dot, column index. The quotes keep an empty value visible: "values
    // 0.0: ''" is one empty value, while "values 0.0:" would be none.
    void AddGroupSettings(int32_t group, int32_t column,
                          const std::vector<CStdStr<wchar_t>>& values) override
    {
        std::string line = "values " + std::to_string(group) + "." + std::to_string(column) + ":";
        for (const CStdStr<wchar_t>& value : values)
            line += " '" + Narrow(value) + "'";
        m_calls.push_back(line);
    }
    void InitUIs() override { m_calls.push_back("init"); }
    void SetGroupWidth(int32_t width) override
    {
        m_calls.push_back("width " + std::to_string(width));
    }
    bool IsKeyUsed() const override { return m_keyUsed; }
    bool UpdateSetting(const KeyValue& setting, int32_t column) override
    {
        m_calls.push_back("update " + Narrow(setting.key) + "=" + Narrow(setting.value) + " in " +
                          std::to_string(column));
        return true;
    }
    int32_t GetSessionID() const override { return m_session; }
    // The panel's own address serves as its window handle, which lets the factory find the panel
    // again by comparing pointers.
    void* GetWindow() override { return this; }

    std::vector<std::string> m_calls;

private:
    int32_t m_session;
    bool m_keyUsed;
};

// Registers itself as the module's panel factory for as long as it lives, so panels the module
// asks for are made here. It owns them; callers get plain pointers.
class RecordingPanels : public JPSummaryPanelFactory
{
public:
    RecordingPanels() { SetJPSummaryPanelFactory(this); }
    ~RecordingPanels() override { SetJPSummaryPanelFactory(nullptr); }

    // The pointer handed out stays valid while further panels are added, since the vector holds
    // unique_ptrs and the panels themselves do not move. It ends with DeletePanel or with the
    // factory.
    JPSummaryPanel* CreatePanel(int32_t session, void*) override
    {
        m_panels.push_back(std::make_unique<RecordingPanel>(session, keyUsed));
        return m_panels.back().get();
    }
    // Compares addresses without dereferencing the window, so a pointer to something else, or
    // null, simply gives null.
    JPSummaryPanel* FindPanel(void* window) override
    {
        for (const auto& panel : m_panels) {
            if (panel.get() == window)
                return panel.get();
        }
        return nullptr;
    }
    // Erasing the entry destroys the panel along with its recorded calls. A pointer that is not
    // held here removes nothing.
    void DeletePanel(JPSummaryPanel* panel) override
    {
        m_panels.erase(std::remove_if(m_panels.begin(), m_panels.end(),
                                      [&](const auto& held) { return held.get() == panel; }),
                       m_panels.end());
    }

    bool keyUsed = false; // of the panels made next
    std::vector<std::unique_ptr<RecordingPanel>> m_panels;
};

// A host's list; a null text stays null.
class SummaryList
{
public:
    // The casts are there because the host structure takes non-const text, while the cases pass
    // string literals; nothing may write through these pointers.
    SummaryList(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> pairs)
    {
        for (const auto& [key, value] : pairs)
            m_entries.push_back({const_cast<wchar_t*>(key), const_cast<wchar_t*>(value)});
        // The list points into m_entries, so it is filled in after the last push_back: a growing
        // vector may move its storage and leave an earlier pointer dangling.
        m_list = {m_entries.data(), static_cast<int32_t>(m_entries.size())};
    }
    const SDMKeyValueList* get() const { return &m_list; }

private:
    std::vector<SDMKeyValue> m_entries;
    SDMKeyValueList m_list{};
};

// Runs one host session per test against a fake host with a single device. The members are
// constructed before the session begins and destroyed after the destructor's body has ended it, so
// the fakes and the panel factory outlast the session that uses them.
class UIManagerSummary : public testing::Test
{
protected:
    UIManagerSummary()
    {
        EXPECT_EQ(JP1_1BeginSession(m_host.Table(), &m_handle), 0u);
        // Waits without a time limit until the session reports its server ready, so a server that
        // does not come up shows as a hanging test.
        while (JP1_1IsServerReady(m_handle) == 0)
            std::this_thread::yield();
    }
    ~UIManagerSummary() override
    {
        JP1_1EndSession(m_handle);
        JP1_1DllEnd();
    }

    // The recorded calls of a panel built from the list.
    std::vector<std::string> Built(const SummaryList& list)
    {
        void* panel = nullptr;
        int parent = 0;
        // The address of a local int stands in for the parent window; a null parent is refused.
        EXPECT_EQ(JP1_1CreateSummaryUI(m_handle, &parent, nullptr, 1, list.get(), &panel), 0u);
        RecordingPanel* found = static_cast<RecordingPanel*>(m_panels.FindPanel(panel));
        // Without a panel the result is empty, so the caller's comparison fails instead of a null
        // pointer being followed.
        if (found == nullptr)
            return {};
        // Copied before the deletion, which destroys the panel and the vector inside it.
        std::vector<std::string> calls = found->m_calls;
        EXPECT_EQ(JP1_1DeleteSummaryUI(panel), 0u);
        return calls;
    }

    // Declared first, so the folder is set up before the other members are constructed and is
    // given back after they are gone.
    FolderInEnvironment preferences{"XDG_CONFIG_HOME"};
    FakeToolkit toolkit;
    TestDevices devices;
    FakeHost m_host{ServingDocument(ServerDocument({Device(L"lx6000")}))};
    RecordingPanels m_panels;
    void* m_handle = nullptr;
};

} // namespace

TEST(UIManager, TakesUITypeSessionPrefixAndSavingFromTheScope)
{
    struct Case
    {
        JPUIScope scope;
        JP_UI_TYPE type;
        const wchar_t* name;
        bool changedOnly;
    };
    // Scopes 1 to 6 each have a UI type. The values just outside, 0 and 7, and a negative one give
    // the unknown type, yet still the KRD prefix, and do not save changes only.
    const Case cases[] = {
        {1, JPUITypeKRD, L"KRD_s", true},           {2, JPUITypeKRDCorvane, L"KRD_s", true},
        {3, JPUITypeDriver, L"Driver_s", false},    {4, JPUITypeHotFolder, L"HF_s", false},
        {5, JPUITypeVirtualPrinter, L"VP_s", false}, {6, JPUITypeImpose, L"Impose_s", false},
        {0, JPUITypeUnknown, L"KRD_s", false},      {7, JPUITypeUnknown, L"KRD_s", false},
        {-1, JPUITypeUnknown, L"KRD_s", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        const JPUIManager manager(c.scope);
        EXPECT_EQ(manager.GetUIType(), c.type);
        EXPECT_EQ(manager.GetSessionName(L"s"), c.name);
        EXPECT_EQ(manager.IsChangedOnly(), c.changedOnly);
        EXPECT_TRUE(manager.NeedShowUI());
        EXPECT_EQ(manager.IsImpose(), c.scope == 6);
    }
    EXPECT_EQ(JPUIManager(3).GetSessionName(L"default"), L"Driver_default");
}

TEST(UIManager, KnowsTheModulesOwnHostProgramByItsName)
{
    struct Case
    {
        const char* path;
        bool host;
    };
    // The whole last part of the path has to match: a longer name that begins with it does not
    // count, nor does a folder of that name further up.
    const Case cases[] = {
        {"/usr/local/bin/deckrun", true},
        {"deckrun", true},
        {"/opt/deck/deckrun-old", false},
        {"/home/deckrun/bin/jobs", false},
        {"/usr/bin/JobManager", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsModuleHostProgram(c.path), c.host) << c.path;
}

TEST(UIManager, AWindowWithoutHostWindowHasNoParentWithoutAnActiveWindow)
{
    JPUIManager manager(1);
    int hostWindow = 0;
    manager.FindParentWindow(&hostWindow);
    EXPECT_EQ(manager.GetParentWindow(), &hostWindow);
    // A second search replaces the first result, so the earlier host window must not linger.
    manager.FindParentWindow(nullptr);
    EXPECT_EQ(manager.GetParentWindow(), nullptr);
}

TEST_F(UIManagerSummary, BuildsTheClosedGroupsOfAHostsListInTwoPasses)
{
    struct Case
    {
        const char* name;
        SummaryList list;
        std::vector<std::string> calls;
    };
    // All groups are expected before the column, and their values after it, numbered by group. An
    // empty pair closes a group, so in the second case G2, which has none after it, is dropped. In
    // the third, the extra empty pair adds no group and G2 still gets index 1.
    const Case cases[] = {
        {"a header, two rows and an empty pair",
         {{L"G1", L"Paper"}, {L"Size", L"A4"}, {L"Type", L"Plain"}, {L"", L""}},
         {"group G1/Paper: Size/Size Type/Type (open)", "column ''", "values 0.0: 'A4' 'Plain'",
          "init", "width -1"}},
        {"an unclosed last group",
         {{L"G1", L"Paper"}, {L"Size", L"A4"}, {L"", L""}, {L"G2", L"Finish"}, {L"Staple", L"On"}},
         {"group G1/Paper: Size/Size (open)", "column ''", "values 0.0: 'A4'", "init",
          "width -1"}},
        {"two empty pairs in a row",
         {{L"G1", L"Paper"}, {L"Size", L"A4"}, {L"", L""}, {L"", L""}, {L"G2", L"Finish"},
          {L"Staple", L"On"}, {L"", L""}},
         {"group G1/Paper: Size/Size (open)", "group G2/Finish: Staple/Staple (open)",
          "column ''", "values 0.0: 'A4'", "values 1.0: 'On'", "init", "width -1"}},
        {"null texts read as empty",
         {{L"G1", L"Paper"}, {L"Size", nullptr}, {nullptr, nullptr}},
         {"group G1/Paper: Size/Size (open)", "column ''", "values 0.0: ''", "init",
          "width -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Built(c.list), c.calls);
    }
}

TEST_F(UIManagerSummary, AnEmptyListOrNoParentGivesNoPanelAndKeepsNoSession)
{
    // Starts as a non-null pointer, so the check for null below proves that the failed call
    // cleared it.
    void* panel = &m_panels;
    int parent = 0;
    const SummaryList empty{};
    EXPECT_NE(JP1_1CreateSummaryUI(m_handle, &parent, nullptr, 1, empty.get(), &panel), 0u);
    EXPECT_EQ(panel, nullptr);
    const SummaryList list{{L"G1", L"Paper"}, {L"Size", L"A4"}, {L"", L""}};
    // This list is a valid one, so the refusal comes from the missing parent alone.
    EXPECT_NE(JP1_1CreateSummaryUI(m_handle, nullptr, nullptr, 1, list.get(), &panel), 0u);
    EXPECT_EQ(GetGlobalData()->GetNewUISessionID(), 0); // every slot still free
}

TEST_F(UIManagerSummary, AJobSummaryLeavesOutAGroupWithoutKeys)
{
    int32_t id = -1;
    ASSERT_EQ(JP1_1BeginUISession(m_handle, nullptr, 1, &id), 0u);
    int parent = 0;
    // The middle group has no keys and takes no index either: FPWorkflow, third in the list, has
    // its values recorded as group 1.
    JPSummaryPanel* panel = JPUIManager::CreateJobSummaryUI(
        id, &parent, {{L"FPMedia", L"Media"}, {L"NoSuchGroup", L"Empty"}, {L"FPWorkflow", L"Flow"}},
        {{L"*QnPriority", L"Rush"}, {L"*PageSize", L"Letter"}});
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string>& calls = static_cast<RecordingPanel*>(panel)->m_calls;
    // Has to stop the test on a mismatch, because the lines below index into the calls.
    ASSERT_EQ(calls.size(), 7u) << testing::PrintToString(calls);
    // rfind with position 0 asks whether the line starts with this text; the rest of the media
    // group's rows is left open.
    EXPECT_EQ(calls[0].rfind("group FPMedia/Media: *PageSize/", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "group FPWorkflow/Flow: *QnPriority/Priority (open)");
    EXPECT_EQ(calls[2], "column ''");
    EXPECT_EQ(calls[3].rfind("values 0.0: 'Letter'", 0), 0u) << calls[3];
    EXPECT_EQ(calls[4], "values 1.0: 'Rush'");
    JP1_1DeleteUISession(id);
}

TEST_F(UIManagerSummary, AnUpdateStarsHostKeysOnlyForAPanelOfOptionKeys)
{
    // One key without a star and one that has it already, which must not get a second.
    const SummaryList list{{L"PageSize", L"A4"}, {L"*Duplex", L"None"}};
    for (bool keyUsed : {true, false}) {
        SCOPED_TRACE(keyUsed);
        // Set before the panel is created, since CreatePanel copies the flag into the new panel.
        m_panels.keyUsed = keyUsed;
        void* window = nullptr;
        int parent = 0;
        const SummaryList groups{{L"G1", L"Paper"}, {L"Size", L"A4"}, {L"", L""}};
        ASSERT_EQ(JP1_1CreateSummaryUI(m_handle, &parent, nullptr, 1, groups.get(), &window), 0u);
        auto* panel = static_cast<RecordingPanel*>(m_panels.FindPanel(window));
        // Drops the calls made while building, leaving those of the update to compare.
        panel->m_calls.clear();
        EXPECT_EQ(JP1_1UpdateSummaryUI(m_handle, window, list.get()), 0u);
        const std::string pageSize = keyUsed ? "update *PageSize=A4 in 0" : "update PageSize=A4 in 0";
        EXPECT_EQ(panel->m_calls,
                  (std::vector<std::string>{pageSize, "update *Duplex=None in 0"}));
        EXPECT_EQ(JP1_1DeleteSummaryUI(window), 0u);
    }
    // An address the factory does not hold: both calls must report an error.
    int notAPanel = 0;
    EXPECT_NE(JP1_1UpdateSummaryUI(m_handle, &notAPanel, list.get()), 0u);
    EXPECT_NE(JP1_1DeleteSummaryUI(&notAPanel), 0u);
}
