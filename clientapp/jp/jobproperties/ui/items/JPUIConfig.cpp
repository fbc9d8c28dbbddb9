/*
 * Turns a list of key/value texts into the typed fields of the UI state and back. Loading passes
 * the pairs from the model through SetUIConfig to SetValueFromKey, which tries the single fields
 * and then the lists, and puts a key that fits neither into m_keyList. Saving walks m_keyList,
 * takes the current text of every key that has a field and the stored text of the others, then
 * adds the list entries. m_keyList therefore decides which single keys are written and in what
 * order, and it also holds the open states of headers as "1" or "0".
 */
#include "JPUIConfig.h"

#include "JPCtrlData.h"
#include "JPUISession.h"

#include "QnControlInfo.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwctype>
#include <sstream>

namespace {

// First of the fixed entries. It has no field, so it goes out with the text held in m_keyList.
const wchar_t* const RootKey = L"UIConfig";
const wchar_t* const FrameKey = L"JPUILocSize";
const wchar_t* const CustomPageSizeKey = L"CustomPageSize";
const wchar_t* const ListWidthKey = L"MixedMediaListCtrlWidth";
const wchar_t* const BasicKey = L"JPBasicControlKey";
const wchar_t* const PCHeaderKey = L"JPPaperCatalogHeaderKey";
const wchar_t* const MMHeaderWidthKey = L"JPMixedMeidaHeaderWidth"; // spelt so in the file
const wchar_t* const CoverSizeKey = L"BookletCustomCoverSize";
const wchar_t* const SummaryPrefix = L"Summary";

// A text read as a wide-stream integer: 0 when it does not start with a number.
int32_t ReadInteger(const CStdStr<wchar_t>& text)
{
    std::wistringstream stream(text);
    int32_t n = 0;
    // Reading stops at the first character that cannot belong to the number: "120,MediaType,0"
    // gives 120.
    stream >> n;
    return n;
}

// One "%d" of a scan: blanks, a sign and digits, saturated at the int32_t limits; false, `at`
// unchanged, when no digit follows.
bool ScanInteger(const CStdStr<wchar_t>& text, std::size_t& at, int32_t& out)
{
    std::size_t i = at;
    // Blanks are skipped before a number but not before a comma, so "1 ,2" supplies only the 1 to
    // ScanIntegers.
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == L'-';
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        ++i;
    if (i >= text.size() || !std::iswdigit(text[i]))
        return false;
    long long value = 0;
    // The cap is one above INT32_MAX so that -2147483648 can still be reached. Capping at each
    // digit keeps the product far inside long long, while the loop goes on to consume the
    // remaining digits.
    for (; i < text.size() && std::iswdigit(text[i]); ++i)
        value = std::min<long long>(value * 10 + (text[i] - L'0'), 1LL + INT32_MAX);
    value = negative ? -value : value;
    out =
        static_cast<int32_t>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, value)));
    at = i;
    return true;
}

// "%d,%d,...": the integers the text supplies, in order; the rest keep their values.
void ScanIntegers(const CStdStr<wchar_t>& text, const std::vector<int32_t*>& fields)
{
    std::size_t at = 0;
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if (n > 0) {
            // Scanning ends at the first gap: "60,60,800" sets three fields and leaves the fourth,
            // and "60,,800" sets only the first.
            if (at >= text.size() || text[at] != L',')
                return;
            ++at;
        }
        if (!ScanInteger(text, at, *fields[n]))
            return;
    }
}

// The counterpart of ScanIntegers, with no blanks: the frame's initial values give
// "60,60,622,668".
CStdStr<wchar_t> JoinIntegers(const std::vector<const int32_t*>& fields)
{
    CStdStr<wchar_t> text;
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if (n > 0)
            text += L',';
        text += std::to_wstring(*fields[n]);
    }
    return text;
}

