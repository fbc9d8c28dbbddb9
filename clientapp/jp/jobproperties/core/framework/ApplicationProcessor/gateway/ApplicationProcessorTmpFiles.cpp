// The application's temporary folder "<temporary path>/ap_tmp" and the file names in it.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "gateway/OwnFolder.h"
#include "StrFmt.h"

#include <sys/stat.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace quarn_ap_internal_framework {

namespace {

constexpr wchar_t ProcessorFolder[] = L"/ap_tmp";
// Folders of the application processor are the user's own (docs/porting.md).
constexpr mode_t OwnerOnly = 0700;

std::string ToPath(const std::wstring& text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

bool IsPortableCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'.' || c == L'_' || c == L'-';
}

// A portable file-name element that names neither this folder nor its parent: letters, digits,
// '.', '_' and '-', not beginning with '.' or '-', not ending with '.'.
bool IsAcceptedElement(std::wstring_view element)
{
    if (element.empty() || element.front() == L'.' || element.front() == L'-' ||
        element.back() == L'.')
        return false;
    for (const wchar_t c : element) {
        if (!IsPortableCharacter(c))
            return false;
    }
    return true;
}

// Names come from servers (preview names are job ids): every element between slashes must be
// accepted, so the name stays below the folder.
bool IsAcceptedFileName(std::wstring_view name)
{
    for (;;) {
        const std::size_t slash = name.find(L'/');
        if (!IsAcceptedElement(name.substr(0, slash)))
            return false;
        if (slash == std::wstring_view::npos)
            return true;
        name.remove_prefix(slash + 1);
    }
}

bool Exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

} // namespace

void CApplicationProcessor::StoreTmpPath(const CStdStr<wchar_t>& path)
{
    m_strTmpPath = path;
    for (wchar_t& c : m_strTmpPath) {
        if (c == L'\\')
            c = L'/';
    }
}

int32_t CApplicationProcessor::GetAppTmpPath(CStdStr<wchar_t>& path, bool create) const
{
    if (m_strTmpPath.empty())
        return kApTmpPathNotSet;
    path = m_strTmpPath;
    const std::string base = ToPath(m_strTmpPath);
    const bool isComplete = base.front() == '/';
    if (!Exists(base)) {
        // A relative base is never made: it would land in whatever the working folder is.
        if (!create || !isComplete)
            return kApTmpPathNotComplete;
        if (mkdir(base.c_str(), OwnerOnly) != 0)
            return kApFileSystemFailed;
    }
    path += ProcessorFolder;
    return isComplete ? kApOk : kApTmpPathNotComplete;
}

int32_t CApplicationProcessor::CreateTmpFileName(const CStdStr<wchar_t>& name,
                                                 CStdStr<wchar_t>& path) const
{
    CStdStr<wchar_t> folder;
    const int32_t result = GetAppTmpPath(folder, /*create=*/true);
    if (result != kApOk)
        return result;
    if (!IsAcceptedFileName(name))
        return kApFileSystemFailed;
    const std::string folderPath = ToPath(folder);
    if (!PrepareOwnFolder(folderPath))
        return kApFileSystemFailed;
    const std::string filePath = folderPath + "/" + ToPath(name);
    std::error_code error;
    std::filesystem::remove(filePath, error);  // a missing file is no error
    if (error)
        return kApFileSystemFailed;
    path = StrFmt::string2String(filePath);
    return kApOk;
}

void CApplicationProcessor::CleanTmpPaths() const
{
    CStdStr<wchar_t> folder;
    if (GetAppTmpPath(folder, /*create=*/false) != kApOk)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(ToPath(folder), ignored);
}

} // namespace quarn_ap_internal_framework
