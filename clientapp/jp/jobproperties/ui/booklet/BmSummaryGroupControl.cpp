/*
 * Collects the settings of the other wizard pages into a list of text lines beside a picture of
 * the booklet. UpdateUIs starts it: GetSettings adds the type and binding, then brings each
 * relevant page up to date and has GetGroupSettings read its visible controls. Lines and fonts are
 * filled in step, the fonts keyed by line index, so whoever adds or removes lines must keep the
 * indices matching. The finished lists then go to the text control, and the picture is set last.
 */
#include "BmSummaryGroupControl.h"

#include "BookletWizardSteps.h"
#include "DocumentSizeText.h"
#include "JPUIBMMaker.h"
#include "JPUIBMPaperSize.h"
#include "JPUIMargin.h"

#include "CNText.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include "QnControlInfo.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>

namespace {

const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const CreepKey = L"*QnBookletCreep";
const wchar_t* const CreepBoxKey = L"CreepComp";
const wchar_t* const AutoSpineKey = L"*QnBookAutoSpine";
const wchar_t* const NoCatalogEntry = L"-1";
constexpr int SidePicture = 31; // bookletmaker_saddle_left_b, 117 x 179
constexpr int PictureLeft = 16;
constexpr int PictureDrop = 48;
constexpr int TypeFontPoints = 14;
constexpr int TitleFontPoints = 12;

wxFont SummaryFont(int points, wxFontWeight weight)
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, /*underlined=*/false,
                  UIResourceManager::GetUIFontName(), UIResourceManager::GetUIFontEncoding());
}

// The control types whose value may come from the paper catalog; GetUISetting asks for a catalog
// entry only for these.
bool IsMediaControl(int type)
{
    return type == JPUIControlType::BMPaperSize || type == JPUIControlType::BMCoverSize ||
           type == JPUIControlType::BMCoverMedia;
}

} // namespace

BmSummaryGroupControl::BmSummaryGroupControl(long session, wxWindow* parent,
                                             const std::vector<JPUIContainer*>& pages,
                                             const CStdStr<wchar_t>& subtitle)
    : BmGroupControlBase(session, parent, subtitle, *wxWHITE), m_pages(pages)
{
    m_title = Tr("Settings Summary").ToStdWstring();
}

// Null for an index outside the list and also for a page of another class, so callers must test
// the result.
BmGroupControlBase* BmSummaryGroupControl::Page(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return nullptr;
    return dynamic_cast<BmGroupControlBase*>(m_pages[static_cast<std::size_t>(index)]);
}

// --- Building and showing ---

