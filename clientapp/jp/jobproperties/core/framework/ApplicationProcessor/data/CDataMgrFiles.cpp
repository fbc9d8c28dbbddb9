// The data manager's local files: a folder per data source in the application's temporary
// folder, and the description files fetched into it.
#include "data/CDataMgr.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "gateway/CPPDFileSelectionRule.h"
#include "FolderName.h"
#include "gateway/OwnFolder.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <unistd.h>

#include <cerrno>

namespace quarn_ap_internal_framework {

namespace {

constexpr char LOGO_FILE_NAME[] = "logo.bmp";

CApplicationProcessor& Gateway()
{
    return *SingletonHolderMod<CApplicationProcessor>::GetInstance();
}

std::string Narrow(const std::wstring& text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// Removes a file left from an earlier call; a link is removed itself, never what it points to.
bool RemoveStaleFile(const std::string& path)
{
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::string PPDFileName(int32_t number, const std::string& pdl)
{
    return "ppd" + std::to_string(number) + (pdl == "pcl" ? ".pdd" : ".ppd");
}

} // namespace

int32_t CDataMgr::GetFilePath(const CStdStr<wchar_t>& name, const std::string& fileName,
                              std::string& path)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (Find(name) == nullptr)
            return kApDataSourceNotFound;
    }
    CStdStr<wchar_t> folder;
    const int32_t result = Gateway().GetAppTmpPath(folder, /*create=*/true);
    path = Narrow(folder);
    // Without a complete folder nothing is made: a relative path would land in the working folder.
    if (result != kApOk)
        return result;
    // Names come from discovery and the network: each becomes one element below the folder.
    const std::string sourceFolder = path + "/" + JPFolders::MakeFolderName(name);
    const std::string filePath =
        sourceFolder + "/" + JPFolders::MakeFolderName(StrFmt::string2String(fileName));
    if (!PrepareOwnFolder(path) || !PrepareOwnFolder(sourceFolder) || !RemoveStaleFile(filePath))
        return kApFileSystemFailed;
    path = filePath;
    return kApOk;
}

int32_t CDataMgr::GetLogoFilePath(const CStdStr<wchar_t>& name, std::string& path)
{
    return GetFilePath(name, LOGO_FILE_NAME, path);
}

int32_t CDataMgr::GetDataSourcePPDInfo(const CStdStr<wchar_t>& name,
                                       const CPPDFileSelectionRule& rule,
                                       std::vector<CPPDFileSelectionRule>& /*ppdInfo*/)
{
    return Gateway().GetPPDFile(name, rule, /*wait=*/true);
}

int32_t CDataMgr::GetJobProperties(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& jobId,
                                   CStdStr<wchar_t>& ppdPath, std::vector<KeyValue>& properties,
                                   std::vector<CPPDFileSelectionRule>& ppdInfo)
{
    int32_t number = -1;
    std::string pdl = "postscript";
    int32_t result = m_jobs.GetJobProperties(name, jobId, properties, number, pdl);
    if (result != kApOk)
        return result;
    CPPDFileSelectionRule rule;
    result = GetFilePath(name, PPDFileName(number, pdl), rule.m_sLocalPath);
    if (result != kApOk)
        return result;
    rule.m_sLocale = Narrow(Gateway().GetLocale(name));
    rule.m_sPDLType = pdl;
    rule.m_nNumber = number;
    result = GetDataSourcePPDInfo(name, rule, ppdInfo);
    if (result != kApOk)
        return result;
    ppdPath = StrFmt::string2String(rule.m_sLocalPath);
    return kApOk;
}

} // namespace quarn_ap_internal_framework
