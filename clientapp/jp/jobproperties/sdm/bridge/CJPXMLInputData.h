#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The number a host document's "Flags" attribute holds, read as a decimal integer: leading
// blanks, an optional sign, then digits up to the first other character; 0 when the text starts
// with no number. nullopt when the number does not fit the 32 bits of a flag word.
std::optional<int32_t> ReadFlagsNumber(const CStdStr<wchar_t>& text);

// One job of a host's job document: its id, title, description file and settings in document
// order.
struct stJPjobInfo
{
    CStdStr<wchar_t> m_strJobID;
    CStdStr<wchar_t> m_strTitle;
    CStdStr<wchar_t> m_strPPDFileName;
    std::vector<KeyValue> m_vecProperties;
    int32_t m_nFlags = 0;
};

// What a host's session or job document says (read by CJPQuarnXMLInputVisitor, or by
// CJPXMLInputDataVisitor over the toolkit's XML classes): the connection, the window, the jobs
// and the locked keys. An attribute the document lacks leaves its field as it was at first.
// Owned by the bridge session that asked for it; it owns its job records. One thread at a time.
class CJPXMLInputData
{
public:
    // False once the reader met a number that does not fit its field: the document is refused
    // as a malformed one.
    bool IsValid() const { return m_bNumbersFit; }
    void MarkNumberOutOfRange() { m_bNumbersFit = false; }
    // Appends a setting to the job read last; nothing before the first job.
    void AddCurrentJobProp(const KeyValue& pair);
    // Appends a job, which becomes the current one.
    void AddJob(std::unique_ptr<stJPjobInfo> job);

    CStdStr<wchar_t> m_strLocale;
    CStdStr<wchar_t> m_strEncoding;
    CStdStr<wchar_t> m_strVersion;
    CStdStr<wchar_t> m_strServerIPAddress;
    CStdStr<wchar_t> m_strUserID;
    CStdStr<wchar_t> m_strPswd; // the connection's password: never logged or traced
    CStdStr<wchar_t> m_strAppSessionID;
    CStdStr<wchar_t> m_strMainWindowLabel;
    bool m_bPropertiesReadFromServer = false;
    bool m_bPropertiesWriteToServer = false;
    std::vector<std::unique_ptr<stJPjobInfo>> m_vecJobs; // document order
    std::vector<CStdStr<wchar_t>> m_vecLockedKeys;
    CStdStr<wchar_t> m_strDeviceName;
    CStdStr<wchar_t> m_strWindowCaption;
    CStdStr<wchar_t> m_strFlags;
    CStdStr<wchar_t> m_strMaxNumCopies;
    CStdStr<wchar_t> m_strTemporaryPath;
    // Set at first; only CJPXMLInputDataVisitor changes them, and nothing reads them.
    bool m_bUseConnection = true;
    bool m_bGetOutsidePPDSettings = true;

private:
    stJPjobInfo* m_pCurrentJob = nullptr; // the job read last; one of m_vecJobs
    bool m_bNumbersFit = true;
};
