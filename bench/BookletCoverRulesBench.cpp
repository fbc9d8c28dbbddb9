// The cover content choices of a booklet page
// (BookletCoverRules::SetCoverContentItemFreeConstraints) on a device with 10 cover trays and 2000
// constraint lines, headless, beside the same number of bare
// QnControlInfo::IsControlOptionConstrainedByOption questions: the model's share of the work. Nine
// trays rule out the separate pages, so the search visits them all.
#include "ModuleUISession.h"

#include "BookletCoverRules.h"
#include "BookletPageControls.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

#include <benchmark/benchmark.h>

#include <wx/filename.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int TrayCount = 10;
constexpr int FillerOptions = 400; // each gives four constraint lines

// The first entry must stay "PrePrinted": WriteDevice names it as the default in its text and
// skips index 0 when it constrains the trays.
const char* const InputTypes[] = {"PrePrinted", "MultiPageNoSpine", "SinglePageSpread",
                                  "TwoPageSpread"};

void Declare(std::ostream& out, const std::string& key)
{
    out << "*%QuarnFlags *" << key << ": Command\n*%QuarnGroup *" << key << ": FPLayout/Layout\n";
}

// Writes a pick-one option with choices numbered from 0 and the first as default: prefix "T" and
// count 10 give T0 to T9, shown as "T 0" to "T 9".
void PickOne(std::ostream& out, const std::string& key, const std::string& prefix, int count)
{
    Declare(out, key);
    out << "*OpenUI *" << key << "/" << key << ": PickOne\n*Default" << key << ": " << prefix
        << "0\n";
    for (int i = 0; i < count; ++i)
        out << "*" << key << " " << prefix << i << "/" << prefix << " " << i << ": \"\"\n";
    out << "*CloseUI: *" << key << "\n";
}

// States the pair in both directions, so each call adds two lines to the count WriteDevice keeps.
void Constraint(std::ostream& out, const std::string& a, const std::string& b)
{
    out << "*UIConstraints: " << a << " " << b << "\n*UIConstraints: " << b << " " << a << "\n";
}

// 10 cover trays and input slots, the cover input types, and 2000 constraint lines: 1600 between
// filler options and the input slots and trays, 400 between the first nine trays and the input
// types other than "PrePrinted".
wxString WriteDevice()
{
    std::ostringstream out;
    out << "*PPD-Adobe: \"4.3\"\n*LanguageEncoding: ISOLatin1\n*ModelName: \"Bench\"\n"
           "*%QuarnSpecialOption *QnBookletMaker3: True\n*%QuarnGroupName FPLayout/Layout: \"\"\n";
    Declare(out, "QnRIPBooklet");
    out << "*OpenUI *QnRIPBooklet/Booklet: PickOne\n*DefaultQnRIPBooklet: NestSaddleL\n"
           "*QnRIPBooklet NestSaddleL/Nested: \"\"\n*CloseUI: *QnRIPBooklet\n";
    Declare(out, "QnBookCoverInType");
    out << "*OpenUI *QnBookCoverInType/Input: PickOne\n*DefaultQnBookCoverInType: PrePrinted\n";
    for (const char* type : InputTypes)
        out << "*QnBookCoverInType " << type << "/" << type << ": \"\"\n";
    out << "*CloseUI: *QnBookCoverInType\n";
    PickOne(out, "QnBookCoverTray", "T", TrayCount);
    PickOne(out, "InputSlot", "T", TrayCount);
    PickOne(out, "QnFiller", "F", FillerOptions);
    int lines = 0;
    for (int i = 0; i < FillerOptions; ++i) {
        // Spreads the fillers evenly over the trays: F13 is constrained against T3 both as input
        // slot and as cover tray, which makes four lines per filler.
        const std::string tray = "T" + std::to_string(i % TrayCount);
        Constraint(out, "*QnFiller F" + std::to_string(i), "*InputSlot " + tray);
        Constraint(out, "*QnFiller F" + std::to_string(i), "*QnBookCoverTray " + tray);
        lines += 4;
    }
    // The count enters at 1600 and grows by 2, so the loop makes 200 turns.
    for (int i = 0; lines < 2000; ++i) {
        // The tray changes each turn and the type every nine: i = 10 gives T1 with InputTypes[2].
        // All 27 pairs are written by i = 26; later turns repeat them to fill up the line count.
        // T9 is left out and stays free of the input types.
        const int tray = i % (TrayCount - 1);
        const char* type = InputTypes[1 + (i / (TrayCount - 1)) % 3];
        Constraint(out, std::string("*QnBookCoverInType ") + type,
                   "*QnBookCoverTray T" + std::to_string(tray));
        lines += 2;
    }
    const wxString path = wxFileName::CreateTempFileName("booklet-cover") + ".ppd";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // session reads it.
    std::ofstream(path.ToStdString()) << out.str();
    return path;
}

