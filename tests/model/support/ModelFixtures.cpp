/*
 * Loads description files from the fixtures folder into models and reads control keywords and
 * option texts back as plain vectors, which a test can compare in one expectation. Loading joins
 * the path, builds the model and checks the load result; the readers then walk the model's
 * controls or look up one option control by keyword.
 */
#include "ModelFixtures.h"

#include "QnGroupControl.h"
#include "QnOptionControl.h"
#include "StrFmt.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::string ModelFixturePath(const std::string& name)
{
    return FixturesDir() + "/model/" + name;
}

CStdStr<wchar_t> WidePath(const std::filesystem::path& path)
{
    return StrFmt::string2String(path.string());
}

std::unique_ptr<QnControlInfo> LoadModelFixture(const std::string& name, CTRL_SCOPE scope,
                                                eLanguage language)
{
    auto model = std::make_unique<QnControlInfo>(/*convertPPD=*/false, /*hasServer=*/true, scope,
                                                 PdlPostScript, language);
    const std::string path = ModelFixturePath(name);
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and so can't stand in
    // a function that returns one. After a failed load the caller still gets a model that is not
    // null.
    EXPECT_EQ(model->LoadFile(CStdStr<wchar_t>(path.c_str())), kModelResultOk) << path;
    return model;
}

std::vector<std::wstring> ControlKeywords(const QnControlInfo& model)
{
    std::vector<QnControl*> controls;
    model.GetGroupControl().GetMapControls(controls);
    std::vector<std::wstring> keywords;
    for (const QnControl* control : controls)
        keywords.push_back(control->GetKeyword());
    return keywords;
}

namespace {

// Field is a callable that takes a QnOption and returns its text, so keys and display names share
// one lookup and one loop.
template <typename Field>
std::vector<std::wstring> OptionFields(const QnControlInfo& model, const std::wstring& keyword,
                                       Field field)
{
    std::vector<std::wstring> fields;
    if (const QnOptionControl* control = model.FindOptionControl(keyword)) {
        for (const auto& option : control->GetOptions())
            fields.push_back(field(*option));
    }
    return fields;
}

} // namespace

std::vector<std::wstring> OptionKeys(const QnControlInfo& model, const std::wstring& keyword)
{
    return OptionFields(model, keyword, [](const QnOption& option) { return option.GetKey(); });
}

std::vector<std::wstring> OptionNames(const QnControlInfo& model, const std::wstring& keyword)
{
    return OptionFields(model, keyword,
                        [](const QnOption& option) { return option.GetDisplayName(); });
}
