/*
 * Turns the option values of the session's model into page records, one for the job and one for a
 * mixed-media page. The constructor sets the paper range and the defaults and then fixes the list
 * of watched keys, whose positions serve as row numbers from then on. One value at a time goes
 * through the three-argument UpdateMediaViewSetting, which switches on the row and writes the
 * record it is given. The two-argument form applies a value to the job record and reports a
 * change, and UpdateMediaViewSettings feeds it the current values of the watched keys. The records
 * hold defaults until one of these updates has run.
 */
#include "JPJobPageInfo.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMMSetting.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"

#include "CUnitConvert.h"

#include <cwctype>
#include <initializer_list>

namespace {

// The candidates of each watched row, in row order.
const std::vector<std::vector<CStdStr<wchar_t>>>& WatchedCandidates()
{
    // The position of a row here must equal its WatchedRow value, because the switch in
    // UpdateMediaViewSetting works on positions. Within a row the order is a preference: the first
    // key with a control wins.
    static const std::vector<std::vector<CStdStr<wchar_t>>> candidates = {
        {L"*QnOrientation"},
        {L"*QnUserRotate180", L"*QnEngRotate180", L"*QnDoRotate180"},
        {L"*QnDuplex"},
        {L"*PageSize"},
        {L"*QnStapler"},
        {L"*QnPunchEdge", L"*QnPunch"},
        {L"*QnPunchHoleType", L"*QnPunchHoleNum"},
        {L"*QnMediaType"},
    };
    return candidates;
}

const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const NoPunch = L"None";

bool Contains(const std::wstring& text, const wchar_t* token)
{
    return text.find(token) != std::wstring::npos;
}

bool ContainsAny(const std::wstring& text, std::initializer_list<const wchar_t*> tokens)
{
    for (const wchar_t* token : tokens) {
        if (Contains(text, token))
            return true;
    }
    return false;
}

bool EqualsIgnoringCase(const std::wstring& text, const std::wstring& other)
{
    if (text.size() != other.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::towlower(text[i]) != std::towlower(other[i]))
            return false;
    }
    return true;
}

bool IsRotated(const std::wstring& value)
{
    // "True" must match exactly, "ON" in any case; other texts, the empty one included, mean not
    // rotated.
    return value == L"True" || EqualsIgnoringCase(value, L"ON");
}

int32_t DuplexFromValue(const std::wstring& value)
{
    // The off values give 0 and "TopBottom" gives 2. A value not named here counts as 1, so an
    // unfamiliar option name still draws as duplex.
    if (value == L"False" || EqualsIgnoringCase(value, L"OFF") || value == L"QnDuplexDEF")
        return 0;
    return value == L"TopBottom" ? 2 : 1;
}

int32_t MediaKindFromValue(const std::wstring& value)
{
    // The order of the tests decides when a value holds several of the words: "GlossColor" gives
    // 2, not 3. "Transparen" is cut short to match both "Transparency" and "Transparent". Case
    // matters, and a value without a match gives 0.
    if (Contains(value, L"Transparen"))
        return 1;
    if (Contains(value, L"Special") || Contains(value, L"Gloss"))
        return 2;
    if (Contains(value, L"Color"))
        return 3;
    return Contains(value, L"Tab") ? 4 : 0;
}

// The hole count an option key names; `holes` stays when it names none.
void SetHolesFromValue(const std::wstring& value, int32_t& holes)
{
    // The digit or word may stand anywhere in the value, and the first match wins: a text with
    // both "2" and "4" in it gives 2.
    if (ContainsAny(value, {L"Two", L"2"}))
        holes = 2;
    else if (ContainsAny(value, {L"Three", L"3"}))
        holes = 3;
    else if (ContainsAny(value, {L"Four", L"4", L"WireComb", L"MultiPunch"}))
        holes = 4;
}

int32_t IconOf(const QnControlInfo& model, const std::wstring& key, const CStdStr<wchar_t>& value)
{
    // The result code is ignored, so an icon that the lookup does not set stays -1, the value
    // ResetPageInfo also uses.
    int32_t icon = -1;
    (void)model.GetControlOptionIconId(key, value, icon);
    return icon;
}

float ShiftValue(const QnControlInfo& model, const wchar_t* key)
{
    CStdStr<wchar_t> text;
    // An option without a current setting counts as a shift of 0.
    float shift = 0;
    if (model.GetControlCurrentSetting(key, text) >= 0)
        StrFmt::GetNumber(text, shift);
    return shift;
}

} // namespace

