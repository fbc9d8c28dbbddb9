// Server facts and features, and the local-host question.
#include "CSDMToAP.h"

#include "SDMGateway.h"

#include "SDMKeyValueLists.h"

#include "gateway/CApplicationProcessor.h"
#include "data/CDataSourceUserInfo.h"
#include "SDMMutex.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <cwctype>
#include <mutex>
#include <sstream>

using namespace quarn_ap_internal_framework;

namespace {

// Answers questions about the server from its data source record, which is fetched anew for each
// question. A numeric kind selects the answer: the ranges below map to texts, words, joined
// numbers, named features and the memory size. Features can also be asked for by name, as a raw
// value or as a yes-or-no answer. The memory size is the exception, as it comes from the session
// under g_GetSetSDMMutex.
constexpr JPSERVERINFO LastTextKind = 4;
constexpr JPSERVERINFO LastWordKind = 8;
constexpr JPSERVERINFO LastNumberKind = 10;
constexpr JPSERVERINFO LastFeatureKind = 15;
constexpr JPSERVERINFO MemorySizeKind = 16;

// The features of kinds 11 to 15, in kind order.
const wchar_t* const FeatureKinds[] = {L"product family", L"operating system", L"pcl support",
                                       L"postscript support", L"Tintwell"};
// The 64-bit numbers of kinds 9 and 10 start at these words, low word first.
constexpr std::size_t NumberLowWords[] = {4, 6};

// A non-empty value of a feature the record names, or the empty text.
CStdStr<wchar_t> FeatureOf(const CDataSourceUserInfo& record, const CStdStr<wchar_t>& feature)
{
    auto found = record.m_mapFeatures.find(feature);
    return found != record.m_mapFeatures.end() ? found->second : CStdStr<wchar_t>();
}

bool IsYes(const CStdStr<wchar_t>& value)
{
    static const std::wstring yes = L"yes";
    // Equal lengths make the indexing below valid; "YES" passes and "yes " does not.
    if (value.size() != yes.size())
        return false;
    for (std::size_t i = 0; i < yes.size(); ++i) {
        if (static_cast<wchar_t>(std::towlower(value[i])) != yes[i])
            return false;
    }
    return true;
}

// "yes" in any case, "1", or a leading decimal number above 0 (as a stream reads an int).
bool IsSupportedValue(const CStdStr<wchar_t>& value)
{
    if (IsYes(value) || value == L"1")
        return true;
    std::wistringstream stream(value);
    int32_t number = 0;
    // "12 pages" reads as 12 and counts as supported. "0", "no" and a number too large for an int
    // do not.
    return static_cast<bool>(stream >> number) && number > 0;
}

// The answer of kinds 0 to 10 and 16 (kinds 11 to 15 are the features').
CStdStr<wchar_t> ServerFact(const CDataSourceUserInfo& record, JPSERVERINFO kind,
                            const CStdStr<wchar_t>& memorySize)
{
    const stServerInfo& info = record.m_ServerInfo;
    if (kind <= LastTextKind)
        return StrFmt::string2String(info.m_sTexts[static_cast<std::size_t>(kind)]);
    // Kind 5 gives word 0 and kind 8 gives word 3.
    if (kind <= LastWordKind)
        return std::to_wstring(info.m_nWords[static_cast<std::size_t>(kind - LastTextKind - 1)]);
    // Kind 9 joins from word 4 and kind 10 from word 6.
    if (kind <= LastNumberKind)
        return std::to_wstring(
            info.JoinWords(NumberLowWords[static_cast<std::size_t>(kind - LastWordKind - 1)]));
    // Reached for kind 16 only, because SDMGetServerInfo answers the feature kinds itself and
    // refuses anything out of range.
    return memorySize;
}

} // namespace

bool CSDMToAP::SDMGetServerInfo(JPSERVERINFO kind, wchar_t** text)
{
    if (HandleConnecting() != 0 || text == nullptr)
        return false;
    CDataSourceUserInfo record;
    // The range is checked before kind serves as an array index.
    if (Gateway().GetDataSourceInfo(m_strServer, record) != 0 || kind < 0 ||
        kind > MemorySizeKind)
        return false;
    if (kind > LastNumberKind && kind <= LastFeatureKind) {
        // Kind 11 takes entry 0, "product family", and kind 15 takes entry 4, "Tintwell".
        const CStdStr<wchar_t> value =
            FeatureOf(record, FeatureKinds[kind - LastNumberKind - 1]);
        // A feature that is absent or empty yields false and allocates nothing.
        return !value.empty() && SDMAllocWFromString(value, text);
    }
    CStdStr<wchar_t> memorySize;
    {
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex); // the first run writes it
        memorySize = m_strMemSize;
    }
    SDMAllocWFromString(ServerFact(record, kind, memorySize), text);
    return true;
}

bool CSDMToAP::SDMIsServerFeatureSupported(const wchar_t* feature) const
{
    if (feature == nullptr)
        return false;
    CDataSourceUserInfo record;
    // An unreadable record counts as supported, so HasPaperCatalog then says yes.
    // SDMGetServerFeatureValue answers false in the same case, having no value to give.
    if (Gateway().GetDataSourceInfo(m_strServer, record) != 0)
        return true;
    auto found = record.m_mapFeatures.find(feature);
    return found != record.m_mapFeatures.end() && IsSupportedValue(found->second);
}

bool CSDMToAP::SDMGetServerFeatureValue(const wchar_t* feature, wchar_t** value) const
{
    if (feature == nullptr || value == nullptr)
        return false;
    CDataSourceUserInfo record;
    if (Gateway().GetDataSourceInfo(m_strServer, record) != 0)
        return false;
    auto found = record.m_mapFeatures.find(feature);
    return found != record.m_mapFeatures.end() && SDMAllocWFromString(found->second, value);
}

bool CSDMToAP::SDMIsLocalHost(const wchar_t* host) const
{
    return host != nullptr && Gateway().IsLocalHost(host);
}
