// The scripted stand-in for the helper application: started with the shared block's id and the
// interface flag, it serves the port named after the block, and on each open message records
// what the block holds and answers as its scenario file says. "jpUnload" is answered and ends
// it. Scenario lines (QUARN_HELPER_SCENARIO names the file):
//   log <path>              what the stand-in saw, one line each ("argv", "pid", "message",
//                           "pair")
//   pair <key> <value>      a pair of the answer (the answer replaces the block's list)
//   generated <n>           n pairs Key<i> = Value<i> in the answer
//   watermark <definition>  a watermark of the answer
//   field <offset> <text>   writes the text at the offset after the answer (forged blocks)
//   status <n>              the status written last (default 0)
//   silent                  answers nothing: the window stays open
//   noport                  never serves its port (a helper that does not come up); it waits
//                           until it is stopped
//   exitwhen <fifo>         serves no port and ends once the FIFO's writer has closed it
#include "MessagePort.h"
#include "helper/SharedMemoryList.h"

#include <fcntl.h>
#include <sys/shm.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Scenario
{
    std::string logPath;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> watermarks;
    std::vector<std::pair<std::size_t, std::string>> fields;
    int status = 0;
    bool silent = false;
    bool noPort = false;
    std::string exitWhen; // a FIFO
};

Scenario ReadScenario(const char* path)
{
    Scenario scenario;
    std::ifstream file(path != nullptr ? path : "");
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (word == "log") {
            scenario.logPath = rest;
        } else if (word == "pair") {
            const std::size_t blank = rest.find(' ');
            scenario.pairs.emplace_back(rest.substr(0, blank),
                                        blank == std::string::npos ? "" : rest.substr(blank + 1));
        } else if (word == "generated") {
            const int count = std::atoi(rest.c_str());
            for (int i = 0; i < count; ++i)
                scenario.pairs.emplace_back("Key" + std::to_string(i),
                                            "Value" + std::to_string(i));
        } else if (word == "watermark") {
            scenario.watermarks.push_back(rest);
        } else if (word == "field") {
            const std::size_t blank = rest.find(' ');
            scenario.fields.emplace_back(std::strtoul(rest.c_str(), nullptr, 10),
                                         blank == std::string::npos ? "" : rest.substr(blank + 1));
        } else if (word == "status") {
            scenario.status = std::atoi(rest.c_str());
        } else if (word == "silent") {
            scenario.silent = true;
        } else if (word == "noport") {
            scenario.noPort = true;
        } else if (word == "exitwhen") {
            scenario.exitWhen = rest;
        }
    }
    return scenario;
}

// Writes the field in one copy: the panel polls the status field while the answer is written,
// and must never see it emptied half way.
void Put(char* block, std::size_t offset, std::size_t bytes, const std::string& text)
{
    std::string field(bytes, '\0');
    std::memcpy(field.data(), text.data(), std::min(text.size(), bytes));
    std::memcpy(block + offset, field.data(), bytes);
}

std::string Get(const char* block, std::size_t offset, std::size_t bytes)
{
    return std::string(block + offset, strnlen(block + offset, bytes));
}

class StandIn
{
public:
    StandIn(char* block, Scenario scenario) : m_block(block), m_scenario(std::move(scenario)) {}

    void Log(const std::string& line)
    {
        if (m_scenario.logPath.empty())
            return;
        std::ofstream(m_scenario.logPath, std::ios::app) << line << "\n";
    }

    void RecordBlock()
    {
        using namespace SharedBlock;
        const int count = std::atoi(Get(m_block, PairCountOffset, PairCountBytes).c_str());
        for (int i = 0; i < count && i < static_cast<int>(MaxPairs); ++i)
            Log("pair " + Get(m_block, KeysOffset + i * KeyBytes, KeyBytes) + "=" +
                Get(m_block, ValuesOffset + i * ValueBytes, ValueBytes));
        const int overflow = std::atoi(Get(m_block, OverflowCountOffset, OverflowCountBytes).c_str());
        if (overflow > 0) {
            const int id = std::atoi(Get(m_block, OverflowIdOffset, OverflowIdBytes).c_str());
            shmid_ds status{};
            void* segment = shmctl(id, IPC_STAT, &status) == 0 ? shmat(id, nullptr, SHM_RDONLY)
                                                                 : reinterpret_cast<void*>(-1);
            if (segment != reinterpret_cast<void*>(-1)) {
                const std::string bytes(static_cast<const char*>(segment), status.shm_segsz);
                shmdt(segment);
                std::size_t at = 0;
                for (int i = 0; i < overflow && at < bytes.size(); ++i) {
                    const std::string key = bytes.c_str() + at;
                    at += key.size() + 1;
                    const std::string value = at < bytes.size() ? bytes.c_str() + at : "";
                    at += value.size() + 1;
                    Log("pair " + key + "=" + value);
                }
            }
        }
        Log("installable " + Get(m_block, InstallableOffset, InstallableBytes));
        Log("status " + Get(m_block, StatusOffset, StatusBytes));
    }