JPJobPageInfo::JPJobPageInfo(long session) : m_session(session)
{
    // The paper range can be set before the reset because ResetPageInfo leaves it alone. The loop
    // below adds one entry for each row, even without a model, so WatchedKey may be called with
    // any WatchedRow value afterwards.
    m_jobPage.smallestPage = GetSmallPageSize(session);
    m_jobPage.largestPage = GetLargePageSize(session);
    ResetPageInfo(m_jobPage);
    ResetPageInfo(m_mixedMediaPage);
    m_mixedMediaPage.smallestPage = m_jobPage.smallestPage;
    m_mixedMediaPage.largestPage = m_jobPage.largestPage;
    for (const std::vector<CStdStr<wchar_t>>& candidates : WatchedCandidates())
        (void)SetPropertiesKey(candidates);
}

QnControlInfo* JPJobPageInfo::Model() const
{
    // The model is looked up on each call instead of being kept, so callers have to expect null
    // whenever the session or its model is absent.
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_session));
    return session != nullptr ? session->GetControlInfo() : nullptr;
}

bool JPJobPageInfo::SetPropertiesKey(const std::vector<CStdStr<wchar_t>>& candidates)
{
    if (const QnControlInfo* model = Model()) {
        for (const CStdStr<wchar_t>& key : candidates) {
            if (model->FindQnControlFromKeyword(key) != nullptr) {
                m_watchedKeys.push_back(key);
                return true;
            }
        }
    }
    // The empty entry holds the place of the absent row; without it, the keys of later rows would
    // move up and be handled as the wrong option.
    m_watchedKeys.emplace_back();
    return false;
}

int JPJobPageInfo::WatchedIndex(const CStdStr<wchar_t>& key) const
{
    // Absent rows are stored as empty keys, so an empty key would otherwise match the first of
    // them.
    if (key.empty())
        return -1;
    for (std::size_t i = 0; i < m_watchedKeys.size(); ++i) {
        if (m_watchedKeys[i] == key)
            return static_cast<int>(i);
    }
    return -1;
}

const CStdStr<wchar_t>& JPJobPageInfo::WatchedKey(int index) const
{
    // The index is not checked. The reference is good until SetPropertiesKey next appends to the
    // list.
    return m_watchedKeys[static_cast<std::size_t>(index)];
}

void JPJobPageInfo::ResetPageInfo(PAGEINFO& info)
{
    info.mixedMediaKind = 0;
    info.portrait = true;
    info.duplex = 0;
    info.rotate180 = false;
    info.rangeText = L"X";
    // Letter paper, 8.5 by 11 inches, given in hundredths of an inch.
    info.pageSize = SizeInfo(CUnitConvert::ConvertUnits(850, L"Inch", L"Point"),
                             CUnitConvert::ConvertUnits(1100, L"Inch", L"Point"));
    info.pageSizeName.clear();
    info.stapler = L"False";
    info.staplerIcon = -1;
    // PunchIcon compares against this text: with a punch-edge key watched, a hole count alone
    // shows no icon until an edge is set.
    info.punch = NoPunch;
    info.punchIcon = -1;
    info.punchHoles = 0;
    info.frontImageShift = 0;
    info.backImageShift = 0;
    info.mediaKind = 0;
}

void JPJobPageInfo::SetPortrait(PAGEINFO& info, const CStdStr<wchar_t>& value)
{
    // Whatever is not exactly "Landscape" counts as portrait, an empty value included.
    info.portrait = value != L"Landscape";
}

bool JPJobPageInfo::UpdateMediaViewSetting(const CStdStr<wchar_t>& key,
                                           const CStdStr<wchar_t>& value, PAGEINFO& info) const
{
    const QnControlInfo* model = Model();
    if (model == nullptr)
        return false;
    const int row = WatchedIndex(key);
    if (row < 0) {
        // The shift keys are not in the watched list. For them `value` is not used: SetImageShift
        // reads all four shifts from the model again.
        if (!QnControlInfo::IsImageShiftSizeKey(key))
            return false;
        SetImageShift(info);
        return true;
    }
    CStdStr<wchar_t> setting = value;
    // For the document default, the model's current setting replaces `setting`. If that cannot be
    // read or is unknown, the record stays as it was. An unknown value passed in directly is not
    // stopped here; the two-argument form tests for it first.
    if (QnMMSetting::IsDocumentDefaultSetting(setting) &&
        (model->GetControlCurrentSetting(key, setting) < 0 || IsUnknownSetting(setting)))
        return false;

    switch (row) {
    case OrientationRow:
        SetPortrait(info, setting);
        break;
    case RotationRow:
        info.rotate180 = IsRotated(setting);
        break;
    case DuplexRow:
        info.duplex = DuplexFromValue(setting);
        break;
    case PageSizeRow: {
        // The custom entry is a placeholder, so the model's actual custom size takes its place
        // before the dimensions are looked up.
        if (model->IsCustomPageSizeSetting(KeyValue(key, setting)))
            setting = model->GetCustomPageSizeSetting(-1);
        int32_t width = 0;
        int32_t height = 0;
        // Name and size change together; a size the model cannot resolve leaves both as they were.
        if (model->GetPaperSizeDimension(setting, width, height, L"Point") >= 0) {
            info.pageSizeName = setting;
            info.pageSize = SizeInfo(width, height);
        }
        break;
    }
    case StaplerRow:
        info.stapler = setting;
        info.staplerIcon = IconOf(*model, key, setting);
        break;
    case PunchEdgeRow:
    case PunchHolesRow:
        // Either row may name the hole count, so both go through SetHolesFromValue, but "None"
        // clears the count just for the holes row. The icon comes last because it depends on both
        // fields. For example, edge "Left" with 0 holes gives -1; a following holes value "Three"
        // sets 3 and gives the icon of "Left".
        if (row == PunchEdgeRow)
            info.punch = setting;
        if (row == PunchHolesRow && setting == NoPunch)
            info.punchHoles = 0;
        else
            SetHolesFromValue(setting, info.punchHoles);
        info.punchIcon = PunchIcon(*model, row, setting, info);
        break;
    case MediaTypeRow:
        info.mediaKind = MediaKindFromValue(setting);
        break;
    default:
        break;
    }
    return true;
}

