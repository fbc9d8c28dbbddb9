// The paper catalog read on the caller's thread through cpcat: checksum, version, the media with
// their PPD keyword settings, and their full rows.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "StrFmt.h"

#include "cpcat.h"

#include <cstdio>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

namespace {

// The first two are keys written into the media records; TrayColumn is a column id sent to the
// server.
const CStdStr<wchar_t> DescriptiveName = L"DescriptiveName";
const CStdStr<wchar_t> CustomPageSize = L"CustomPageSize";
constexpr const char* TrayColumn = "TrayNo";

// A list of texts the library handed out; released with it.
struct TextList
{
    TextList() = default;
    // Not copyable, since two owners would free the same list twice.
    TextList(const TextList&) = delete;
    TextList& operator=(const TextList&) = delete;
    // `count` tells the library how many texts to free, so it must match `items` whenever a list
    // is filled.
    ~TextList() { freeStringList(items, count); }

    // A null entry reads as an empty text. The index is not checked; callers keep it below
    // `count`.
    const char* At(int32_t index) const { return items[index] != nullptr ? items[index] : ""; }

    char** items = nullptr;
    int32_t count = 0;
};

CStdStr<wchar_t> Decode(const char* text)
{
    return StrFmt::string2String(text != nullptr ? text : "");
}

// The internal value `name` of a medium, or nothing when the read fails.
bool ReadInternalValue(ConcordServerHandle* handle, uint32_t mediaId, const char* name,
                       std::string& value)
{
    char* text = nullptr;
    const ConcordResult result = PCAT_getInternalValueForMID(handle, mediaId, name, &text, nullptr);
    if (result == 0 && text != nullptr)
        value = text;
    // Frees the library's block on success and failure alike. `value` keeps its old content unless
    // a text arrived.
    concord_free(text);
    return result == 0;
}

// A custom size's dimensions: for long-edge feed the two numbers swapped, six decimals each;
// empty when the text does not hold two numbers.
std::string CustomDimensions(const std::string& dimension, const std::string& feedDirection)
{
    if (feedDirection != "LEF")
        return dimension;
    float first = 0;
    float second = 0;
    // "210 297" becomes "297.000000 210.000000"; a text with only one number, such as "210", gives
    // an empty result.
    if (std::sscanf(dimension.c_str(), "%f %f", &first, &second) != 2)
        return {};
    // Large enough for any two floats: the longest takes 47 characters with sign and six decimals,
    // so both with the space and the end need 96.
    char text[128];
    std::snprintf(text, sizeof text, "%f %f", second, first);
    return text;
}

// The PPD pairs of one medium, with the custom size after a custom "PageSize"; nothing unless
// the server gives exactly one value per key.
void ReadPPDPairs(ConcordServerHandle* handle, uint32_t mediaId, const TextList& keys,
                  CPCData& record)
{
    TextList values;
    // Preset to the number of keys and passed by address. If the count differs afterwards, keys
    // and values can't be paired by index, and no pair is added.
    values.count = keys.count;
    if (PCAT_getPPDValues(handle, mediaId, &values.items, &values.count, nullptr) != 0 ||
        values.count != keys.count)
        return;
    for (int32_t i = 0; i < keys.count; ++i) {
        const std::string value = values.At(i);
        record.m_ppdKeyValues.emplace_back(Decode(keys.At(i)), Decode(value.c_str()));
        // Only the key "PageSize" whose value contains "CustomPageSize" goes on to the dimension
        // reads; for other pairs the loop moves to the next key.
        if (std::string(keys.At(i)) != "PageSize" ||
            value.find("CustomPageSize") == std::string::npos)
            continue;
        std::string dimension;
        std::string feedDirection;
        // Both values are needed, as the feed direction decides the order of the numbers. If
        // either read fails, the pair above stays without a custom size.
        if (ReadInternalValue(handle, mediaId, "Dimension", dimension) &&
            ReadInternalValue(handle, mediaId, "FeedDirection", feedDirection))
            record.m_ppdKeyValues.emplace_back(
                CustomPageSize, Decode(CustomDimensions(dimension, feedDirection).c_str()));
    }
}

// The medium's row for the columns asked, values aligned with them; the read's code.
ConcordResult ReadRow(ConcordServerHandle* handle, uint32_t mediaId, const std::string& locale,
                      const char** columns, int32_t columnCount, TextList& values)
{
    values.count = columnCount;
    return PCAT_getRowForMID(handle, mediaId, locale.c_str(), columns, &values.items,
                             &values.count, nullptr);
}

// A media-map key read back as the medium's id; false for a key that is no decimal id.
bool ParseMediaId(const CStdStr<wchar_t>& key, uint32_t& mediaId)
{
    // The largest id, 4294967295, has ten digits. The length limit also keeps the sum below within
    // 64 bits, at most 9999999999.
    if (key.empty() || key.size() > 10)
        return false;
    uint64_t value = 0;
    for (wchar_t digit : key) {
        if (digit < L'0' || digit > L'9')
            return false;
        // "42" gives 4, then 4 * 10 + 2 = 42.
        value = value * 10 + static_cast<uint64_t>(digit - L'0');
    }
    // Refuses ten-digit numbers above the 32-bit range, such as 4294967296, which the cast would
    // turn into 0.
    if (value > UINT32_MAX)
        return false;
    mediaId = static_cast<uint32_t>(value);
    return true;
}

// The visible columns' ids and names for the locale; the read's code.
ConcordResult ReadVisibleColumns(ConcordServerHandle* handle, const std::string& locale,
                                 TextList& ids, TextList& names)
{
    const ConcordResult result = PCAT_getVisibleColumnNames(handle, locale.c_str(), &ids.items,
                                                            &names.items, &ids.count, nullptr);
    // The call reports one count for both lists. Copying it before the caller looks at the result
    // lets each list free its own texts.
    names.count = ids.count;
    return result;
}

void ReadTrayFlag(ConcordServerHandle* handle, uint32_t mediaId, const std::string& locale,
                  CPCData& record)
{
    const char* columns[] = {TrayColumn};
    TextList values;
    // The flag is true only for a non-empty tray text; a failed read, an empty row or a null entry
    // makes it false. The count is tested before the first entry is touched.
    record.m_trayGiven = ReadRow(handle, mediaId, locale, columns, 1, values) == 0 &&
                         values.count > 0 && values.At(0)[0] != '\0';
}

} // namespace

