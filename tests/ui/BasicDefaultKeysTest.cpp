// The basic panel's default list and the keys the basic view never takes, over the module's own
// UI sessions on tests/fixtures/ui/basic-panel.ppd.
#include "BasicViewLists.h"
#include "JPBasicControls.h"

#include "FolderInEnvironment.h"
#include "ModuleUISession.h"

#include "JPUISession.h"
#include "QnControlInfo.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<CStdStr<wchar_t>>;

Keys DefaultKeys(long session)
{
    // Starts with an entry that belongs to no result, so a call that appended to the list, or
    // returned early without emptying it, would show in the comparison.
    Keys keys = {L"*left over"};
    JPBasicControls::GetDefaultBasicKeys(session, keys);
    return keys;
}

} // namespace

TEST(BasicDefaultKeys, AreTheShortcutKeysInFileOrderLessUnknownOnesWithTheScopesCopiesKey)
{
    struct Case
    {
        const wchar_t* controlScope;
        JPUIScope scope;
        const wchar_t* copiesKey;
    };
    // The two scopes differ in the key that stands for the copies; the other four keys and their
    // order stay the same.
    const Case cases[] = {{L"KRD", 1, L"*num copies"}, {L"Driver", 3, L"*Qn_COPIES"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.controlScope)));
        // Declared before the session, so it is destroyed after it and the environment setting
        // outlasts the session.
        FolderInEnvironment preferences("XDG_CONFIG_HOME");
        ModuleUISession session({UIFixture("basic-panel.ppd")}, c.scope, c.controlScope);
        EXPECT_EQ(DefaultKeys(session.Id()),
                  (Keys{L"*MediaType", c.copiesKey, L"*PageSize", L"*QnRIPBooklet", L"*Duplex"}));
    }
}

TEST(BasicDefaultKeys, AModelWithoutShortcutLinesOrASessionGoneGivesNone)
{
    FolderInEnvironment preferences("XDG_CONFIG_HOME");
    // Kept outside the inner block, so that the same id can be asked for again once its session
    // has been destroyed.
    long id = -1;
    {
        ModuleUISession session({UIFixture("feature-panels.ppd")});
        id = session.Id();
        EXPECT_EQ(DefaultKeys(id), Keys{});
    }
    EXPECT_EQ(DefaultKeys(id), Keys{});
}

TEST(BasicViewCustomisable, RefusesImageShiftBookletAndExpertColourKeys)
{
    FolderInEnvironment preferences("XDG_CONFIG_HOME");
    ModuleUISession session({UIFixture("basic-panel.ppd")});
    const QnControlInfo& model = *session.Session().GetControlInfo();
    struct Case
    {
        const wchar_t* key;
        bool allowed;
    };
    // An option the model does not know is allowed: the check refuses certain keys and does not
    // test whether a key exists. The split-to-record key passes here too, and is left out of the
    // dialog by the separate list below.
    const Case cases[] = {
        {L"*MediaType", true},         {L"*Duplex", true},         {L"*QnSplitToRec", true},
        {L"*QnRIPBooklet", false},     {L"*QnImageFrontX", false}, {L"*QnTintwellProfile", false},
        {L"*QnNoSuchOption", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        EXPECT_EQ(BasicViewLists::IsCustomizedAllowed(model, c.key), c.allowed);
    }
    Keys split;
    model.GetSplitToRecKeys(split);
    EXPECT_EQ(split, Keys{L"*QnSplitToRec"}) << "the keys the dialog leaves out as well";
}
