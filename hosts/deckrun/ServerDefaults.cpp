/*
 * Builds one key/value list per device index, has the table's sdmFuncPtrGetPPDDefaults fill in the
 * values, prints the pairs on one line and gives the value blocks back through the same table. A
 * nonzero result is printed beside the pairs and does not stop the loop over the devices.
 */
#include "ServerDefaults.h"

#include "StrFmt.h"

#include <array>
#include <string>

namespace {

constexpr std::array<const wchar_t*, 2> Keywords = {L"PageSize", L"Duplex"};

std::string Shown(const wchar_t* text)
{
    return text == nullptr || *text == L'\0'
               ? "(none)"
               : StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// Hands each value block the module filled back to it.
void FreeValues(const SDMFuncList& table, SDMKeyValueList& list)
{
    for (int32_t i = 0; i < list.nCount; ++i) {
        void* block = list.pKeyValues[i].szValue;
        if (block != nullptr)
            table.sdmFuncPtrFree(&block);
        list.pKeyValues[i].szValue = nullptr;
    }
}

void PrintDevice(const SDMFuncList& table, uint32_t device, std::ostream& out)
{
    // szKey points into these strings, so they must neither move nor change until the pairs are
    // printed.
    std::array<std::wstring, Keywords.size()> keys;
    std::array<SDMKeyValue, Keywords.size()> pairs{};
    for (std::size_t i = 0; i < Keywords.size(); ++i) {
        keys[i] = Keywords[i];
        pairs[i].szKey = keys[i].data();
    }
    SDMKeyValueList list{pairs.data(), static_cast<int32_t>(pairs.size())};
    const int32_t result = table.sdmFuncPtrGetPPDDefaults(table.pDataHandle, device, &list);
    out << "  [" << device << "]";
    if (result != 0)
        out << " result " << result;
    for (const SDMKeyValue& pair : pairs)
        out << ' ' << Shown(pair.szKey) << '=' << Shown(pair.szValue);
    out << '\n';
    // Comes after the printing, since until here the pairs still point at the module's blocks.
    FreeValues(table, list);
}

} // namespace

void PrintServerDefaults(const SDMFuncList& table, std::size_t devices, std::ostream& out)
{
    out << "Slot 3 (the server's defaults):\n";
    for (std::size_t device = 0; device < devices; ++device)
        PrintDevice(table, static_cast<uint32_t>(device), out);
}
