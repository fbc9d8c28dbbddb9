#pragma once

#include "comm/requests/virtualprinters/CDataImposeTemplate.h"
#include "CStdString.h"

#include <concord/ConcordAttributes.h>

#include <cstdint>
#include <map>
#include <vector>

namespace quarn_ap_internal_framework {

// The client's record of one of a server's virtual printers: a named queue with its queue type,
// permissions, comments, job properties and imposition settings. Every field the server knows is
// mirrored into the attribute map under the server's key, so a record read from the server
// (SetAttributes) goes back whole (GetConcordAttrs). Maps are ordered by key in character-code
// order, the order of GetProperties and of the lists built. A plain value; not for use from two
// threads at once.
class CDataVirtualPrinter
{
public:
    enum enumQue : int32_t
    {
        kQueueHold = 0,
        kQueueProcessAndHold = 1,
        kQueuePrint = 2,
        kQueuePrintAndHold = 3,
        kQueueOther = 4, // a server record that names none of the four queues
    };

    using ValueMap = std::map<CStdStr<wchar_t>, CStdStr<wchar_t>>;

    // No queue name is written; the four permission keys are ("AllowCustom", "UserOverrides",
    // "UseImposition": "no"; "LP public": "yes").
    CDataVirtualPrinter(const CStdStr<wchar_t>& name, enumQue queueType, bool locked);
    CDataVirtualPrinter(const CDataVirtualPrinter& other);
    // `other` must not be null.
    explicit CDataVirtualPrinter(const CDataVirtualPrinter* other);
    CDataVirtualPrinter& operator=(const CDataVirtualPrinter& other);
    virtual ~CDataVirtualPrinter() = default;

    // Records are equal when their names are (exactly); nothing else is compared.
    bool operator==(const CDataVirtualPrinter& other) const { return m_strName == other.m_strName; }
    bool operator!=(const CDataVirtualPrinter& other) const { return !(*this == other); }

    const CStdStr<wchar_t>& GetName() const { return m_strName; }
    const CStdStr<wchar_t>& GetComments() const { return m_strComments; }
    void SetName(const CStdStr<wchar_t>& name);
    void SetComments(const CStdStr<wchar_t>& comments);
    enumQue GetQueueType() const { return m_eQueueType; }
    // Writes the queue's name ("hold", ...; empty for any other type) as "LP queue name".
    void SetQueueType(enumQue queueType);
    CStdStr<wchar_t> GetQueueName() const { return GetValue(L"LP queue name"); }
    bool IsDuplicateAllowed() const { return m_eQueueType != kQueueOther; }

    bool GetAllowCustomProperties() const { return m_bAllowCustomProperties; }
    bool GetAllowOverrideProperties() const { return m_bAllowOverrideProperties; }
    bool GetAllowImpositionSettings() const { return m_bAllowImpositionSettings; }
    bool GetCheckMarkSet() const { return m_bCheckMarkSet; }
    // Each sets its flag and writes "yes" or "no" under its key ("AllowCustom",
    // "UserOverrides", "UseImposition", "LP public").
    void SetAllowCustomProperties(bool allow);
    void SetAllowOverrideProperties(bool allow);
    void SetAllowImpositionSettings(bool allow);
    void SetCheckMarkSet(bool isPublic);

    bool IsLocked() const { return m_bLocked; }
    // Unlocks the record and writes "LP hidden" = "no".
    void RemoveLock();

    // Inserts or replaces an attribute; true when the key was there.
    bool SetValue(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value);
    // The value, or empty for a missing key.
    CStdStr<wchar_t> GetValue(const CStdStr<wchar_t>& key) const;
    // Every attribute in key order.
    void GetProperties(std::vector<CStdStr<wchar_t>>& keys,
                       std::vector<CStdStr<wchar_t>>& values) const;
    // Empties every value; then, when the vectors are of one length, sets each pair.
    void UpdateProperties(const std::vector<CStdStr<wchar_t>>& keys,
                          const std::vector<CStdStr<wchar_t>>& values);

    // The imposition files by name with their role ("QnImpTemplateFile" or "ImpFile"); true.
    bool GetImposeFiles(std::map<CStdStr<wchar_t>, CStdStr<wchar_t>>& files) const;
    const CStdStr<wchar_t>& GetImposeTemplateDisplayName() const
    {
        return m_imposeTemplate.m_strDisplayName;
    }
    // Also writes "TmplDispName" into both imposition maps.
    void SetImposeTemplateDisplayName(const CStdStr<wchar_t>& name);
    // Stores a template the user chose: its files, "UseTemplate" and "TmplDispName".
    void UpdateImposeData(const CDataImposeTemplate& imposeTemplate);
    // The template, its use and display name as "impose info" holds them.
    void GetImposeData(CDataImposeTemplate& imposeTemplate);

    // The server's attribute list of this record (CDataVirtualPrinterAttributes.cpp): a new list
    // with keys and values in UTF-8, the imposition maps as the nested lists of "impose info" and
    // "impose info vdp" (both added to the map when missing). The caller releases it with
    // ReleaseConcordAttrs only.
    ConcordAttributes* GetConcordAttrs();
    // The nested list of an imposition map, or null for an empty map; may add
    // "*QnImpTemplateFile" to the map by the number of imposition files.
    ConcordAttributes* AllocateConcordSubAttrs(ValueMap& map, bool vdp);
    static void AllocateStringCopy(char*& copy, const CStdStr<wchar_t>& text);
    // Releases a list GetConcordAttrs built; never one from the server library.
    static void ReleaseConcordAttrs(ConcordAttributes* list);
    // Fills the record from a server's list, which stays the caller's. Keys and values are read
    // as UTF-8.
    void SetAttributes(const ConcordAttributes* list);
    // Replaces the map with the entries of a nested list; "TmplDispName" also names the template.
    void SetImposeData(const ConcordAttributes* nested, ValueMap& map);

    // "yes" in any letter case (lowered through the current locale).
    static bool IsYesValue(const CStdStr<wchar_t>& value);

    ValueMap m_mapValues;
    ValueMap m_mapImposeInfo;
    ValueMap m_mapImposeInfoVdp;
    std::map<CStdStr<wchar_t>, CStdStr<wchar_t>> m_mapImposeFiles; // file name -> role
    CStdStr<wchar_t> m_strName;
    CStdStr<wchar_t> m_strComments;
    enumQue m_eQueueType;
    bool m_bAllowCustomProperties = false;
    bool m_bAllowOverrideProperties = false;
    bool m_bAllowImpositionSettings = false;
    bool m_bCheckMarkSet = false;
    bool m_bLocked;
    CDataImposeTemplate m_imposeTemplate;
};

} // namespace quarn_ap_internal_framework
