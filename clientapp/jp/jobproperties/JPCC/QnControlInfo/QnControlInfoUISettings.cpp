// The user's UI settings file: a list of pairs written as one "Settings" element under a root
// element the first pair names, and read back through the model's XML reader. The file is
// written whole each time, so a file that no longer loads is replaced by the next save.

#include "QnControlInfo.h"

#include "QnFile.h"
#include "QnParser.h"
#include "XMLInfo.h"

int32_t QnControlInfo::SaveXMLUISettings(const CStdStr<wchar_t>& path,
                                         const std::vector<KeyValue>& settings) const
{
    if (settings.empty())
        return kModelResultFailed;
    const CStdStr<wchar_t>& root = settings.front().key;
    CStdStr<wchar_t> text = XMLInfo::GetPrologString() +
                            XMLInfo::GetHeaderString(root, 0, /*closing=*/false) +
                            XMLInfo::GetHeaderString(L"Settings", 1, /*closing=*/false);
    // A key that cannot name an element would make the whole file unreadable.
    for (auto pair = settings.begin() + 1; pair != settings.end(); ++pair)
        text += XMLInfo::IsElementName(pair->key) ? XMLInfo::GetPairString(2, *pair)
                                                  : XMLInfo::GetPairNameString(2, *pair);
    text += XMLInfo::GetHeaderString(L"Settings", 1, /*closing=*/true) +
            XMLInfo::GetHeaderString(root, 0, /*closing=*/true);

    // Written beside the old file and renamed over it, so a failed save keeps the old settings.
    QnFile file(path);
    if (file.OpenReplacement() != kModelResultOk || file.WriteString(text) != kModelResultOk)
        return kModelResultFailed;
    return file.CommitReplacement();
}

int32_t QnControlInfo::LoadXMLUISettings(const CStdStr<wchar_t>& path,
                                         std::vector<KeyValue>& settings)
{
    QnParser parser(this);
    return parser.ParseXMLSettings(path, settings) < 0 ? kModelResultFailed : kModelResultOk;
}
