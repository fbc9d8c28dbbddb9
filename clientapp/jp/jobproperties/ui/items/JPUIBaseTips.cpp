// JPUIBase: tooltip texts of settings and ranges, arrow items and the page outline.
#include "JPUIBase.h"

#include "CNBitmapButton.h"
#include "JPFrameServices.h"
#include "PasswordText.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"

#include "QnControlInfo.h"
#include "QnMMSetting.h"

#include <wx/dcmemory.h>
#include <wx/region.h>

namespace {

// Counted in wchar_t units; GetSettingsTips cuts longer values into rows of this length.
constexpr std::size_t TipLineLength = 50;

// Common bitmaps of the arrows: up, down, left and right, each followed by its highlighted form.
constexpr int32_t ArrowUpEntry = 20;
constexpr int32_t ArrowDownEntry = 22;
constexpr int32_t ArrowLeftEntry = 24;
constexpr int32_t ArrowRightEntry = 26;

} // namespace

// The label ends in a colon and one blank either way: "Copies" gives "Copies: ", and a name that
// already ends in a colon gets only the blank.
bool JPUIBase::GetTipName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const
{
    CStdStr<wchar_t> text;
    if (Session().KeyToDisplayString(key, text) < 0)
        return false;
    name = text + (!text.empty() && text.back() == L':' ? L" " : L": ");
    return true;
}

// names and values grow in step, one row to an index. A setting without a display name is left out
// of both.
void JPUIBase::GetSettingsTips(std::vector<KeyValue> settings, wxArrayString& names,
                               wxArrayString& values) const
{
    QnControlInfo& model = Model();
    JPFrameServices* frame = GetFrameServices(m_nSession);
    for (const KeyValue& pair : settings) {
        CStdStr<wchar_t> name;
        if (!GetTipName(pair.key, name))
            continue;
        names.Add(wxString(name));
        const bool documentDefault = QnMMSetting::IsDocumentDefaultSetting(pair.value);
        KeyValue setting = pair;
        // The tip shows what the document default amounts to now. Only the copy changes, so the
        // search through settings below still sees the stored values.
        if (documentDefault)
            model.GetControlCurrentSetting(setting.key, setting.value);

        CStdStr<wchar_t> text;
        if (model.IsCustomPageSizeSetting(setting)) {
            CStdStr<wchar_t> size;
            if (documentDefault) {
                size = model.GetCustomPageSizeSetting(-1);
            } else {
                // The size belonging to a custom page is a separate pair of the same list; without
                // that pair the size stays empty.
                for (const KeyValue& other : settings) {
                    if (other.key == QnControlInfo::GetCustomPageSizeKey()) {
                        size = other.value;
                        break;
                    }
                }
            }
            model.GetCustomPageSizeDisplayString(setting, text, size, -1);
        } else if (frame != nullptr) {
            frame->GetMixedMediaValueName(m_nSession, setting.key, setting.value, text);
        }
        // Masking comes before the quotes and the cutting, so no row can carry the plain password.
        if (model.ControlHasFlag(setting.key, L"Password"))
            text = MaskedPasswordText(text);
        if (Session().GetControlUIType(setting.key) == JPUIControlType::EditText ||
            setting.key == L"*Text")
            text = L"\"" + text + L"\"";

        // A text of 120 characters makes rows of 50, 50 and 20, the last two under empty names;
        // one of exactly 50 stays whole, and an empty one still gets its row.
        while (text.length() > TipLineLength) {
            values.Add(wxString(text.substr(0, TipLineLength)));
            names.Add(wxString());
            text.erase(0, TipLineLength);
        }
        values.Add(wxString(text));
    }
}

CStdStr<wchar_t> JPUIBase::GetRangeTip(long min, long max)
{
    return L"(" + std::to_wstring(min) + L"-" + std::to_wstring(max) + L")";
}

wxBitmap JPUIBase::GetArrowBitmap(int direction, int state)
{
    int32_t entry = ArrowUpEntry;
    if (direction == 1)
        entry = ArrowLeftEntry;
    else if (direction == 2)
        entry = ArrowRightEntry;
    else if (direction == 4)
        entry = ArrowDownEntry;
    // The highlighted form follows its plain one, so right (24 + 2 = 26) with state 1 or 2 gives
    // entry 27.
    if (state != 0)
        ++entry;
    return GetGlobalData()->GetCommonBitmap(entry);
}

void JPUIBase::BuildArrow(int direction)
{
    m_nUIId = NewId();
    const wxBitmap normal = GetArrowBitmap(direction, 0);
    auto* button = new CNBitmapButton(this, m_nUIId, normal, normal.GetSize());
    AddControl(button, 2);
    button->m_bmpPressed = GetArrowBitmap(direction, 2);
    const wxBitmap hover = GetArrowBitmap(direction, 1);
    button->m_bmpHover = hover.IsOk() ? hover : button->m_bmpNormal;
    button->m_bAutoRepeat = true; // held down: a click every 50 ms after 500 ms
}

// Draws a page with one upper corner folded, then limits dc to that page. With the left corner, a
// 100 by 50 rectangle at 0,0 and a fold of 10, the outline runs 10,0 - 99,0 - 99,49 - 0,49 - 0,10
// - 10,10.
void JPUIBase::DrawDuplexBorder(wxMemoryDC& dc, const wxRect& rect, int fold, bool leftCorner,
                                bool shortClip, const wxColour& colour)
{
    const int x0 = rect.x;
    const int y0 = rect.y;
    const int x1 = x0 + rect.width - 1;
    const int y1 = y0 + rect.height - 1;
    const int d = fold;
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    wxPoint points[6];
    if (leftCorner) {
        points[0] = wxPoint(x0 + d, y0);
        points[1] = wxPoint(x1, y0);
        points[2] = wxPoint(x1, y1);
        points[3] = wxPoint(x0, y1);
        points[4] = wxPoint(x0, y0 + d);
        points[5] = wxPoint(x0 + d, y0 + d);
    } else {
        // Both orders put the ends of the fold at points 0 and 4 and its inner corner at 5; the
        // diagonal and the shorter clip depend on that.
        points[0] = wxPoint(x1, y0 + d);
        points[1] = wxPoint(x1, y1);
        points[2] = wxPoint(x0, y1);
        points[3] = wxPoint(x0, y0);
        points[4] = wxPoint(x1 - d, y0);
        points[5] = wxPoint(x1 - d, y0 + d);
    }
    dc.DrawPolygon(6, points, 0, 0, wxODDEVEN_RULE);
    dc.DrawLine(points[0], points[4]);
    // Five points close along the diagonal and keep the folded flap inside the region; six leave
    // out the whole corner square.
    const wxRegion page(shortClip ? 5 : 6, points, wxODDEVEN_RULE);
    // The clip stays on dc after the return, so the caller's next drawing is confined to the page
    // until the clip is removed.
    dc.SetDeviceClippingRegion(page);
}
