// The description files of a session's connection: given by the host, or downloaded as
// "SDMTmp<n>.ppd" / ".pdd" into an owner-only folder of the session's own inside the host's
// download folder, and removed again with that folder at disconnect.
#include "CSDMToAP.h"

#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "gateway/CPPDFileSelectionRule.h"
#include "Charset.h"
#include "LocalText.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::CPPDFileSelectionRule;
using quarn_ap_internal_framework::SingletonHolderMod;
using quarn_ap_internal_framework::kRpcConnectionFailed;
using quarn_ap_internal_framework::kRpcTimeout;

namespace {

// Numbers every downloaded file of the process, over all sessions.
std::atomic<int32_t> g_downloadCounter{0};

// FileOf returns a reference, so its empty answer must be an object that outlives the call.
const CStdStr<wchar_t> NoPath;

// The result of a download request that did not succeed: a connection that timed out or was
// lost (also while the wait saw only the request's progress) is the run's result; anything else
// is a failed download.
int32_t DownloadFailure(const CApplicationProcessor& gateway, const CStdStr<wchar_t>& server,
                        int32_t requested)
{
    if (requested == kRpcConnectionFailed || requested == kRpcTimeout)
        return requested;
    if (gateway.GetLastError(server) == kRpcConnectionFailed)
        return kRpcConnectionFailed;
    return kSDMDownloadFailed;
}

// Grows the list as far as the index needs and never shrinks it: storing at index 2 of an empty
// list makes three entries, with 0 and 1 default-constructed.
void StoreFile(std::vector<CPDLFile>& files, const CStdStr<wchar_t>& path, std::size_t index,
               bool downloaded)
{
    if (files.size() <= index)
        files.resize(index + 1);
    files[index] = CPDLFile(path, downloaded ? 1 : 0);
}

// An index inside the list gives its own path, even an empty one. Past the end, a list of exactly
// one file serves any index, while with two files index 2 gives the empty path. The reference may
// point into the list, so it is good only until the list changes.
const CStdStr<wchar_t>& FileOf(const std::vector<CPDLFile>& files, std::size_t index)
{
    if (index < files.size())
        return files[index].m_strPath;
    return files.size() == 1 ? files.front().m_strPath : NoPath;
}

CStdStr<wchar_t> DecodePath(const char* charset, const std::string& path)
{
    // Starts with one wide character per byte as room for the decoder, then cuts the text to the
    // length DecodeCharset returns.
    std::wstring wide(path.size(), L'\0');
    wide.resize(DecodeCharset(charset, path, wide.data(), wide.size()));
    return wide;
}

bool FileExists(const CStdStr<wchar_t>& path)
{
    std::error_code error;
    // The error_code form does not throw; a path that cannot be examined counts as missing.
    return std::filesystem::exists(StrFmt::String2string(path, /*keepByteOrderMark=*/false), error);
}

void StoreLocation(std::vector<CStdStr<wchar_t>>& locations, std::size_t index,
                   const CStdStr<wchar_t>& path)
{
    if (locations.size() <= index)
        locations.resize(index + 1);
    locations[index] = path;
}

} // namespace

void CSDMToAP::SetPPDFile(const CStdStr<wchar_t>& path, std::size_t index, bool downloaded)
{
    StoreFile(m_vecPPDFiles, path, index, downloaded);
}

void CSDMToAP::SetPDDFile(const CStdStr<wchar_t>& path, std::size_t index, bool downloaded)
{
    StoreFile(m_vecPDDFiles, path, index, downloaded);
}

const CStdStr<wchar_t>& CSDMToAP::GetPPDFile(std::size_t index) const
{
    return FileOf(m_vecPPDFiles, index);
}

const CStdStr<wchar_t>& CSDMToAP::GetPDDFile(std::size_t index) const
{
    return FileOf(m_vecPDDFiles, index);
}

// Any type other than kPDLTypePPD selects the PDD list.
std::vector<CPDLFile>& CSDMToAP::PDLFiles(SDM_PDL_TYPE type)
{
    return type == kPDLTypePPD ? m_vecPPDFiles : m_vecPDDFiles;
}