bool BeginsWith(const CStdStr<wchar_t>& text, const wchar_t* prefix)
{
    // A text shorter than the prefix compares unequal, so "Sum" does not begin with "Summary".
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

// A paper-catalog column entry taken apart; false for an empty entry.
struct PCHeader
{
    CStdStr<wchar_t> key;
    int32_t width = 0;
    bool shown = false;
    bool sort = false;
};

// "1120,MediaType,0" gives shown, width 120, key MediaType and no sort. The first character is
// always the flag, so the width starts at the second.
bool ReadPCHeader(const CStdStr<wchar_t>& entry, PCHeader& header)
{
    if (entry.empty())
        return false;
    header.shown = entry[0] == L'1';
    header.width = ReadInteger(entry.substr(1));
    const std::size_t first = entry.find(L',');
    const std::size_t last = entry.rfind(L',');
    // Cleared before the early returns, so an entry without commas leaves an empty key and no sort
    // flag whatever header held before.
    header.key.clear();
    header.sort = false;
    if (first == CStdStr<wchar_t>::npos)
        return true;
    if (first == last) {
        header.key = entry.substr(first + 1);
        return true;
    }
    // The key lies between the first and the last comma, so a key that has a comma in it is read
    // back whole.
    header.key = entry.substr(first + 1, last - first - 1);
    header.sort = last + 1 < entry.size() && entry[last + 1] == L'1';
    return true;
}

// A field of the state under its key in the file.
template <typename Field> struct KeyedField
{
    const wchar_t* key;
    const Field* field;
};

// The result points at the field in the state, not into the table, so it stays good after the
// caller's local table is gone.
template <typename Field, std::size_t Count>
const Field* FindField(const KeyedField<Field> (&fields)[Count], const CStdStr<wchar_t>& key)
{
    for (const KeyedField<Field>& entry : fields) {
        if (key == entry.key)
            return entry.field;
    }
    return nullptr;
}

} // namespace

JPUIConfig::JPUIConfig()
{
    InitSettings();
}

// The key depends on the current locale. m_keyList keeps the text found at InitSettings while
// IntegerField asks again at each lookup, so the two agree only as long as the translation stays
// the same.
CStdStr<wchar_t> JPUIConfig::BookletStartPageKey()
{
    const wxString key = "JPUIBookletMakerStartPage";
    const wxLocale* locale = wxGetLocale();
    return (locale != nullptr ? locale->GetString(key) : key).ToStdWstring();
}

// Empties the lists and m_keyList and resets the flags named here; window positions, sizes and the
// mixed-media filters keep their values.
void JPUIConfig::InitSettings()
{
    m_bPanelTitles = true;
    m_bOptionIcons = true;
    m_bNamesBeside = false;
    m_bSimpleUI = false;
    m_bSummaryPopupEdit = false;
    m_strCustomPageSize.clear();
    m_arrMMHeaderWidths.clear();
    m_vecPCHeaders.clear();
    m_vecBasicKeys.clear();
    m_vecBookletCoverSizes.clear();
    m_keyList.clear();
    // The order here is the order of writing. A key with a field must stand here to be saved,
    // except the mixed-media list width, which SetValueFromKey registers when it is stored.
    const CStdStr<wchar_t> fixed[] = {
        RootKey,
        FrameKey,
        CustomPageSizeKey,
        L"JPUIActivePanel",
        BookletStartPageKey(),
        L"JPUIJobOverview",
        L"MixedMediaTabHeaderPageWidth",
        L"MixedMediaTabHeaderTextWidth",
        L"MixedMediaTabHeaderTextAttrWidth",
        L"MixedMediaShowAll",
        L"MixedMediaShowCovers",
        L"MixedMediaShowPageRanges",
        L"MixedMediaShowBlankPages",
        L"MixedMediaShowTabs",
        L"JPPaperCatalogUISize",
        L"JPPaperCatalogSortOrder",
        L"MixedMediaDlgLoc",
        L"BookletMakerDlgLoc",
        L"SummaryGroupHeaderWidth",
    };
    // The empty text is a placeholder: GetUIConfig replaces it for a key that has a field.
    for (const CStdStr<wchar_t>& key : fixed)
        m_keyList.emplace_back(key, L"");
}

