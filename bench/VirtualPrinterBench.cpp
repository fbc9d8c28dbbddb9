// A virtual printer with N job properties read from a server's attribute list (SetAttributes)
// and sent back as one (GetConcordAttrs), beside the plain lower bound: the same list decoded
// into a wide map.
#include "comm/requests/virtualprinters/CDataVirtualPrinter.h"
#include "text/ServerText.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;

// A server's list of a printer: its own keys, N job properties and an imposition sub-list.
class ServerList
{
public:
    // Runs in two passes: every Add call comes first, and only then are pointers into the texts
    // gathered. Taking them during the adds would leave them dangling, because a growing m_texts
    // moves its strings, and short ones hold their characters inside the string object itself.
    explicit ServerList(int properties)
    {
        Add("LP path", "Proofs");
        Add("LP queue name", "print");
        Add("AllowCustom", "yes");
        Add("lp notes1", "night shift");
        for (int i = 0; i < properties; ++i)
            Add("Property" + std::to_string(i), "Value " + std::to_string(i));
        // The list type takes char*, hence the casts; these entries point at string literals, so
        // nothing may write through them.
        m_nestedNames = {const_cast<char*>("UseTemplate"), const_cast<char*>("TmplDispName")};
        m_nestedValues = {const_cast<char*>("yes"), const_cast<char*>("Saddle")};
        m_nestedFlags = {0, 0};
        m_nestedLists = {nullptr, nullptr};
        m_nested = {m_nestedNames.data(), m_nestedValues.data(), m_nestedFlags.data(),
                    m_nestedLists.data(), 2};
        Add("impose info", "", &m_nested);
        // Texts alternate name, value, so the step is two. With 100 properties there are 4 + 100 +
        // 1 = 105 pairs, so 210 texts give 105 names and 105 values.
        for (std::size_t i = 0; i < m_texts.size(); i += 2) {
            m_names.push_back(m_texts[i].data());
            m_values.push_back(m_texts[i + 1].data());
        }
        // The four arrays run in parallel under one count; Add pushes one flag and one list
        // pointer per pair, which keeps their lengths equal to m_names.
        m_list = {m_names.data(), m_values.data(), m_flags.data(), m_lists.data(),
                  static_cast<int32_t>(m_names.size())};
    }

    // The result points into this object's vectors, so it is valid only while the ServerList
    // lives.
    const ConcordAttributes* Get() const { return &m_list; }

private:
    void Add(std::string name, std::string value, ConcordAttributes* nested = nullptr)
    {
        m_texts.push_back(std::move(name));
        m_texts.push_back(std::move(value));
        m_flags.push_back(1);
        m_lists.push_back(nested);
    }

    std::vector<std::string> m_texts;
    std::vector<char*> m_names;
    std::vector<char*> m_values;
    std::vector<uint8_t> m_flags;
    std::vector<ConcordAttributes*> m_lists;
    std::vector<char*> m_nestedNames;
    std::vector<char*> m_nestedValues;
    std::vector<uint8_t> m_nestedFlags;
    std::vector<ConcordAttributes*> m_nestedLists;
    // m_lists holds this member's address, so a copied ServerList would still point into the one
    // it was copied from.
    ConcordAttributes m_nested{};
    ConcordAttributes m_list{};
};

void BM_SetAttributes(benchmark::State& state)
{
    const ServerList list(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new printer for each pass makes every read start from an empty object; its
        // construction and destruction are timed too.
        CDataVirtualPrinter printer(L"Proofs", CDataVirtualPrinter::kQueueHold, false);
        printer.SetAttributes(list.Get());
        benchmark::DoNotOptimize(printer.m_mapValues.size());
    }
    // Items are the N properties; the five fixed entries are not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetAttributes)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GetConcordAttrs(benchmark::State& state)
{
    const ServerList list(static_cast<int>(state.range(0)));
    CDataVirtualPrinter printer(L"Proofs", CDataVirtualPrinter::kQueueHold, false);
    printer.SetAttributes(list.Get());
    for (auto _ : state) {
        ConcordAttributes* sent = printer.GetConcordAttrs();
        benchmark::DoNotOptimize(sent->count);
        // Each list is released within its own iteration, so the time covers building and freeing
        // it, and memory does not grow with the iteration count.
        CDataVirtualPrinter::ReleaseConcordAttrs(sent);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetConcordAttrs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Lower bound of a read: each pair decoded once into an ordered wide map.
void BM_PlainDecodeIntoMap(benchmark::State& state)
{
    const ServerList list(static_cast<int>(state.range(0)));
    const ConcordAttributes& flat = *list.Get();
    for (auto _ : state) {
        std::map<std::wstring, std::wstring> values;
        // Walks the top level only: the imposition sub-list is not followed, and its entry goes in
        // with its empty value.
        for (int32_t i = 0; i < flat.count; ++i)
            values.emplace(ServerTextToWide(flat.names[i]), ServerTextToWide(flat.values[i]));
        benchmark::DoNotOptimize(values.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainDecodeIntoMap)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
