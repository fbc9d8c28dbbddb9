// The job-properties window's printout of every job's settings, and the desktop opener of
// files and addresses.
#include "JPFrame.h"

#include "DesktopOpener.h"
#include "HtmlReportPrinter.h"
#include "JPGroupContainer.h"

#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JobManager.h"


namespace {

// Starts with a slash because GetBookletMarkHelpFile appends it straight to the library folder.
const char* const BookletMakerHelp = "/BM_Help/Output/BookletMaker.htm";

} // namespace

void JPFrame::SetReportPrinter(std::unique_ptr<ReportPrinter> printer)
{
    m_htmlPrinter = std::move(printer);
}

void JPFrame::OnBtnPrintProperties()
{
    // Made on first use, so a printer handed over through SetReportPrinter beforehand is kept, and
    // later printouts reuse the same one.
    if (m_htmlPrinter == nullptr)
        m_htmlPrinter = std::make_unique<HtmlReportPrinter>(GetTitle(), this);
    if (m_groupContainer == nullptr)
        return;
    const wxDateTime printedAt = wxDateTime::Now();
    JobManager& jobs = Session().GetJobManager();
    std::vector<wxString> names;
    for (int32_t job = 0; job < jobs.GetJobCount(); ++job)
        names.emplace_back(jobs.GetJobName(job));
    // Without jobs there is nothing to report, and the printer is not called.
    if (names.empty())
        return;
    const JPServer* server = Session().GetServer();
    // Without a server the report is still built, with an empty server name.
    const wxString serverName(server != nullptr ? server->GetDataSourceName() : CStdStr<wchar_t>());

    // Each job's rows are written as its own imposition setting requires.
    JPUIManager& manager = Session().GetUIManager();
    // The row callback below switches the manager's impose flag to that of the job being written.
    // The value saved here is put back after printing, since the flag belongs to the session's
    // shared UI manager and would otherwise stay at the last job's setting.
    const bool impose = manager.IsImpose();
    const wxString body = JobPropertiesReport::BuildBody(
        GetTitle(), serverName, names, [&](int job, wxString& html) {
            manager.SetImpose(jobs.GetJobsImposeFlag({job}));
            // A row writer set on the window takes precedence over the group container's own rows.
            if (m_reportRows)
                m_reportRows(job, html);
            else
                m_groupContainer->BuildHTML(html, job);
        });
    m_htmlPrinter->Print(body, JobPropertiesReport::BuildFooter(printedAt));
    manager.SetImpose(impose);
}

void JPFrame::LaunchHTMLFile(const wxString& path)
{
    DesktopOpener::Open(path);
}

wxString JPFrame::GetBookletMarkHelpFile() const
{
    return wxString::FromUTF8(GetGlobalData()->GetLibraryFolder()) + BookletMakerHelp;
}

void JPFrame::ShowBookletMakerHelps()
{
    LaunchHTMLFile(GetBookletMarkHelpFile());
}
