#pragma once

namespace quarn_ap_internal_framework {

// The caller's record of "GetServerFile" and "SetServerFile": the two paths of the copy in the
// order the file-transfer call takes them (get: server path, local path; set: local path, server
// path). The texts stay the caller's and must live until the request has finished.
class CDataFileTransfer
{
public:
    const char* m_pszFirstPath = nullptr;
    const char* m_pszSecondPath = nullptr;
};

} // namespace quarn_ap_internal_framework
