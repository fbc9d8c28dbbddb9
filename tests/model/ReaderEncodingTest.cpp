// Description files read in the encoding they declare.

#include "ModelFixtures.h"
#include "QnGroupControl.h"

#include <gtest/gtest.h>

namespace {

// Loads a UTF-8 file and checks that option names and a group name keep their non-ASCII letters as
// single characters.
TEST(ReaderEncoding, ReadsUtf8TranslationsWhereverTheDeclarationsValueStands)
{
    const auto model = LoadModelFixture("reader/utf8-declared-apart.ppd");
    EXPECT_EQ(
        OptionNames(*model, L"*MediaType"),
        (std::vector<std::wstring>{L"Normalpapier", L"Schweres Papier (\u00FCber 200 g/m\u00B2)"}));
    // Stays empty if no FPMedia group is listed, and the comparison below then fails.
    std::wstring media;
    for (const QnGroup& group : model->GetGroupControl().GetGroupList()) {
        if (group.key == L"FPMedia")
            media = group.value;
    }
    EXPECT_EQ(media, L"Medien & F\u00E4cher");
}

} // namespace
