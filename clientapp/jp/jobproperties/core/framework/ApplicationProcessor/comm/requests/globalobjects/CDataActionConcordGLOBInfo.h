#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"
#include "cquarn.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quarn_ap_internal_framework {

// The action data of the global-object requests, from the step that opens their global-objects
// session to the one that closes it: the session, the path listed (the top level), the object
// list, the titles of one object's sub-paths and the answer of the archive or restore step. The
// list and the titles go back through the library's releases on the server they came from.
class CDataActionConcordGLOBInfo : public CDataActionConcord
{
public:
    explicit CDataActionConcordGLOBInfo(ConcordServerHandle* server)
        : CDataActionConcord(false), m_pServer(server)
    {}
    // Ends a call still running, then releases what no step released.
    ~CDataActionConcordGLOBInfo() override;

    void ReleaseObjList();
    void ReleaseTitles();
    // The path of the list's object at `index` (the empty text for an object without one);
    // nullopt when there is no list or no such object.
    std::optional<std::string> ObjectPath(int32_t index) const;

    std::unique_ptr<ConcordSessionHandle> m_pGLOBSession = std::make_unique<ConcordSessionHandle>();
    GlobObjPath m_ObjPath{};
    GlobObjList* m_pObjList = nullptr;
    int32_t m_nObjIndex = 0;
    std::string m_sObjPath;
    GlobObjPath* m_pTitles = nullptr;
    int32_t m_nElementResult = 0; // the archive or restore step's, reported after the close

private:
    ConcordServerHandle* m_pServer; // not owned: the data source's main connection
};

} // namespace quarn_ap_internal_framework
