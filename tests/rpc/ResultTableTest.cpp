// The result table: names and messages by code, the last entry of a code answering.
#include "cbasic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the lookup of ConcordResult codes in three ways: chosen codes with their exact texts, a
// scan from 0 down to -1300 that counts the entries, and the form that allocates its result. A
// code without an entry gives null for both name and message, while an entry without a text of its
// own gives a placeholder containing its name.
TEST(ResultTable, LooksUpNamesAndMessages)
{
    struct Case
    {
        ConcordResult code;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {0, "CONCORD_RESULT_OK", "Operation completed successfully."},
        {-909, "CONCORD_RESULT_PSERVER_NO_SUCH_OBJECT",
         "Object does not exist. Note: This is the same as "
         "CONCORD_RESULT_PSERVER_AUTH_NO_SUCH_OBJECT. Not a typo"},
        {-652, "CONCORD_RESULT_CORP_LDAP_NO_SUCH_OBJECT",
         "<no description for CONCORD_RESULT_CORP_LDAP_NO_SUCH_OBJECT>"},
        {-120, "CONCORD_RESULT_SFTP_ADDRBOOK_ERROR",
         "<no description for CONCORD_RESULT_SFTP_ADDRBOOK_ERROR>"},
        {-1204, "CONCORD_RESULT_PCAT_ENAME_ERR", "Paper catalog Engine Name error"},
        {-4, nullptr, nullptr},
        {1, nullptr, nullptr},
        {-650, nullptr, nullptr},
        {-1300, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const char* name = trpc_enum_ConcordResult_get_name(c.code);
        const char* message = trpc_enum_ConcordResult_get_description(c.code);
        EXPECT_EQ(name == nullptr, c.name == nullptr);
        EXPECT_EQ(message == nullptr, c.message == nullptr);
        if (c.name != nullptr) {
            EXPECT_STREQ(name, c.name);
            EXPECT_STREQ(message, c.message);
        }
        // Compares pointers, not text: both entry points must return the same string, or both
        // null.
        EXPECT_EQ(trpc_retry_trpc_blocking_trpc_enum_ConcordResult_get_name(c.code), name);
    }
}

TEST(ResultTable, EveryCodeHasOneNameAndAMessage)
{
    int named = 0;
    int undescribed = 0;
    for (ConcordResult code = 0; code >= -1300; --code) {
        const char* name = trpc_enum_ConcordResult_get_name(code);
        // The numbering has gaps, so a null name is passed over and not treated as an error.
        if (name == nullptr)
            continue;
        ++named;
        // A std::string must not be built from null, so this line relies on every named code
        // having a message.
        const std::string message = trpc_enum_ConcordResult_get_description(code);
        EXPECT_FALSE(message.empty()) << code;
        if (message.rfind("<no description for ", 0) == 0)
            ++undescribed;
    }
    // These totals fix the table's size: 196 names, of which 127 have a text of their own. Adding
    // or removing an entry in this range means changing them.
    EXPECT_EQ(named, 196);
    EXPECT_EQ(undescribed, 69);
}

TEST(ResultTable, ResultNameIsAnAllocatedCopy)
{
    char* name = nullptr;
    concord_getResultName(-12, &name);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "CONCORD_RESULT_INVALID_HANDLE");
    // A different address shows that the caller owns the copy and may free it.
    EXPECT_NE(name, trpc_enum_ConcordResult_get_name(-12));
    concord_free(name);
    // name still holds the freed address, so the null expected next must be stored by this call.
    concord_getResultName(-4, &name);
    EXPECT_EQ(name, nullptr);
}

} // namespace