    void Answer()
    {
        using namespace SharedBlock;
        const auto& pairs = m_scenario.pairs;
        const std::size_t inSlots = std::min(pairs.size(), MaxPairs);
        for (std::size_t i = 0; i < inSlots; ++i) {
            Put(m_block, KeysOffset + i * KeyBytes, KeyBytes, pairs[i].first);
            Put(m_block, ValuesOffset + i * ValueBytes, ValueBytes, pairs[i].second);
        }
        Put(m_block, PairCountOffset, PairCountBytes, std::to_string(inSlots));
        Put(m_block, OverflowCountOffset, OverflowCountBytes, "0");
        if (pairs.size() > MaxPairs)
            WriteOverflow();
        for (std::size_t i = 0; i < m_scenario.watermarks.size() && i < MaxWatermarks; ++i)
            Put(m_block, WatermarksOffset + i * WatermarkBytes, WatermarkBytes,
                m_scenario.watermarks[i]);
        if (!m_scenario.watermarks.empty())
            Put(m_block, WatermarkCountOffset, WatermarkCountBytes,
                std::to_string(std::min(m_scenario.watermarks.size(), MaxWatermarks)));
        for (const auto& [offset, text] : m_scenario.fields) {
            if (offset + text.size() >= TotalBytes)
                continue;
            // A forged field ends where the status begins: the status is written last, alone.
            std::size_t bytes = text.size() + 1;
            if (offset < StatusOffset)
                bytes = std::min(bytes, StatusOffset - offset);
            Put(m_block, offset, bytes, text);
        }
        Put(m_block, StatusOffset, StatusBytes, std::to_string(m_scenario.status));
    }

    bool Silent() const { return m_scenario.silent; }
    // The overflow segments of the answers: the panel has copied them by now.
    void RemoveOverflows()
    {
        for (const int id : m_overflowIds)
            shmctl(id, IPC_RMID, nullptr);
        m_overflowIds.clear();
    }

private:
    void WriteOverflow()
    {
        using namespace SharedBlock;
        std::string strings;
        for (std::size_t i = MaxPairs; i < m_scenario.pairs.size(); ++i) {
            strings += m_scenario.pairs[i].first + '\0';
            strings += m_scenario.pairs[i].second + '\0';
        }
        const int id = shmget(IPC_PRIVATE, strings.size(), IPC_CREAT | 0600);
        void* segment = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (segment == reinterpret_cast<void*>(-1))
            return;
        std::memcpy(segment, strings.data(), strings.size());
        shmdt(segment);
        Put(m_block, OverflowIdOffset, OverflowIdBytes, std::to_string(id));
        Put(m_block, OverflowCountOffset, OverflowCountBytes,
            std::to_string(m_scenario.pairs.size() - MaxPairs));
        m_overflowIds.push_back(id);
    }

    char* m_block;
    Scenario m_scenario;
    std::vector<int> m_overflowIds;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int id = std::atoi(argv[1]);
    void* attached = shmat(id, nullptr, 0);
    if (attached == reinterpret_cast<void*>(-1))
        return 3;
    const Scenario scenario = ReadScenario(std::getenv("QUARN_HELPER_SCENARIO"));
    const bool noPort = scenario.noPort;
    const std::string exitWhen = scenario.exitWhen;
    StandIn standIn(static_cast<char*>(attached), scenario);
    standIn.Log(std::string("argv ") + argv[1] + " " + argv[2]);
    standIn.Log("pid " + std::to_string(getpid()));
    if (!exitWhen.empty()) {
        const int fifo = open(exitWhen.c_str(), O_RDONLY | O_CLOEXEC);
        char byte = 0;
        while (fifo >= 0 && read(fifo, &byte, 1) > 0) {
        }
        shmdt(attached);
        return 0;
    }
    if (noPort) {
        for (;;)
            pause(); // until a signal ends the process
    }
    std::mutex mutex;
    std::condition_variable unloaded;
    bool done = false;
    MessagePortStatus status = MessagePortStatus::Failed;
    auto port = LocalMessagePort::Create(
        argv[1],
        [&](int32_t, const std::string& data) -> std::optional<std::string> {
            const std::string message(data.c_str());
            standIn.Log("message " + message + (data.size() == message.size() + 1 ? "" : " unterminated"));
            if (message == "jpUnload") {
                std::lock_guard<std::mutex> lock(mutex);
                done = true;
                unloaded.notify_all();
                return std::string("ok");
            }
            standIn.RecordBlock();
            if (!standIn.Silent())
                standIn.Answer();
            return std::nullopt;
        },
        status);
    if (!port)
        return 4;
    std::unique_lock<std::mutex> lock(mutex);
    unloaded.wait(lock, [&] { return done; });
    lock.unlock();
    port.reset();
    standIn.RemoveOverflows();
    shmdt(attached);
    return 0;
}
