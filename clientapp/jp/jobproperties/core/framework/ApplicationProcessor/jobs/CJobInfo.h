#pragma once

#include "jobs/CJobAttribute.h"
#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// One job of a print server, or one entry of its job log: the attributes the server reported,
// in the order received (depth first, each attribute before those of its nested list), and the
// data source it belongs to. Texts live in the dictionary's pool; a record holds pointers only,
// so copies are cheap and share the texts. Records keep no index: lookups scan the list.
// A record is used by one thread at a time; the stores that hold records guard them.
class CJobInfo
{
public:
    CJobInfo() = default;
    CJobInfo(const CJobInfo&) = default;
    CJobInfo& operator=(const CJobInfo&) = default;
    virtual ~CJobInfo() = default;

    void AddAttribute(const CJobAttribute& attribute) { m_vecAttributes.push_back(attribute); }
    const std::vector<CJobAttribute>& GetAttributes() const { return m_vecAttributes; }

    // Pools the UTF-8 form of the name.
    void SetDataSourceID(const CStdStr<wchar_t>& dataSource);
    std::string GetDataSourceID() const;
    // Whether the name's UTF-8 form is the stored name, byte for byte; false without one.
    bool IsThisDataSourceJob(const CStdStr<wchar_t>& dataSource) const;

    // The value of the first attribute, at any depth, whose key decodes from UTF-8 to `key`
    // (a malformed key decodes to the empty text); the value is read through the default locale.
    // The empty text when no key matches.
    CStdStr<wchar_t> GetValue(const CStdStr<wchar_t>& key) const;
    CStdStr<wchar_t> GetDisplayValue(const CStdStr<wchar_t>& key) const { return GetValue(key); }

    // Appends every attribute as a pair read through the default locale. A "device index" value
    // that starts with a number sets `deviceIndex`; a "pdl" value replaces `pdl` by its UTF-8
    // form.
    void GetProperties(std::vector<KeyValue>& properties, int32_t& deviceIndex,
                       std::string& pdl) const;

    // The status bit (JobStatusCode) of the "status" text, else of the yes-flags, else 0.
    uint32_t GetJobStatus() const;

    // The first attribute with the same pooled context and key takes the value; an update never
    // adds an attribute.
    void UpdateAttribute(const CJobAttribute& attribute);
    // UpdateAttribute for each attribute of `other`; the data source stays.
    void Update(const CJobInfo& other);

    void DBG_OUT_DUMP() const {}

private:
    std::vector<CJobAttribute> m_vecAttributes;
    const std::string* m_pDataSourceID = nullptr;  // pooled UTF-8 name, or null
};

} // namespace quarn_ap_internal_framework
