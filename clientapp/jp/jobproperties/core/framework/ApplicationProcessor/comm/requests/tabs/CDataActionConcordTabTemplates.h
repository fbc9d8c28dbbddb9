#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"
#include "cquarn.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

class CDataTabTemplate;

// The action data of a tab-template request, from the step that opens its TAB session to the
// one that closes it: the session, the templates the read delivered, the record the add sends,
// and the read's failure, which the request reports once the session is closed.
class CDataActionConcordTabTemplates : public CDataActionConcord
{
public:
    // The record an add sends, over texts and values it keeps.
    struct AddRecord
    {
        explicit AddRecord(const CDataTabTemplate& tabTemplate);
        AddRecord(const AddRecord&) = delete;
        AddRecord& operator=(const AddRecord&) = delete;

        std::string m_sText1;
        std::string m_sText2;
        std::vector<int32_t> m_vValues;
        ConcordTabTemplateEx m_Record{};
    };

    CDataActionConcordTabTemplates() : CDataActionConcord(false) {}
    // Ends a call still running, then releases what the read delivered.
    ~CDataActionConcordTabTemplates() override;

    // Releases the delivered records' contents, the records and their array.
    void ReleaseTemplates();

    std::unique_ptr<ConcordSessionHandle> m_pSession = std::make_unique<ConcordSessionHandle>();
    ConcordTabTemplateEx** m_ppTemplates = nullptr;
    int32_t m_nTemplates = 0;
    std::unique_ptr<AddRecord> m_pAddTemplate;
    int32_t m_nReadResult = 0;
};

} // namespace quarn_ap_internal_framework