// Lays the pairs over the present state. Single fields are overwritten, but list entries are added
// to those already there, so a fresh start needs InitSettings first.
void JPUIConfig::SetUIConfig(const std::vector<KeyValue>& pairs)
{
    for (const KeyValue& pair : pairs)
        SetValueFromKey(pair.key, pair.value);
}

void JPUIConfig::GetUIConfig(std::vector<KeyValue>& pairs) const
{
    for (const KeyValue& entry : m_keyList) {
        KeyValue pair = entry;
        // A key without a field leaves the value alone, which is how header states and unknown
        // keys go out with their stored text.
        GetValueFromKey(pair.key, pair.value);
        pairs.push_back(pair);
    }
    // Each list entry is a pair of its own under the same repeated key; SetValueFromKey collects
    // them again in this order.
    for (const CStdStr<wchar_t>& key : m_vecBasicKeys)
        pairs.emplace_back(BasicKey, key);
    for (const CStdStr<wchar_t>& entry : m_vecPCHeaders)
        pairs.emplace_back(PCHeaderKey, entry);
    for (int width : m_arrMMHeaderWidths)
        pairs.emplace_back(MMHeaderWidthKey, std::to_wstring(width));
    for (const CStdStr<wchar_t>& entry : m_vecBookletCoverSizes)
        pairs.emplace_back(CoverSizeKey, entry);
}

void JPUIConfig::SetConstraintColour(const wxColour& colour)
{
    m_constraintColour = colour;
}

// Only the fields change here; the values reach the file with the next SaveUIConfig.
void JPUIConfig::SetWindowInfo(const wxPoint& position, const wxSize& size, bool jobOverview,
                               int32_t panel)
{
    m_nFrameX = position.x;
    m_nFrameY = position.y;
    m_nFrameWidth = size.x;
    m_nFrameHeight = size.y;
    m_bJobOverview = jobOverview;
    m_nActivePanel = panel;
}

// The kinds are tried in turn and the first that knows the key takes the value. Keeping the pair
// must come last, since otherwise a known key would be stored as text and its field missed.
void JPUIConfig::SetValueFromKey(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value)
{
    if (key == CustomPageSizeKey) {
        m_strCustomPageSize = value;
        return;
    }
    std::vector<int32_t*> group;
    if (IntegerGroup(key, group)) {
        ScanIntegers(value, group);
        return;
    }
    if (int32_t* field = IntegerField(key)) {
        *field = ReadInteger(value);
        // Not a fixed key: written back only because the file holds it.
        if (key == ListWidthKey && FindHeader(key) == nullptr)
            m_keyList.emplace_back(key, value);
        return;
    }
    // Any number but 0 switches the flag on; a text that does not start with a number counts as 0
    // and switches it off.
    if (bool* flag = FlagField(key)) {
        *flag = ReadInteger(value) != 0;
        return;
    }
    if (AppendToList(key, value))
        return;
    // No search for an earlier entry is made, so a repeated unknown key is kept twice and
    // FindHeader sees the first.
    m_keyList.emplace_back(key, value);
}

bool JPUIConfig::GetValueFromKey(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value) const
{
    // Tests the same kinds as SetValueFromKey, except the lists, which have no single text. A new
    // field needs its key in the shared lookup functions for both directions to work.
    if (key == CustomPageSizeKey) {
        value = m_strCustomPageSize;
        return true;
    }
    std::vector<const int32_t*> group;
    if (IntegerGroup(key, group)) {
        value = JoinIntegers(group);
        return true;
    }
    if (const int32_t* field = IntegerField(key)) {
        value = std::to_wstring(*field);
        return true;
    }
    if (const bool* flag = FlagField(key)) {
        value = *flag ? L"1" : L"0";
        return true;
    }
    return false;
}

int32_t* JPUIConfig::IntegerField(const CStdStr<wchar_t>& key)
{
    // Casting const away is sound because this overload runs only on a state that is not const.
    return const_cast<int32_t*>(static_cast<const JPUIConfig*>(this)->IntegerField(key));
}

