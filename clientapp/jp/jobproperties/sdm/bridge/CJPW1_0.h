#pragma once

#include "propdeck.h"

#include "CStdString.h"

#include <cstdint>
#include <memory>

class CJPLoaderWrapper;
class CJPXMLInputData;

// One version-1.0 host session (its address is the host's handle): connects synchronously from
// the host's one document (server data and jobs), opens the normal or the mixed-media window for
// its jobs and keeps the changed-settings text, valid until the next open or the end of the
// session. Never writes settings back to the server. Owns its loader, input record, callback
// table and text. GUI thread only.
class CJPW1_0
{
public:
    CJPW1_0();
    CJPW1_0(const CJPW1_0&) = delete;
    CJPW1_0& operator=(const CJPW1_0&) = delete;
    ~CJPW1_0();

    // 0 for an empty document (nothing connected); kJPWFailed for a null or unreadable one;
    // else SDMInitialize's result, or the module-side begin's.
    int32_t BeginSession(void* reserved, const wchar_t* document);
    // Writes kJPWNotAccepted, or kJPWAccepted with *text at the session's changes text. 0.
    // Changes that cannot be written (CJPXMLWriter::WriteChanges) leave kJPWNotAccepted and
    // *text null.
    int32_t OpenUI(void* reserved, void* parent, uint32_t mode, int32_t* result,
                   const wchar_t** text);
    // Ends the module-side and the server-data session; the connection layer too when
    // `isLastSession`.
    void EndSession(void* reserved, bool isLastSession);
    // Leaves the module running when this session is destroyed.
    void KeepModule();

private:
    struct Window; // which window, scope, kind and unit an open asks for

    bool HasServerHandle() const;
    void* ServerHandle() const;
    void FillDescriptionFiles(SDMSettings& settings) const;
    Window ChooseWindow(uint32_t mode) const;
    void HandJobsToModule(const Window& window);
    void HandLockedKeysToModule();
    void CollectChanges(int32_t scope);

    std::unique_ptr<CJPLoaderWrapper> m_pLoader;
    std::unique_ptr<CJPXMLInputData> m_pInput;
    void* m_pSDMHandle = nullptr;
    std::unique_ptr<SDMFuncList> m_pFuncList;
    int32_t m_nServerHandle = -1;
    bool m_bServerHandleWritten = false; // m_nServerHandle came from JP1_1BeginSession
    CStdStr<wchar_t> m_strResult;
};
