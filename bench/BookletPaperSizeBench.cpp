// The booklet paper-size combo on the booklet maker's device grown to 500 page sizes, with a
// paper catalog of 500 entries in the server's data, three selected jobs and a perfect binding
// (so the document-size entry's constraint is asked): ResetItems (true), which checks the
// current entry and the document-size entry, and ResetItems (false), which checks every entry,
// beside filling a plain wxComboBox with the combo's texts. Needs a display: run it under
// xvfb-run.
#include "OptionContainers.h"

#include "CNComboBox.h"
#include "JPPaperCatalog.h"
#include "JPUIBMPaperSize.h"
#include "JPUIConfigFactory.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "JPJob.h"
#include "QnControlInfo.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int SizeCount = 500;
constexpr int CatalogCount = 500;
constexpr int JobCount = 3;

// The booklet maker's device with SizeCount more page sizes after its own.
wxString WriteDevice()
{
    const std::wstring fixture = UIFixture("booklet-maker.ppd");
    std::ifstream in(std::string(fixture.begin(), fixture.end()));
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        out << line << "\n";
        if (line.rfind("*PageSize Tabloid/", 0) != 0)
            continue;
        for (int i = 0; i < SizeCount; ++i)
            out << "*PageSize S" << i << "/Size " << i << ": \"\"\n";
    }
    for (int i = 0; i < SizeCount; ++i)
        out << "*PaperDimension S" << i << "/Size " << i << ": \"" << 300 + i << " 800\"\n";
    const wxString path = wxFileName::CreateTempFileName("booklet-sizes") + ".ppd";
    std::ofstream(path.ToStdString()) << out.str();
    return path;
}

std::wstring CatalogData()
{
    std::wstring data = L"<PaperCatalog Checksum=\"1\"><PCColumn value=\"DescriptiveName\" "
                        L"displayvalue=\"Name\"/>";
    for (int i = 0; i < CatalogCount; ++i) {
        const std::wstring id = std::to_wstring(i);
        data += L"<PCMedia mid=\"pc-" + id + L"\" name=\"Entry " + id + L"\">" +
                L"<PCPPDKeyValue key=\"PageSize\" value=\"S" + std::to_wstring(i % SizeCount) +
                L"\"/><ColumnValue key=\"DescriptiveName\" value=\"Entry " + id +
                L"\"/></PCMedia>";
    }
    return data + L"</PaperCatalog>\n";
}

// The combo in a shown frame over a session of the grown device, its catalog read.
class PaperSizeCombo
{
public:
    PaperSizeCombo()
        : m_path(WriteDevice()),
          m_session({m_path.ToStdWstring()}, 1, L"KRD", JobCount, false, {}, {}, CatalogData())
    {
        const long session = m_session.Id();
        m_session.Session().GetUIManager().CreateUIs(session, nullptr, nullptr, wxLANGUAGE_ENGLISH);
        QnControlInfo& model = *m_session.Session().GetControlInfo();
        model.SetJobSelected({0, 1, 2});
        for (const auto& job : m_session.Session().GetJobManager().Jobs())
            job->m_strDocumentSize = L"Tabloid";
        model.SetControlSetting(L"*QnRIPBooklet", L"Perfect");
        JPPaperCatalog catalog;
        GetUIPaperCatalogInfo(static_cast<int32_t>(session), &catalog);
        m_frame = new wxFrame(nullptr, wxID_ANY, "paper size", wxPoint(0, 0), wxSize(400, 200));
        m_combo = new JPUIBMPaperSize(session, m_frame, L"*PageSize",
                                      JPStyleBMCatalogEntry | JPStyleBMCustomEntry);
        m_combo->SetUIFromControl();
        m_frame->Show();
    }
    ~PaperSizeCombo()
    {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        wxRemoveFile(m_path);
    }
    PaperSizeCombo(const PaperSizeCombo&) = delete;
    PaperSizeCombo& operator=(const PaperSizeCombo&) = delete;

    JPUIBMPaperSize& Combo() { return *m_combo; }
    wxFrame& Frame() { return *m_frame; }
    wxArrayString Texts() const
    {
        const CNComboBox& combo = *m_combo->GetComboBoxHandle();
        wxArrayString texts;
        for (unsigned int i = 0; i < combo.GetCount(); ++i)
            texts.Add(combo.GetString(i));
        return texts;
    }

private:
    JPUIConfigFactory m_states;
    ContainerWindowFactory m_windows;
    wxString m_path;
    ModuleUISession m_session;
    wxFrame* m_frame = nullptr;
    JPUIBMPaperSize* m_combo = nullptr;
};

void BM_PaperSizeResetItemsCurrentOnly(benchmark::State& state)
{
    PaperSizeCombo combo;
    for (auto _ : state)
        combo.Combo().ResetItems(true);
    state.counters["entries"] = static_cast<double>(combo.Texts().size());
}
BENCHMARK(BM_PaperSizeResetItemsCurrentOnly)->Unit(benchmark::kMicrosecond);

void BM_PaperSizeResetItemsAll(benchmark::State& state)
{
    PaperSizeCombo combo;
    for (auto _ : state)
        combo.Combo().ResetItems(false);
    state.counters["entries"] = static_cast<double>(combo.Texts().size());
}
BENCHMARK(BM_PaperSizeResetItemsAll)->Unit(benchmark::kMicrosecond);

void BM_FillPlainComboBoxWithTheSameTexts(benchmark::State& state)
{
    PaperSizeCombo combo;
    const wxArrayString texts = combo.Texts();
    auto* plain = new wxComboBox(&combo.Frame(), wxID_ANY);
    for (auto _ : state) {
        plain->Clear();
        plain->Append(texts);
    }
    state.counters["entries"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_FillPlainComboBoxWithTheSameTexts)->Unit(benchmark::kMicrosecond);

} // namespace