const int32_t* JPUIConfig::IntegerField(const CStdStr<wchar_t>& key) const
{
    const KeyedField<int32_t> fields[] = {
        {L"JPUIActivePanel", &m_nActivePanel},
        {L"MixedMediaTabHeaderPageWidth", &m_nMMTabPageWidth},
        {L"SummaryGroupHeaderWidth", &m_nSummaryHeaderWidth},
        {L"MixedMediaTabHeaderTextWidth", &m_nMMTabTextWidth},
        {L"MixedMediaTabHeaderTextAttrWidth", &m_nMMTabTextAttrWidth},
        {ListWidthKey, &m_nMMListWidth},
        {L"JPPaperCatalogSortOrder", &m_nPCSortOrder},
    };
    if (const int32_t* field = FindField(fields, key))
        return field;
    // Compared apart from the table because this key is computed at run time, while the table
    // holds pointers to fixed texts.
    return key == BookletStartPageKey() ? &m_nBMStartPage : nullptr;
}

bool* JPUIConfig::FlagField(const CStdStr<wchar_t>& key)
{
    return const_cast<bool*>(static_cast<const JPUIConfig*>(this)->FlagField(key));
}

const bool* JPUIConfig::FlagField(const CStdStr<wchar_t>& key) const
{
    const KeyedField<bool> flags[] = {
        {L"JPUIJobOverview", &m_bJobOverview},
        {L"MixedMediaShowAll", &m_bMMShowAll},
        {L"MixedMediaShowCovers", &m_bMMShowCovers},
        {L"MixedMediaShowPageRanges", &m_bMMShowPageRanges},
        {L"MixedMediaShowBlankPages", &m_bMMShowBlankPages},
        {L"MixedMediaShowTabs", &m_bMMShowTabs},
    };
    return FindField(flags, key);
}

// Borrows the const overload for the choice of fields, so the key and its order are written down
// once. fields is untouched when the key names no group.
bool JPUIConfig::IntegerGroup(const CStdStr<wchar_t>& key, std::vector<int32_t*>& fields)
{
    std::vector<const int32_t*> constant;
    if (!static_cast<const JPUIConfig*>(this)->IntegerGroup(key, constant))
        return false;
    for (const int32_t* field : constant)
        fields.push_back(const_cast<int32_t*>(field));
    return true;
}

// fields must come in empty: the result is judged by whether it holds something at the end. The
// order of the members is the order of the numbers in the stored text.
bool JPUIConfig::IntegerGroup(const CStdStr<wchar_t>& key,
                              std::vector<const int32_t*>& fields) const
{
    if (key == FrameKey)
        fields = {&m_nFrameX, &m_nFrameY, &m_nFrameWidth, &m_nFrameHeight};
    else if (key == L"JPPaperCatalogUISize")
        fields = {&m_nPCDlgX, &m_nPCDlgY, &m_nPCDlgWidth, &m_nPCDlgHeight};
    else if (key == L"MixedMediaDlgLoc")
        fields = {&m_nMMCoverDlgX, &m_nMMCoverDlgY, &m_nMMPageRangeDlgX, &m_nMMPageRangeDlgY,
                  &m_nMMBlankDlgX, &m_nMMBlankDlgY, &m_nMMTabDlgX,       &m_nMMTabDlgY};
    else if (key == L"BookletMakerDlgLoc")
        fields = {&m_nBMDlgX, &m_nBMDlgY};
    return !fields.empty();
}

bool JPUIConfig::AppendToList(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value)
{
    if (key == PCHeaderKey)
        m_vecPCHeaders.push_back(value);
    else if (key == CoverSizeKey)
        m_vecBookletCoverSizes.push_back(value);
    else if (key == MMHeaderWidthKey)
        m_arrMMHeaderWidths.Add(ReadInteger(value));
    else if (key == BasicKey)
        m_vecBasicKeys.push_back(value);
    else
        return false;
    return true;
}

// --- File ---