int32_t JPJobPageInfo::PunchIcon(const QnControlInfo& model, int row, const CStdStr<wchar_t>& value,
                                 const PAGEINFO& info) const
{
    const CStdStr<wchar_t>& edgeKey = WatchedKey(PunchEdgeRow);
    // Without an edge key, `punch` keeps its "None" from the reset and says nothing, so it is
    // tested just when an edge key is watched.
    if (info.punchHoles == 0 || (!edgeKey.empty() && info.punch == NoPunch))
        return -1;
    // With an edge key watched, the icon belongs to the edge, so a change of the holes looks up
    // the edge value again. Otherwise the value just applied selects the icon.
    if (row == PunchHolesRow && !edgeKey.empty())
        return IconOf(model, edgeKey, info.punch);
    return IconOf(model, WatchedKey(row), value);
}

bool JPJobPageInfo::UpdateMediaViewSetting(const CStdStr<wchar_t>& key,
                                           const CStdStr<wchar_t>& value)
{
    if (IsUnknownSetting(value))
        return false;
    // The copy is needed because the call below reports that the key was used, even when the value
    // equals the old one.
    const PAGEINFO before = m_jobPage;
    return UpdateMediaViewSetting(key, value, m_jobPage) && m_jobPage != before;
}

bool JPJobPageInfo::UpdateMediaViewSettings()
{
    const QnControlInfo* model = Model();
    if (model == nullptr)
        return false;
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_session));
    bool changed = false;
    for (const CStdStr<wchar_t>& key : m_watchedKeys) {
        CStdStr<wchar_t> value;
        if (key.empty() || model->GetControlCurrentSetting(key, value) < 0)
            continue;
        // A hot folder may leave the page size open; it is drawn as a letter page.
        if (key == PageSizeKey && session->GetUIType() == JPUITypeHotFolder &&
            IsUnknownSetting(value))
            value = L"Letter";
        // The call stands before `|| changed` so that it still runs for the remaining keys once
        // one of them has changed the record.
        changed = UpdateMediaViewSetting(key, value) || changed;
    }
    // The loop does not reach the shift keys, as they are not watched. A new shift is stored but
    // does not count in the result.
    SetImageShift(m_jobPage);
    return changed;
}

void JPJobPageInfo::SetImageShift(PAGEINFO& info) const
{
    const QnControlInfo* model = Model();
    if (model == nullptr)
        return;
    // Just the direction is kept, not the distance. Without a model the old codes stay.
    info.frontImageShift = GetImageShiftValue(ShiftValue(*model, L"*QnImageFrontX"),
                                              ShiftValue(*model, L"*QnImageFrontY"));
    info.backImageShift = GetImageShiftValue(ShiftValue(*model, L"*QnImageBackX"),
                                             ShiftValue(*model, L"*QnImageBackY"));
}

int JPJobPageInfo::GetImageShiftValue(float x, float y)
{
    // Rows y > 0, y = 0, y < 0; columns x < 0, x = 0, x > 0.
    static const int codes[3][3] = {{5, 3, 6}, {1, 0, 2}, {7, 4, 8}};
    // For x = 3 and y = -1 the row is 2 and the column 2, which gives 8, down-right; for x = -2
    // and y = 0 they are 1 and 0, which gives 1, left.
    const int row = y > 0 ? 0 : (y < 0 ? 2 : 1);
    const int column = x < 0 ? 0 : (x > 0 ? 2 : 1);
    return codes[row][column];
}