int32_t CComm_Concord::BlockGetPCChecksum(const CStdStr<wchar_t>& dataSource, int32_t& checksum)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    return PCAT_getChecksum(handle, &checksum, nullptr);
}

int32_t CComm_Concord::BlockGetPCVersion(const CStdStr<wchar_t>& dataSource,
                                         CStdStr<wchar_t>& version)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    // Emptied first, so a read that gives no text does not leave an earlier version standing. An
    // unknown data source returns before this and leaves it alone.
    version.clear();
    char* text = nullptr;
    const ConcordResult result = PCAT_getVersionString(handle, &text, nullptr);
    if (text != nullptr)
        version = CStdStr<wchar_t>(text);
    concord_free(text);
    return result;
}

// Reads the visible columns, the media ids with their names and the PPD keys, then the PPD values
// medium by medium. The results are added to `media` and `columns`, neither of which is cleared
// here.
int32_t CComm_Concord::BlockGetPCData(const CStdStr<wchar_t>& dataSource,
                                      PaperCatalogMedia& media, std::vector<KeyValue>& columns)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    const std::string locale = StrFmt::String2string(GetLocale(dataSource), false);
    TextList ids;
    TextList names;
    ConcordResult result = ReadVisibleColumns(handle, locale, ids, names);
    if (result != 0)
        return result;
    for (int32_t i = 0; i < ids.count; ++i)
        columns.emplace_back(Decode(ids.At(i)), Decode(names.At(i)));

    // A plain array that no TextList owns, so there must be no return between here and its release
    // below.
    uint32_t* mediaIds = nullptr;
    TextList mediaNames;
    result = PCAT_getMIDs(handle, &mediaIds, &mediaNames.items, &mediaNames.count, nullptr);
    // The keys are the same for the whole catalog, so they are read once and paired with each
    // medium's values.
    TextList keys;
    if (result == 0)
        result = PCAT_getPPDKeys(handle, &keys.items, &keys.count, nullptr);
    for (int32_t i = 0; result == 0 && i < mediaNames.count; ++i) {
        const CStdStr<wchar_t> name = Decode(mediaNames.At(i));
        // The map key is the id in decimal, the form ParseMediaId reads back. Indexing creates an
        // empty slot for a new id; an existing record is kept and updated.
        std::unique_ptr<CPCData>& record = media[CStdStr<wchar_t>(std::to_wstring(mediaIds[i]))];
        if (record == nullptr) {
            record = std::make_unique<CPCData>();
            record->m_name = name;
        }
        record->m_columnValues.Set(DescriptiveName, name);
        ReadPPDPairs(handle, mediaIds[i], keys, *record);
    }
    concord_free(mediaIds);
    return result;
}

// Fills in the rows of media already in the map, so BlockGetPCData has to run first; no media are
// added, and the column list parameter is unused.
int32_t CComm_Concord::BlockGetFullPCData(const CStdStr<wchar_t>& dataSource,
                                          PaperCatalogMedia& media, std::vector<KeyValue>&)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    const std::string locale = StrFmt::String2string(GetLocale(dataSource), false);
    TextList ids;
    TextList names;
    ConcordResult result = ReadVisibleColumns(handle, locale, ids, names);
    // These pointers refer to texts owned by `ids`, which must therefore outlive the loop below.
    std::vector<const char*> columns;
    for (int32_t i = 0; result == 0 && i < ids.count; ++i)
        columns.push_back(ids.At(i));
    for (auto& [key, record] : media) {
        uint32_t mediaId = 0;
        // Skips empty slots and keys that are not decimal ids.
        if (record == nullptr || !ParseMediaId(key, mediaId))
            continue;
        // Asks for the tray column by itself, so the flag does not depend on that column being
        // visible.
        ReadTrayFlag(handle, mediaId, locale, *record);
        // Declared inside the loop so that each medium's row is freed before the next one is read.
        TextList values;
        result = ReadRow(handle, mediaId, locale, columns.data(),
                         static_cast<int32_t>(columns.size()), values);
        for (int32_t i = 0; result == 0 && i < values.count; ++i) {
            const CStdStr<wchar_t> column(columns[i]);
            record->m_columnValues.Add(column, Decode(values.At(i)));
        }
    }
    return result;
}

} // namespace quarn_ap_internal_framework