void JPUIConfig::LoadUIConfig(long session, const CStdStr<wchar_t>& file)
{
    // The pairs are gathered first and then laid over the state, so keys absent from the file keep
    // their present values. The session must have control data.
    std::vector<KeyValue> pairs;
    GetControlData(session)->GetControlInfo()->LoadXMLUISettings(file, pairs);
    SetUIConfig(pairs);
}

void JPUIConfig::SaveUIConfig(long session, const CStdStr<wchar_t>& file) const
{
    std::vector<KeyValue> pairs;
    GetUIConfig(pairs);
    GetControlData(session)->GetControlInfo()->SaveXMLUISettings(file, pairs);
}

// --- Header states ---

KeyValue* JPUIConfig::FindHeader(const CStdStr<wchar_t>& key)
{
    // The pointer leads into m_keyList and is good only until the next entry is added to it.
    for (KeyValue& entry : m_keyList) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

// Registering the header on the first question is what lets UpdateSubHeaderStatus find it later
// and GetUIConfig save it. "SummaryLayout" starts as "1", "Layout" as "0".
bool JPUIConfig::GetSubHeaderStatus(const CStdStr<wchar_t>& key)
{
    if (const KeyValue* entry = FindHeader(key))
        return ReadInteger(entry->value) != 0;
    const bool open = BeginsWith(key, SummaryPrefix);
    m_keyList.emplace_back(key, open ? L"1" : L"0");
    return open;
}

void JPUIConfig::UpdateSubHeaderStatus(const CStdStr<wchar_t>& key, bool open)
{
    if (KeyValue* entry = FindHeader(key))
        entry->value = open ? L"1" : L"0";
}

bool JPUIConfig::GetSummaryHeaderStatus(const CStdStr<wchar_t>& key)
{
    // The prefix keeps these entries apart from panel headers of the same key, and it makes them
    // open at first.
    return GetSubHeaderStatus(SummaryPrefix + key);
}

void JPUIConfig::UpdateSummaryHeaderStatus(const CStdStr<wchar_t>& key, bool open)
{
    UpdateSubHeaderStatus(SummaryPrefix + key, open);
}

// --- Paper-catalog columns ---

void JPUIConfig::AddPCHeaderInfo(const CStdStr<wchar_t>& key, int32_t width, bool shown, bool sort)
{
    // Entries are added without a search for the key, and GetPCHeaderInfo uses the first match;
    // m_vecPCHeaders has to be cleared before the columns are stored anew.
    m_vecPCHeaders.push_back((shown ? L"1" : L"0") + std::to_wstring(width) + L"," + key + L"," +
                             (sort ? L"1" : L"0"));
}

void JPUIConfig::GetPCHeaderInfo(const CStdStr<wchar_t>& key, int32_t& width, bool& shown,
                                 bool& sort) const
{
    for (const CStdStr<wchar_t>& entry : m_vecPCHeaders) {
        PCHeader header;
        const bool read = ReadPCHeader(entry, header);
        // An empty entry leaves header.key empty, so it matches only an empty key, and then the
        // caller's values stay as they were.
        if (header.key != key)
            continue;
        if (read) {
            width = header.width;
            shown = header.shown;
            sort = header.sort;
        }
        return;
    }
}

void JPUIConfig::GetPCHeaderKeys(std::vector<CStdStr<wchar_t>>& keys) const
{
    for (const CStdStr<wchar_t>& entry : m_vecPCHeaders) {
        PCHeader header;
        ReadPCHeader(entry, header);
        // An empty entry yields an empty key, so the keys keep the positions of the entries.
        keys.push_back(header.key);
    }
}

CStdStr<wchar_t> JPUIConfig::GetPCSortHeaderKey() const
{
    for (const CStdStr<wchar_t>& entry : m_vecPCHeaders) {
        PCHeader header;
        if (ReadPCHeader(entry, header) && header.sort)
            return header.key;
    }
    return {};
}

// --- The session's state ---

JPUIConfig* GetJPUIConfig(long session)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    // The cast also gives null for a state that is not a JPUIConfig, so callers test one result
    // for all cases.
    return owner != nullptr ? dynamic_cast<JPUIConfig*>(owner->GetUIState()) : nullptr;
}