// A page with only the content input, which keeps what it is shown.
class ContentInputOnly : public BookletPageControls
{
public:
    bool HasControl(const CStdStr<wchar_t>& key) const override { return key == L"CoverInput"; }
    CStdStr<wchar_t> GetShownText(const CStdStr<wchar_t>&) const override { return m_shown; }
    bool GetControlSetting(const CStdStr<wchar_t>&, CStdStr<wchar_t>&) const override
    {
        return false;
    }
    long WriteControlSetting(const CStdStr<wchar_t>&, const CStdStr<wchar_t>&) override
    {
        return 0;
    }
    void ReloadControl(const CStdStr<wchar_t>&) override {}
    void ResetControlItems(const CStdStr<wchar_t>&) override {}
    void EnableControl(const CStdStr<wchar_t>&, bool) override {}
    // Keeps the latest list offered, which BM_ContentChoices checks after its loop.
    void SetControlOptions(const CStdStr<wchar_t>&,
                           const std::vector<CStdStr<wchar_t>>& options) override
    {
        m_options = options;
    }
    // GetShownText hands this back, so a text set by one pass is what the next one finds.
    void ShowControlText(const CStdStr<wchar_t>&, const CStdStr<wchar_t>& text) override
    {
        m_shown = text;
    }
    void SelectControl(const CStdStr<wchar_t>&, long) override {}
    bool ResolveConstraint() override { return false; }

    CStdStr<wchar_t> m_shown = L"None(use insert)";
    std::vector<CStdStr<wchar_t>> m_options;
};

struct Device
{
    // Members are built in declaration order: path has to stay declared ahead of session, whose
    // initializer needs the written file's name.
    Device() : path(WriteDevice()), session({path.ToStdWstring()}, 1, L"KRD", 1) {}
    ~Device() { wxRemoveFile(path); }
    QnControlInfo& Model() { return *session.Session().GetControlInfo(); }

    wxString path;
    ModuleUISession session;
};

Device& TheDevice()
{
    // Built on the first call and kept until the program exits, so both benchmarks, and each
    // repeated run of them, share one model and the device is written once.
    static Device device;
    return device;
}

// As many questions as the choices ask: per input type, the booklet type and every tray.
constexpr int QuestionCount = 4 * (1 + TrayCount);

void BM_ContentChoices(benchmark::State& state)
{
    QnControlInfo& model = TheDevice().Model();
    ContentInputOnly page;
    BookletCoverRules rules(model, page);
    // Stays ahead of the loop, as does fetching the device, so neither is timed.
    rules.SetCoverContentKeyValues();
    for (auto _ : state) {
        rules.SetCoverContentItemFreeConstraints();
        benchmark::DoNotOptimize(page.m_options.data());
    }
    // Looks at the options left by the last pass. Another count means the constraints led the
    // search elsewhere, so the run is reported as an error instead of a timing.
    if (page.m_options.size() != 3)
        state.SkipWithError("the device offers other choices than expected");
    state.counters["choices"] = static_cast<double>(page.m_options.size());
}
BENCHMARK(BM_ContentChoices)->Unit(benchmark::kMicrosecond);

void BM_BareConstraintQuestions(benchmark::State& state)
{
    QnControlInfo& model = TheDevice().Model();
    std::vector<KeyValue> inTypes;
    for (const char* type : InputTypes)
        inTypes.emplace_back(L"*QnBookCoverInType", wxString(type).ToStdWstring());
    // The booklet type and ten trays make 11 pairs, asked for each of 4 input types: 44 questions
    // per iteration, with no early end.
    std::vector<KeyValue> constraining = {KeyValue(L"*QnRIPBooklet", L"NestSaddleL")};
    for (int tray = 0; tray < TrayCount; ++tray)
        constraining.emplace_back(L"*QnBookCoverTray", L"T" + std::to_wstring(tray));
    for (auto _ : state) {
        for (const KeyValue& inType : inTypes) {
            for (const KeyValue& other : constraining) {
                bool constrained = false;
                model.IsControlOptionConstrainedByOption(inType, other, constrained);
                benchmark::DoNotOptimize(constrained);
            }
        }
    }
    // QuestionCount is computed apart from the loops above, so its factor 4 and the 1 for the
    // booklet type must follow changes to InputTypes or `constraining`.
    state.counters["questions"] = QuestionCount;
}
BENCHMARK(BM_BareConstraintQuestions)->Unit(benchmark::kMicrosecond);

} // namespace