// Makes the session's folder on first use and returns the same one while m_downloadFolder holds a
// path. DownloadPDLFiles takes an empty result as a failed download.
std::string CSDMToAP::GetPDLFilePath()
{
    if (!m_downloadFolder.Path().empty())
        return m_downloadFolder.Path();
    std::string base =
        StrFmt::String2string(m_AppSettings.m_strTmpPath, /*keepByteOrderMark=*/false);
    std::error_code error;
    // Without a folder from the host the system's temporary one is used; this form gives an empty
    // path on an error instead of throwing.
    if (base.empty())
        base = std::filesystem::temp_directory_path(error).string();
    if (base.empty())
        return {};
    // mkdir creates only the last part of the path, so the parent must exist already.
    if (!std::filesystem::exists(base, error))
        mkdir(base.c_str(), 0700);
    // The host's folder may be shared: the names below are predictable, so they go into a folder
    // no other user can enter.
    return m_downloadFolder.MakeIn(base);
}

// "UNSUPPORTED" matches in any case, the other names only exactly as written. Whatever is not
// listed, such as an empty name or "utf8", is decoded as MACINTOSH.
CStdStr<wchar_t> CSDMToAP::FormatDownloadPathString(const CStdStr<wchar_t>& encoding,
                                                    const std::string& path)
{
    if (encoding.CompareNoCase(L"UNSUPPORTED") == 0)
        return LocalToWide(path);
    if (encoding == L"ISO8859_1")
        return DecodePath("ISO-8859-1", path);
    if (encoding == L"UTF8")
        return DecodePath("UTF-8", path);
    if (encoding == L"SJIS")
        return DecodePath("CP932", path);
    if (encoding == L"GBK")
        return DecodePath("CP936", path);
    return DecodePath("MACINTOSH", path);
}

// Either takes over files the session already knows or downloads them; both ways fill the set's
// locations. Downloaded paths also go into the session's list, so a later call for the same type
// finds them there and downloads nothing.
int32_t CSDMToAP::DownloadPDLFiles(CSDMData* set, SDM_PDL_TYPE type)
{
    if (set == nullptr)
        return kSDMNullParameter;
    const bool isPPD = type == kPDLTypePPD;
    std::vector<CStdStr<wchar_t>>& locations = isPPD ? set->m_ppdLocations : set->m_pddLocations;
    // Only index 0 decides. With one known file and three devices, FileOf gives that file for 0, 1
    // and 2, so all three locations are the same.
    if (!(isPPD ? GetPPDFile(0) : GetPDDFile(0)).empty()) {
        for (int32_t i = 0; i < m_nDeviceCount; ++i)
            StoreLocation(locations, i, isPPD ? GetPPDFile(i) : GetPDDFile(i));
        return kSDMOk;
    }

    if (GetPDLFilePath().empty())
        return kSDMDownloadFailed;
    const std::string language = StrFmt::String2string(set->m_locale, /*keepByteOrderMark=*/false);
    // PPDs are fetched one for each device, the PDD once for the whole server, as number 0.
    const int32_t files = isPPD ? m_nDeviceCount : 1;
    auto& gateway = *SingletonHolderMod<CApplicationProcessor>::GetInstance();
    for (int32_t i = 0; i < files; ++i) {
        CPPDFileSelectionRule rule;
        // The atomic increment gives each file its own number even when sessions download at once:
        // from 7, two PPDs in a row become SDMTmp7.ppd and SDMTmp8.ppd.
        rule.m_sLocalPath = m_downloadFolder.FilePath(
            "SDMTmp" + std::to_string(g_downloadCounter++) + (isPPD ? ".ppd" : ".pdd"));
        rule.m_sLocale = language;
        rule.m_sPDLType = isPPD ? "PPD" : "pcl";
        rule.m_nNumber = i;
        const int32_t requested = gateway.GetPPDFile(set->m_server, rule, /*wait=*/true);
        if (requested != 0)
            return DownloadFailure(gateway, set->m_server, requested);
        const CStdStr<wchar_t> path = FormatDownloadPathString(set->m_encoding, rule.m_sLocalPath);
        StoreLocation(locations, i, path);
        StoreFile(PDLFiles(type), path, i, /*downloaded=*/true);
        // Looks under the decoded path, the form that was just stored, so a successful request
        // alone is not enough.
        if (!FileExists(path))
            return isPPD ? kSDMPPDFileMissing : kSDMPDDFileMissing;
    }
    return kSDMOk;
}

void CSDMToAP::RemoveDownloadFolder()
{
    // Copied before Remove, so the message can name the folder whatever Remove does to the stored
    // path.
    const std::string folder = m_downloadFolder.Path();
    if (!m_downloadFolder.Remove())
        std::fprintf(stderr,
                     "CSDMToAP: left %s: it is not the folder this session made, or it holds "
                     "files this session did not make\n",
                     folder.c_str());
}
