/*
 * Runs the server's timeline between two rounds of the same questions, so that the answers before
 * and after can be compared. Each round asks the table for the server's features and has it act on
 * one job; in between, the server is told to play and its log is watched for the closing line. The
 * log is printed only when that line came.
 */
#include "ServerTimeline.h"

#include "PrintSimProcess.h"
#include "SessionJournal.h"

#include <chrono>
#include <ostream>

namespace {

// A working day played in a few seconds; the limit only catches a server that hangs.
constexpr std::chrono::seconds TimelineLimit{60};
// WaitFor compares whole lines, so the prefix belongs to this text.
constexpr const char* TimelineDone = "printsim: timeline done";
constexpr const char* LogPrefix = "printsim: ";
// The job actions the road asks of slot 13; the server's log tells the code the module sent.
constexpr int32_t FirstAction = 7;
constexpr int32_t SecondAction = 8;

void AskFeatures(const SDMFuncList& table, const char* when, std::ostream& out)
{
    out << "Slot 9 (" << when << "):";
    for (const wchar_t* feature : {L"postscript support", L"postcript support", L"pcl support"}) {
        const int32_t supported = table.sdmFuncPtrIsServerFeatureSupported(table.pDataHandle, feature);
        // One byte per wide character is enough here, as the feature names are plain ASCII.
        out << ' ' << std::string(feature, feature + std::char_traits<wchar_t>::length(feature))
            << '=' << supported;
    }
    out << '\n';
}

void ActOnJob(const SDMFuncList& table, const std::wstring& jobId, int32_t action,
              std::ostream& out)
{
    const int32_t result =
        table.sdmFuncPtrPerformJobAction(table.pDataHandle, jobId.c_str(), action, /*wait=*/true);
    out << "Slot 13 (job " << std::string(jobId.begin(), jobId.end()) << ", action " << action
        << "): " << result << '\n';
}

// The server's log lines from `first` on, without their prefix.
void PrintServerLog(const ServerLog& log, std::size_t first, std::ostream& out)
{
    const std::vector<std::string> lines = log.Lines();
    out << "What the server did and sent (printsimd's log):\n";
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Searching from position 0 backwards tests only the start of the line: "printsim:
        // timeline done" is printed as "timeline done", and a line without the prefix is printed
        // whole.
        const bool prefixed = line.rfind(LogPrefix, 0) == 0;
        out << "  " << (prefixed ? line.substr(std::char_traits<char>::length(LogPrefix)) : line)
            << '\n';
    }
}

} // namespace

TimelineOutcome RunServerTimeline(const SDMFuncList& table, const PrintSimProcess& server,
                                  const std::wstring& jobId, std::ostream& out)
{
    const ServerLog* log = server.Log();
    if (log == nullptr)
        return TimelineOutcome::ServerEnded;
    // Taken before the first request, so the log printed at the end includes what that request
    // caused. With 4 lines logged so far, printing starts at lines[4].
    const std::size_t first = log->Lines().size();
    out << "\nThe server's working day (printsimd plays the scenario's timeline)\n";
    AskFeatures(table, "before", out);
    ActOnJob(table, jobId, FirstAction, out);
    server.PlayTimeline();
    // A failed wait has two causes: the output closed, or the limit passed while the server was
    // still running.
    if (!log->WaitFor(TimelineDone, TimelineLimit))
        return log->HasEnded() ? TimelineOutcome::ServerEnded : TimelineOutcome::TimedOut;
    out << "The timeline has ended; the server dropped every connection and restarted in it\n";
    SessionJournal::Instance().Add("(the timeline has ended: the server dropped every connection "
                                   "and restarted)");
    AskFeatures(table, "after", out);
    ActOnJob(table, jobId, SecondAction, out);
    PrintServerLog(*log, first, out);
    return TimelineOutcome::Ended;
}
