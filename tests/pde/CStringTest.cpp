/*
 * Pins down the difference between absent text, which converts to a null pointer, and empty text,
 * which converts to a pointer to "", although the two compare equal and both report empty. The
 * other tests build on this: they check what construction, assignment and in-place edits leave
 * behind, including whether an absent string stays absent.
 */
#include "CString.h"

#include "CFString.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CString, AbsentAndEmptyTextDifferOnlyAsPointer)
{
    CString absent;
    CString empty("");
    EXPECT_TRUE(absent.Empty());
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(static_cast<const char*>(absent), nullptr);
    ASSERT_NE(static_cast<const char*>(empty), nullptr);
    EXPECT_STREQ(empty, "");
    EXPECT_TRUE(absent == empty);
    EXPECT_EQ(CString(nullptr).Size(), 0u);
}

TEST(CString, FromCFStringTakesTheSystemEncodingsBytes)
{
    const CString text(CFString(L"caf\u00e9"));
    EXPECT_STREQ(text, "caf\xc3\xa9");
    EXPECT_EQ(text.Size(), 5u);
    EXPECT_EQ(static_cast<const char*>(CString(CFString())), nullptr);

    CString assigned("old");
    // Assigning a null CFString leaves empty text, whereas constructing from one, as above, leaves
    // the string absent.
    assigned = CFString();
    ASSERT_NE(static_cast<const char*>(assigned), nullptr);
    EXPECT_STREQ(assigned, "");
}

TEST(CString, AssigningItsOwnBufferKeepsTheText)
{
    CString text("keep");
    // The source is the object's own buffer, so its text must not be lost before it has been
    // copied.
    text = static_cast<const char*>(text);
    EXPECT_STREQ(text, "keep");
}

TEST(CString, PlusAppendsInPlace)
{
    CString absent;
    // The operator changes its left operand, so the result can be dropped. Appending "" does not
    // turn absent text into empty text.
    absent + "";
    EXPECT_EQ(static_cast<const char*>(absent), nullptr);
    absent + "ab";
    EXPECT_STREQ(absent, "ab");
    EXPECT_EQ(absent.Size(), 2u);
    CString& same = absent + "c";
    EXPECT_EQ(&same, &absent);
    EXPECT_STREQ(absent, "abc");
}

TEST(CString, EditsWithinTheText)
{
    CString banana("banana");
    // Only the first match is replaced: b-a-nana becomes b-xy-nana.
    banana.Replace(CString("a"), CString("xy"));
    EXPECT_STREQ(banana, "bxynana");
    banana.Replace(CString("q"), CString("z"));
    EXPECT_STREQ(banana, "bxynana");

    CString text("abcdef");
    text.Insert(3, "XY");
    EXPECT_STREQ(text, "abcXYdef");
    text.Insert(99, "no");
    text.Insert(0, "");
    EXPECT_STREQ(text, "abcXYdef");
    text.Remove(3, 2);
    EXPECT_STREQ(text, "abcdef");
    // The count is cut to what is left: from position 4 of six characters, 100 removes just "ef".
    text.Remove(4, 100);
    EXPECT_STREQ(text, "abcd");

    CString absent;
    // Insert leaves an absent string absent even at position 0, unlike +, which creates the text.
    absent.Insert(0, "x");
    EXPECT_EQ(static_cast<const char*>(absent), nullptr);
}

TEST(CString, ContainsIgnoresCase)
{
    EXPECT_TRUE(CString("my.ppd").Contains("PPD"));
    EXPECT_TRUE(CString("My.PPD").Contains("my"));
    EXPECT_FALSE(CString("my.ppd").Contains("pdf"));
    EXPECT_FALSE(CString().Contains("a"));
    EXPECT_FALSE(CString("a").Contains(nullptr));
}
