// Broken and crafted description files: each loads in bounded time, without a fault, into a model
// whose constraints refer only to what it holds. Run under the sanitizer build as well.

#include "FileContents.h"
#include "ModelFixtures.h"
#include "QnModelResult.h"
#include "QnOptionControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// A file of the test program's own, removed when the program ends.
class RobustnessFile
{
public:
    explicit RobustnessFile(std::filesystem::path path) : m_path(std::move(path)) {}
    ~RobustnessFile()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    RobustnessFile(const RobustnessFile&) = delete;
    RobustnessFile& operator=(const RobustnessFile&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    const std::filesystem::path m_path;
};

// The first line of every description file; a file without it is not read.
constexpr char FirstLine[] = "*PPD-Adobe: \"4.3\"\n";

std::string Described(const std::string& statements)
{
    return FirstLine + statements;
}

// Writes the bytes to a description file and loads it into `model`: the reader's result.
int32_t LoadBytesInto(QnControlInfo& model, const std::string& bytes)
{
    // Named per process: other test runs may share the folder.
    static const RobustnessFile file(std::filesystem::path(testing::TempDir()) /
                                     ("reader-robustness-" + std::to_string(getpid()) + ".ppd"));
    const std::string path = file.Path().string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return model.LoadFile(CStdStr<wchar_t>(path.c_str()));
}

// Writes the bytes to a description file and loads it; the model is checked and handed back.
// What begins with the first line reads; what does not is refused, an empty file is not read.
std::unique_ptr<QnControlInfo> LoadBytes(const std::string& bytes,
                                         CTRL_SCOPE scope = ScopeJobManagement)
{
    auto model = std::make_unique<QnControlInfo>(false, true, scope, PdlPostScript,
                                                 LanguageTraditionalChinese);
    const int32_t result = LoadBytesInto(*model, bytes);
    const bool beginsWithFirstLine = bytes.rfind("*PPD-Adobe:", 0) == 0;
    EXPECT_TRUE(result == kModelResultOk || (bytes.empty() && result == kModelResultFailed) ||
                (!beginsWithFirstLine && result == kModelResultNotDescriptionFile))
        << result;
    return model;
}

TEST(ReaderRobustness, EveryCutOfTheKitchenSinkKeepsWhatWasReadBeforeIt)
{
    const std::string text = FileContents(ModelFixturePath("kitchen-sink.ppd"));
    const std::vector<std::wstring> all = ControlKeywords(*LoadBytes(text));
    const std::set<std::wstring> full(all.begin(), all.end());
    for (std::size_t length = 0; length < text.size(); length += 5) {
        const auto model = LoadBytes(text.substr(0, length));
        ASSERT_EQ(model->CheckConstraintLinks(), "") << "cut at " << length;
        // A statement cut off by the end builds nothing of its own.
        for (const std::wstring& keyword : ControlKeywords(*model))
            ASSERT_EQ(full.count(keyword), 1u) << "cut at " << length;
    }
}

TEST(ReaderRobustness, MutatedKitchenSinks)
{
    const std::string text = FileContents(ModelFixturePath("kitchen-sink.ppd"));
    const std::string pieces[] = {"\"",
                                  "<",
                                  ">",
                                  ":",
                                  "/",
                                  ";",
                                  "(",
                                  ")",
                                  "#",
                                  "*",
                                  "\n",
                                  "\t",
                                  "*End",
                                  "*%QuarnFlags",
                                  "*%RelayTable",
                                  "*OpenUI",
                                  "*CloseUI",
                                  "*%QuarnGroup",
                                  "# Keyword Index",
                                  "# Table Data",
                                  std::string(1, '\0'),
                                  "\xff\xfe"};
    std::mt19937 random(20240611);
    for (int variant = 0; variant < 300; ++variant) {
        std::string mutated = text;
        for (int edit = 0; edit < 12; ++edit) {
            const std::size_t at = random() % mutated.size();
            const std::size_t span = random() % 64;
            switch (random() % 3) {
            case 0:
                mutated.erase(at, span);
                break;
            case 1:
                mutated.insert(at, mutated.substr(random() % mutated.size(), span));
                break;
            default:
                mutated.insert(at, pieces[random() % std::size(pieces)]);
            }
        }
        const auto model = LoadBytes(mutated, variant % 2 ? ScopeDriver : ScopeJobManagement);
        model->InitControls(model->GetScope());
        ASSERT_EQ(model->CheckConstraintLinks(), "") << "variant " << variant;
    }
}

std::string Repeat(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// A relay table whose key count and row count are both large: each row has a number for every 32
// keys, so reading a column row by row from the start would take rows x columns^2 steps.
std::string LargeRelayTable()
{
    std::string text = Described("*%RelayTable: large\n*% # Keyword Index\n*% #*Tray\n");
    for (int key = 0; key < 20000; ++key)
        text += "*% T" + std::to_string(key) + "/Tray\n";
    text += "*% # Table Data\n";
    const std::string row = "*%" + Repeat(" 4294967295", 625) + "\n";
    return text + Repeat(row, 2000) + "*% # End\n";
}

// Many preferred printers and many options the relay table takes away from all of them.
std::string ManyPrinters()
{
    std::string text = Described("*%QuarnGroupName FPMedia/Media: True\n");
    text += "*%QuarnFlags *QnVVPreference: Command\n*%QuarnGroup *QnVVPreference: FPMedia/M\n"
            "*OpenUI *QnVVPreference/P: PickOne\n*DefaultQnVVPreference: None\n";
    for (int printer = 0; printer < 200; ++printer)
        text += "*QnVVPreference P" + std::to_string(printer) + "/P: \"\"\n";
    text += "*CloseUI: *QnVVPreference\n*%QuarnFlags *Tray: Command\n"
            "*%QuarnGroup *Tray: FPMedia/M\n*OpenUI *Tray/T: PickOne\n*DefaultTray: T0\n";
    for (int option = 0; option < 100; ++option)
        text += "*Tray T" + std::to_string(option) + "/T: \"\"\n";
    text += "*CloseUI: *Tray\n*%RelayTable: none\n*% # Keyword Index\n*% #*Tray\n";
    for (int option = 0; option < 100; ++option)
        text += "*% T" + std::to_string(option) + "/T\n";
    return text + "*% # Table Data\n*% 0 0 0 0\n*% # End\n";
}

TEST(ReaderRobustness, CraftedFilesEndInTime)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"hex groups that rebuild themselves",
         Described("*%QuarnGroupName FPMedia/<" + Repeat("3C>", 200000) + ": True\n*% end\n")},
        {"large relay table", LargeRelayTable()},
        {"many printers", ManyPrinters()},
        {"an unclosed quotation mark",
         Described("*%QuarnGroupName FPMedia/Media: True\n*%QuarnFlags *A: Command\n"
                   "*%QuarnGroup *A: FPMedia/Media\n*OpenUI *A/A: PickOne\n*DefaultA: x\n"
                   "*A x/X: \"" +
                   Repeat("no end ", 100000))},
        {"a line without end", Described(Repeat("*%QuarnFlags", 1) + std::string(3000000, 'x'))},
        {"block openers only", Described(Repeat("*%QuarnFlags *A: Command\n", 100000))},
        {"a text after a NUL",
         Described("*%QuarnGroupName FPMedia/Media: True\n" + std::string(1, '\0') +
                   "*%QuarnGroupName FPLayout/Layout: True\n")},
        {"statement words only",
         Described("*%QuarnGroupName *%QuarnParent *%QuarnFlags *UIConstraints *%QnShortcut "
                   "*ColorDevice *%QuarnSpecialOption *OpenGroup *CloseGroup *%QuarnValue "
                   "*%QuarnKeyAttribute *%QuarnAttribute *PCFileName *ParamCustomPageSize "
                   "*%ParamCustomPrintSize *%ParamCustomCoverSize *DefaultFont *%QnFontAttrib "
                   "*PaperDimension *ImageableArea *HWMargins *%QuarnSubGroupName "
                   "*%QuarnSubGroup *%PaperFeedDirection *%RelayTable")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadBytes(c.text)->CheckConstraintLinks(), "");
    }
}

