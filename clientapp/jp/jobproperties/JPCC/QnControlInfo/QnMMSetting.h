#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <vector>

// Kind of a mixed-media setting.
enum enumMMSettingType : int32_t
{
    MMSettingNone = 0,
    MMSettingFrontCover = 1,
    MMSettingBackCover = 2,
    MMSettingPageRange = 3, // pages or sheets printed with media of their own
    MMSettingBlankInsert = 4,
    MMSettingTabSet = 5, // the properties all tabs of a job share; only ever a set of defaults
    MMSettingTab = 6,
};

// Rotation of a tab text as the window keeps it.
enum enumTabRotationType : int32_t
{
    TabRotation270 = 0,
    TabRotation90 = 1,
    TabRotation0 = 2,
};

// Alignment of a tab text as the window keeps it.
enum enumTabAlignType : int32_t
{
    TabAlignLeft = 0,
    TabAlignCenter = 1,
    TabAlignRight = 2,
};

// One mixed-media setting of a job: which pages it concerns and the option values that apply
// there. A value type; the kind never changes after construction.
//
// The range is a range string for page ranges, an insert-page string for blank inserts and tabs
// (see QnMMRange), "1" or "-1" for covers read from the key/value form and empty for a cover
// switched on in the window. Properties map option keys ("*PageSize", "*QnPCMID", "*TabNum",
// "*Text", ...) to values; the value "*" stands for the document's own setting.
class QnMMSetting
{
public:
    QnMMSetting(enumMMSettingType type, std::vector<KeyValue> properties, CStdStr<wchar_t> range,
                bool before);

    enumMMSettingType GetType() const { return m_type; }
    const CStdStr<wchar_t>& GetRange() const { return m_range; }
    // The before flag as stored, whatever the kind.
    bool GetBefore() const { return m_before; }
    const std::vector<KeyValue>& GetProperties() const { return m_properties; }

    void SetRange(const CStdStr<wchar_t>& range) { m_range = range; }
    void SetBefore(bool before) { m_before = before; }
    void SetProperties(std::vector<KeyValue> properties) { m_properties = std::move(properties); }
    // Replaces the value of the first property with the pair's key; an unknown key is ignored.
    void SetSetting(const KeyValue& property);

    // Blank inserts and tabs: whether they go before their pages; false for other kinds.
    bool IsInsertBefore() const;
    // Same kind, range and before flag, and every property of this one (but "*TabNum") found in
    // the other with an equal value; false for null.
    bool IsSame(const QnMMSetting* other) const;

    // "PageRange", "Front", "Back", "Chapters" and "SubsetFinishing": the keys that open an
    // entry of the key/value form (exact, case-sensitive).
    static bool IsSettingHeader(const std::wstring& key);
    // The value "*": the document's own setting.
    static bool IsDocumentDefaultSetting(const std::wstring& value);
    // "Front" for a front cover, "Back" for a back cover, "PageRange" for any other kind.
    static CStdStr<wchar_t> GetSettingHeader(enumMMSettingType type);

    // Adds the insert markers: '^' before each page ("^3,^5") or after each page ("3^,5^").
    static CStdStr<wchar_t> ConvertInsertRange(const CStdStr<wchar_t>& range, bool before);
    // Removes every '^'; `before` tells whether the text began with one.
    static CStdStr<wchar_t> RevertInsertRange(const CStdStr<wchar_t>& text, bool& before);

    // One-way: every property of `a` but "*TabNum" is found in `b` with an equal value.
    static bool IsSameSettings(const std::vector<KeyValue>& a, const std::vector<KeyValue>& b);

    // Between the stored tab-text texts ("270", "90", "0"; "left", "center", "right") and the
    // window's codes, given as decimal text.
    static CStdStr<wchar_t> TabTextRotationFromUI(int32_t rotation);
    static CStdStr<wchar_t> TabTextRotationToUI(const std::wstring& text);
    static CStdStr<wchar_t> TabTextAlignmentFromUI(int32_t alignment);
    static CStdStr<wchar_t> TabTextAlignmentToUI(const std::wstring& text);

private:
    enumMMSettingType m_type;
    CStdStr<wchar_t> m_range;
    bool m_before;
    std::vector<KeyValue> m_properties;
};