void BmSummaryGroupControl::CreateUIs(long)
{
    const wxBitmap& picture = GetGlobalData()->GetBookletBitmap(SidePicture);
    wxSizer* page = GetSizer();
    page->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    page->AddSpacer(28);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_text = new CNText(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_text->SetBackgroundColour(*wxWHITE);
    // The left border keeps the text clear of the picture. For a picture 117 wide the text starts
    // at 10 + 117 + 46 = 173 from the sizer's edge, while the picture, moved to x = 16, ends at
    // 133.
    row->Add(m_text, 1, wxEXPAND | wxLEFT, picture.GetWidth() + 46);
    page->Add(row, 1, wxEXPAND | wxALL, 10);
    // Placed by hand in the room left of the text (UpdateBitmaps).
    m_firstBitmap = new wxStaticBitmap(this, wxID_ANY, picture);
    page->Fit(this);
}

void BmSummaryGroupControl::UpdateUIs()
{
    if (m_text == nullptr)
        return;
    Lines lines;
    Fonts fonts;
    GetSettings(lines, fonts);
    m_text->m_lines = lines;
    m_text->m_lineFonts = fonts;
    m_text->UpdateUI();
    UpdateBitmaps(nullptr);
}

void BmSummaryGroupControl::UpdateBitmaps(UIBase*)
{
    if (m_firstBitmap == nullptr)
        return;
    // The picture is in no sizer, so a layout does not move it; its place is worked out again at
    // each update from the current top of the work space.
    m_firstBitmap->Move(PictureLeft, GetWorkSpaceTop() + PictureDrop);
    m_firstBitmap->SetBitmap(GetBitmap());
    m_firstBitmap->Refresh();
}

wxBitmap BmSummaryGroupControl::GetBitmap() const
{
    return m_typeControl != nullptr ? m_typeControl->GetCurrentBitmap() : wxNullBitmap;
}

// When m_covered is set, its verdict stands in for this page's own check.
bool BmSummaryGroupControl::ValidateSettings()
{
    return m_covered != nullptr ? m_covered->ValidateSettings() : JPUIContainer::ValidateSettings();
}

// --- The lines ---

void BmSummaryGroupControl::GetSettings(Lines& lines, Fonts& fonts)
{
    GetTypeSettings(lines, fonts);
    using namespace BookletWizardSteps;
    // The order here is the order of the blocks in the summary. The two cover pages join only for
    // a type that shows a cover, and the media page must follow the content page because its lines
    // get no heading of their own.
    std::vector<int> groups = {SizePage, PageAlignPage};
    if (m_typeControl != nullptr && m_typeControl->IsCurrentTypeShowCover()) {
        groups.push_back(CoverContentPage);
        groups.push_back(CoverMediaPage);
    }
    for (int index : groups) {
        BmGroupControlBase* page = Page(index);
        if (page == nullptr)
            continue;
        // The page as the wizard shows it: its items, titles and what is hidden follow the
        // model, also when it was last shown before a change on the advanced page.
        page->SetUISettings();
        // Must run before the lines are read: GetGroupSettings skips hidden controls, and on the
        // cover media page it is this call that decides which are hidden.
        page->UpdateUIs();
        if (index == CoverMediaPage)
            GetCoverMediaSettings(lines, fonts, page);
        else if (index == CoverContentPage)
            GetGroupSettings(lines, fonts, page, Tr("Cover"));
        else
            GetGroupSettings(lines, fonts, page, wxString(page->GetPageTitle()));
    }
}

// The spine lines: the automatic switch when it is on, else the width, never both.
void BmSummaryGroupControl::GetCoverMediaSettings(Lines& lines, Fonts& fonts,
                                                  BmGroupControlBase* page)
{
    JPUIBase* autoSpine = page->GetUIBaseFromKeyword(CStdStr<wchar_t>(AutoSpineKey));
    UIBase* hidden = nullptr;
    if (autoSpine != nullptr && autoSpine->IsShown()) {
        CStdStr<wchar_t> setting;
        autoSpine->GetControlSetting(setting);
        // With the switch at "True" the width is hidden and the switch is listed; with any other
        // setting the switch is hidden and the width is listed. If the switch is absent or not
        // shown, nothing is hidden here.
        hidden = setting == L"True" ? page->GetUIBaseFromKeyword(Model().GetBookSpineKey())
                                    : autoSpine;
    }
    // Only a control that was visible is hidden and shown again, so the page itself ends up as it
    // was and a control hidden for another reason stays hidden.
    const bool wasShown = hidden != nullptr && hidden->IsShown();
    if (wasShown)
        hidden->Hide();
    // The empty title adds no heading, so these lines follow on directly from those of the cover
    // content page.
    GetGroupSettings(lines, fonts, page, wxString());
    if (wasShown)
        hidden->Show();
}

void BmSummaryGroupControl::GetTypeSettings(Lines& lines, Fonts& fonts)
{
    if (m_typeControl == nullptr)
        return;
    CStdStr<wchar_t> key;
    m_typeControl->GetControlSetting(key);
    const BookletTypeTable& table = m_typeControl->GetTypeTable();
    // A font is entered before its line is added, when lines.size() is the index that line will
    // get. In an empty list the type gets font 0 and the binding font 1.
    fonts[static_cast<int>(lines.size())] = SummaryFont(TypeFontPoints, wxFONTWEIGHT_NORMAL);
    // Whole phrases: the word order differs between languages.
    wxString type = Tr("%s Booklet");
    type.Replace("%s", Tr(wxString(table.GetTypeFromOptionKey(key))));
    lines.Add(type);
    fonts[static_cast<int>(lines.size())] = UIResourceManager::GetUIFont();
    // Top is tested before right, and a key that is neither reads as left.
    if (table.IsTopBinding(key))
        lines.Add(Tr("Binding: Top"));
    else if (table.IsRightBinding(key))
        lines.Add(Tr("Binding: Right"));
    else
        lines.Add(Tr("Binding: Left"));
}

void BmSummaryGroupControl::GetTitleSettings(Lines& lines, Fonts& fonts, const wxString& title)
{
    lines.Add(wxString());
    fonts[static_cast<int>(lines.size())] = SummaryFont(TitleFontPoints, wxFONTWEIGHT_BOLD);
    lines.Add(title);
}

void BmSummaryGroupControl::GetGroupSettings(Lines& lines, Fonts& fonts, BmGroupControlBase* page,
                                             const wxString& title)
{
    // before is the count ahead of the heading and headed the count after it. If headed has not
    // grown by the end of the loop, no setting was listed; if the two are equal, there was no
    // heading.
    const std::size_t before = lines.size();
    if (!title.empty()) {
        GetTitleSettings(lines, fonts, title);
        fonts[static_cast<int>(lines.size())] = UIResourceManager::GetUIFont();
    }
    const std::size_t headed = lines.size();
    // Refreshes the control names for the current type before the loop reads them through
    // GetNewUIName.
    page->UpdateUINames(m_typeControl);
    for (int i = 0; i < page->GetUICount(); ++i) {
        UIBase* item = page->GetUI(i, /*enabledOnly=*/false);
        auto* control = dynamic_cast<JPUIBase*>(item);
        // Leaves out items that are not option controls, the booklet type control, which
        // GetTypeSettings already covers, anything hidden, and the creep box.
        if (control == nullptr || control->GetUIType() == JPUIControlType::BMMaker ||
            !control->IsShown() || control->HasKey(CreepBoxKey))
            continue;
        wxString name;
        wxString value;
        GetUISetting(control, name, value);
        // Creep gets a fixed label in place of the control's own name.
        if (control->HasKey(CreepKey)) {
            lines.Add(Tr("Compensate creep") + ":" + " " + value);
            continue;
        }
        lines.Add(name + ": " + value);
        if (control->GetUIType() == JPUIControlType::BMPaperSize)
            lines.Add(Tr("Document size") + ": " + GetDocumentSize());
    }
    // A page without a setting to list (a printer without alignment or creep options) gets no
    // heading over nothing.
    if (lines.size() == headed && headed != before) {
        for (std::size_t line = before; line <= headed; ++line)
            fonts.erase(static_cast<int>(line));
        lines.RemoveAt(before, headed - before);
    }
}

// Tries the sources in turn: the catalog entry for media controls, the display text of the current
// option, and last the text the control shows. An item that is not an option control leaves both
// results untouched.
void BmSummaryGroupControl::GetUISetting(UIBase* item, wxString& name, wxString& value)
{
    auto* control = dynamic_cast<JPUIBase*>(item);
    if (control == nullptr)
        return;
    name = control->GetNewUIName();
    const int type = control->GetUIType();
    auto* media = dynamic_cast<JPUIBMPaperSize*>(control);
    if (media != nullptr && IsMediaControl(type)) {
        const CStdStr<wchar_t> catalogId = media->GetPaperCatalogSetting();
        // Only cover media reads "-1" as the body's paper. The other media types go on to the
        // option text below, as does a catalog id for which no name was found.
        if (catalogId == NoCatalogEntry && type == JPUIControlType::BMCoverMedia) {
            value = Tr("Same as body");
            return;
        }
        CStdStr<wchar_t> entry;
        if (catalogId != NoCatalogEntry)
            media->GetPaperCatalogName(catalogId, entry);
        if (!entry.empty()) {
            value = wxString(entry);
            return;
        }
    }
    CStdStr<wchar_t> setting;
    CStdStr<wchar_t> text;
    if (control->GetControlSetting(setting) && control->OptionKeyToDisplayString(setting, text))
        value = wxString(text);
    else
        control->GetUISelection(value);
    // The margin's value reads in the unit the control shows.
    if (auto* margin = dynamic_cast<JPUIMargin*>(control);
        margin != nullptr && type == JPUIControlType::Margin) {
        // The unit's name comes from the model if it has one, else from the translated keyword. A
        // value of 5 in millimetres then reads "5 MM" where the keyword has no translation.
        const CStdStr<wchar_t> unit = margin->IsMMSelected() ? L"MM" : L"Inch";
        CStdStr<wchar_t> unitName;
        if (Model().GetControlOptionName(Model().GetCustomPageSizeUnitKey(), unit, unitName) < 0 ||
            unitName.empty())
            unitName = Tr(wxString(unit)).ToStdWstring();
        value += " " + wxString(unitName);
    }
}

wxString BmSummaryGroupControl::GetDocumentSize()
{
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_session));
    if (session == nullptr)
        return {};
    CStdStr<wchar_t> size;
    // In the driver the size is the model's current page size; in the other UI types it comes from
    // the job manager. An empty result is returned without a session.
    if (session->GetUIType() == JPUITypeDriver)
        Model().GetControlCurrentSetting(PageSizeKey, size);
    else
        size = DocumentSizeText::WithLocalePoint(session->GetJobManager().GetDocumentSize(-1));
    CStdStr<wchar_t> name;
    // A size that is not among the page size options is treated as custom: whatever the failed
    // lookup left in name is cleared, and the text is built from the size itself.
    if (Model().GetControlOptionNameFromKey(PageSizeKey, size, name, -1) < 0) {
        name.clear();
        Model().GetCustomPageSizeDisplayString(
            KeyValue(PageSizeKey, QnControlInfo::GetCustomPageSizeOptionKey()), name, size, -1);
    }
    return wxString(name);
}