TEST(ReaderRobustness, ManyPrintersGiveOneConstraintPerMissingOptionAndPrinter)
{
    const auto model = LoadBytes(ManyPrinters());
    const QnOptionControl* preference = model->FindOptionControl(L"*QnVVPreference");
    ASSERT_NE(preference, nullptr);
    // The one row has no option, so every option of the table is available on no printer and
    // forbids each of the 199 printers after the first option.
    std::size_t constraints = 0;
    for (const auto& option : preference->GetOptions())
        constraints += option->GetConstraintList().size();
    EXPECT_EQ(constraints, 199u * 100u);
}

// A file of stray bytes used to load as a device without options: what does not begin as a PPD
// or PDD file does is refused by both readers, and the model is left as it was.
TEST(ReaderRobustness, AFileThatDoesNotBeginAsADescriptionFileIsRefused)
{
    const std::string kitchenSink = FileContents(ModelFixturePath("kitchen-sink.ppd"));
    const std::string statements = kitchenSink.substr(kitchenSink.find('\n') + 1);
    std::mt19937 random(146);
    std::string strayBytes(3000, '\0');
    for (char& byte : strayBytes)
        byte = static_cast<char>(random());
    struct Case
    {
        const char* name;
        std::string text;
        int32_t result;
    };
    const Case cases[] = {
        {"random bytes", strayBytes, kModelResultNotDescriptionFile},
        {"statements without the first line", statements, kModelResultNotDescriptionFile},
        {"a comment before the first line", "*% note\n" + kitchenSink,
         kModelResultNotDescriptionFile},
        {"the keyword without its colon", "*PPD-Adobe \"4.3\"\n" + statements,
         kModelResultNotDescriptionFile},
        {"blank lines before the first line", "\n \t\r\n" + kitchenSink, kModelResultOk},
        {"the first line alone", FirstLine, kModelResultOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QnControlInfo fromFile(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
        EXPECT_EQ(LoadBytesInto(fromFile, c.text), c.result);
        QnControlInfo inMemory(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
        EXPECT_EQ(inMemory.LoadDescription(c.text), c.result);
        if (c.result == kModelResultOk)
            continue;
        for (const QnControlInfo* model : {&fromFile, &inMemory}) {
            EXPECT_TRUE(ControlKeywords(*model).empty());
            EXPECT_EQ(model->GetManufacturer(), L"Quarn");
        }
    }
}

} // namespace
