#pragma once

#include "comm/CDataActionConcord.h"
#include "data/CDeviceColumns.h"
#include "data/stDeviceDictionary.h"

#include "c10.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// The tab-media types of one device: its values in order and the default.
struct stDeviceMediaTypes
{
    std::vector<std::string> m_vValues;
    std::string m_sDefault;
};

// The action data of a connect's device loop, from the device count to the step that turns its
// results into device records: one entry per device in each list, the current device's index,
// and the work fields of the attribute, column, dictionary and installable-option steps. Slots
// that a call writes into live in deques, so they never move while the call runs.
//
// Whatever the library allocated and no step released yet (records, texts, lists) is released
// with the action data, after a call still running has been ended.
class CDataActionConcordDevInfo : public CDataActionConcord
{
public:
    explicit CDataActionConcordDevInfo(bool blocking) : CDataActionConcord(blocking) {}
    ~CDataActionConcordDevInfo() override;

    // Releases the attribute key and its description of the last attribute call.
    void ReleaseAttributeKey();
    // Releases the installable-option key lists and buffer.
    void ReleaseInstallableKeys();
    // The media types of the current device, made on first use.
    stDeviceMediaTypes& CurrentMediaTypes();

    int32_t m_nDeviceCount = 0;
    std::vector<std::string> m_vDeviceNames;
    std::deque<ConcordDeviceInfo*> m_vDeviceInfos;
    std::deque<char*> m_vMessages1;
    std::deque<char*> m_vMessages2;
    std::deque<char*> m_vSupportPhones;
    ConcordAttributeKey* m_pAttributeKey = nullptr;
    char* m_pAttributeKeyBuffer = nullptr;
    std::vector<int32_t> m_vMixedMediaFlags;
    std::string m_sMediaTypeName;
    std::vector<stDeviceMediaTypes> m_vMediaTypes; // by device index
    std::vector<std::unique_ptr<CDeviceColumns>> m_vDeviceColumns;
    int32_t m_nCurrentDevice = 0;
    std::vector<std::unique_ptr<stDeviceDictionary>> m_vDictionaries;
    std::string m_sLocale;
    std::string m_sEncoding;
    std::unique_ptr<ConcordSessionHandle> m_pLOCLSession; // the one being opened

    std::vector<std::string> m_vInstallableCategories{"fpinstallableoptions",
                                                      "QnPPInstallableOptions"};
    std::size_t m_nCategory = 0;
    std::string m_sCategory;
    char** m_ppInstallableKeys = nullptr;
    char** m_ppInstallableSecond = nullptr;
    char* m_pInstallableBuffer = nullptr;
    int32_t m_nInstallableKeyCount = 0;
    char** m_ppInstallableValues = nullptr;
    int32_t m_nInstallableValueCount = 0;
    std::string m_sCurrentKey;
    bool m_bHasCurrentKey = false;
    char* m_pDefaultValue = nullptr;
    int32_t m_nKeyCounter = 0;
};

} // namespace quarn_ap_internal_framework
