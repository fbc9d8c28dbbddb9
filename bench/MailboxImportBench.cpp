// "ImportMailBoxJobs" of one file of 1, 10 and 100 MB through the gateway's request thread (the
// scan service's start, a file-transfer session's put, its close, the commit) against its
// floor, the same steps run on the calling thread with each call waited for by NB_block, and
// against FT_putFile of the same file over a session opened directly. Throughput is the file's
// bytes; the file goes to the simulated server's store on this machine.
#include "ApplicationProcessorTestAccess.h"
#include "C10Connection.h"
#include "InlineRequest.h"
#include "comm/CDataTransConnect.h"
#include "comm/requests/import/CDataImportJob.h"
#include "data/CDataMgr.h"
#include "gateway/ApResultCodes.h"
#include "gateway/RequestNames.h"
#include "gateway/SingletonHolderMod.h"
#include "processing/CDataTransaction.h"
#include "printsim/PrintSim.h"
#include "support/PortFamily.h"

#include "cscan.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;

const CStdStr<wchar_t> Server = L"server";

// A simulated server with alice's mailbox and a local file of the asked size.
class UploadServer
{
public:
    explicit UploadServer(int64_t megabytes) : m_sim(Scenario(), ChooseStandardPort({0}))
    {
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        std::ofstream(m_path, std::ios::binary)
            << std::string(static_cast<std::size_t>(megabytes) << 20, 'x');
    }
    ~UploadServer() { std::filesystem::remove(m_path); }

    const std::filesystem::path& LocalFile() const { return m_path; }
    uint16_t Port() const { return m_sim.Port(); }

private:
    static printsim::Scenario Scenario()
    {
        printsim::Scenario scenario;
        scenario.AddUser("admin", "secret").AddDevice("Printer_1", "Front printer");
        scenario.scan.AddMailbox("alice", "wonder");
        return scenario;
    }

    printsim::PrintSim m_sim;
    const std::filesystem::path m_path = std::filesystem::temp_directory_path() /
                                         ("upload-bench-" + std::to_string(::getpid()) + ".pdf");
};

// A gateway connected to the server as the connect leaves it: the ticket's connections, the
// scan session, the data source logged in as alice.
class ImportGateway
{
public:
    ImportGateway()
    {
        m_gateway.Initialize(kCommProtocolConcord, nullptr);
        CComm_Concord* comm = CApplicationProcessorTestAccess::Comm(m_gateway);
        comm->AddTicket(Server, "127.0.0.1", "admin", "secret", "trpc", 5);
        SCAN_openSession(comm->GetSrvHandleEx(Server),
                         comm->GetSrvTicket(Server)->m_pSCANSession.get(), nullptr);
        CDataMgr* manager = SingletonHolderMod<CDataMgr>::GetInstance();
        manager->AddDataSrc(Server);
        CDataTransConnect payload;
        payload.m_sUser = "alice";
        payload.m_sPswd = "wonder";
        manager->UpdateDataSource(Server, &payload);
    }
    ~ImportGateway() { SingletonHolderMod<CDataMgr>::GetInstance()->RemoveDataSource(Server); }

    int32_t Import(const std::filesystem::path& file)
    {
        CDataImportJob record;
        record.m_strLocalFile = CStdStr<wchar_t>(file.wstring());
        return m_gateway.AddRequestWithData(Server, FUNC_NAME_ImportMailBoxJobs, &record,
                                            /*block=*/true);
    }
    int32_t ImportInline(const std::filesystem::path& file)
    {
        CDataImportJob record;
        record.m_strLocalFile = CStdStr<wchar_t>(file.wstring());
        CUserRequest request;
        request.m_pTransData = std::make_unique<CDataTransGeneric>();
        static_cast<CDataTransGeneric&>(*request.m_pTransData).m_pData = &record;
        return RunRequestInline(m_gateway, L"ImportMailBoxJobs", request, Server);
    }

private:
    CApplicationProcessor m_gateway;
};

// Runs `upload` (answering 0 on success) once untimed, then once per iteration, and counts the
// file's bytes. The first upload of a process pays for memory and files touched the first time
// (each thread's heap, the server's store, the socket buffers), whichever road it takes; without
// the warm-up the road measured first carried those costs and the one measured last did not.
template <class Upload> void MeasureUploads(benchmark::State& state, Upload upload)
{
    const int32_t warmUp = upload();
    if (warmUp != 0) {
        state.SkipWithError(("the warm-up upload failed: " + std::to_string(warmUp)).c_str());
        return;
    }
    for (auto _ : state) {
        const int32_t result = upload();
        if (result != 0) {
            state.SkipWithError(("the upload failed: " + std::to_string(result)).c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

// 1, 10 and 100 MB, three uploads each, in wall time.
void UploadSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark->UseRealTime();
}

void BM_MailboxImportThroughTheRequestThread(benchmark::State& state)
{
    UploadServer server(state.range(0));
    ImportGateway gateway;
    MeasureUploads(state, [&] { return gateway.Import(server.LocalFile()); });
}
BENCHMARK(BM_MailboxImportThroughTheRequestThread)->Apply(UploadSizes);

void BM_SameImportStepsBlocking(benchmark::State& state)
{
    UploadServer server(state.range(0));
    ImportGateway gateway;
    MeasureUploads(state, [&] { return gateway.ImportInline(server.LocalFile()); });
}
BENCHMARK(BM_SameImportStepsBlocking)->Apply(UploadSizes);

void BM_FtPutFileDirect(benchmark::State& state)
{
    UploadServer server(state.range(0));
    C10Connection connection(server.Port());
    ConcordSessionHandle* session = connection.Open(FT_openSession, FT_closeSession);
    if (session == nullptr) {
        state.SkipWithError("no file-transfer session");
        return;
    }
    MeasureUploads(state, [&] {
        return FT_putFile(session, server.LocalFile().c_str(), "/concord_user/upload.pdf",
                          nullptr);
    });
}
BENCHMARK(BM_FtPutFileDirect)->Apply(UploadSizes);

} // namespace
