/*
 * Builds the booklet page for covers and keeps its pictures in step with the chosen settings.
 * CreateUIs places the cover-content choice, when available, above a two-column grid of pictures
 * and cover controls. Two controls share the front cell of that grid: one is shown while the other
 * waits hidden in m_reserve, and UpdateCoverContent exchanges them when the content type changes.
 * UpdateUI sends changes of the cover controls to UpdateInputBitmaps, which picks the picture from
 * the binding edge and the control's setting.
 */
#include "BmCoverContentGroupControl.h"

#include "BmUpdateType.h"
#include "BookletPagePictures.h"
#include "JPUIBMMaker.h"

#include "JPCtrlData.h"
#include "UILanguageManager.h"
#include "UIUpdateInfo.h"

#include "QnControlInfo.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace {

const wchar_t* const FrontCoverKey = L"*QnBookFrCover";
const wchar_t* const BackCoverKey = L"*QnBookBkCover";
const wchar_t* const MultiPageNoSpine = L"MultiPageNoSpine";
const wchar_t* const PrePrinted = L"PrePrinted";
constexpr int FrontCell = 1; // right of the front picture
constexpr int GridGap = 6;

} // namespace

BmCoverContentGroupControl::BmCoverContentGroupControl(long session, wxWindow* parent)
    : BmGroupControlBase(session, parent, CStdStr<wchar_t>(), *wxWHITE)
{
    if (IsCoverContentAvailable()) {
        SetPageTitle(UILanguageManager::Localize1("Cover Content").ToStdWstring());
        m_subtitle = UILanguageManager::Localize1(
                         "Select how the content for the cover is prepared in your document and "
                         "\nwhere it should be printed.")
                         .ToStdWstring();
        AddSubTitleToUI();
        return;
    }
    SetPageTitle(UILanguageManager::Localize1("Covers").ToStdWstring());
    // No subtitle is added in this case, so a spacer keeps the controls below the top of the work
    // space.
    GetSizer()->Add(0, GetWorkSpaceTop() + 20);
}

// --- Building ---

void BmCoverContentGroupControl::CreateUIs(long session)
{
    int first = GetUICount();
    if (IsCoverContentAvailable())
        CreateCoverContentUIs(session, this, /*wizard=*/true);
    // The first control made is the content choice, the second the reserve, which is hidden and
    // put in no sizer. With no controls before and two after, index 0 is placed, index 1 is
    // reserved and the covers start at 2.
    if (GetUICount() >= first + 2) {
        GetSizer()->Add(GetUI(first, /*enabledOnly=*/false), 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
        m_reserve = GetUI(first + 1, /*enabledOnly=*/false);
        m_reserve->Hide();
        first += 2;
    }
    CreateCovers(session, GetSizer(), first);
}

// `first` is the index of the first control belonging to the grid; it must be taken before
// CreateCoverUIs appends the cover controls.
void BmCoverContentGroupControl::CreateCovers(long session, wxSizer* sizer, int first)
{
    m_coverGrid = new wxFlexGridSizer(2, GridGap, GridGap);
    sizer->Add(m_coverGrid, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    CreateCoverUIs(session, this, /*wizard=*/true);
    AddCoverUIs(m_coverGrid, first);
}

void BmCoverContentGroupControl::AddCoverUIs(wxSizer* sizer, int first)
{
    int i = first;
    // Controls beyond the two covers come first, each in a row of its own.
    for (int extra = 0; extra < 2 && GetUICount() - i > 2; ++extra) {
        sizer->AddSpacer(0);
        sizer->Add(GetUI(i++, /*enabledOnly=*/false));
    }
    // The first cover picture only holds the place until UpdateInputBitmaps sets the matching one.
    const wxBitmapBundle blank =
        GetGlobalData()->GetBookletBundle(BookletPagePictures::CoverPictureFirst);
    if (i < GetUICount()) {
        m_frontPicture = new wxStaticBitmap(this, wxID_ANY, blank);
        sizer->Add(m_frontPicture);
        sizer->Add(GetUI(i, /*enabledOnly=*/false));
    }
    // With a single cover control there is no back row and m_backPicture is not set here, which is
    // why its users test it for null.
    if (i + 1 < GetUICount()) {
        m_backPicture = new wxStaticBitmap(this, wxID_ANY, blank);
        sizer->Add(m_backPicture);
        sizer->Add(GetUI(i + 1, /*enabledOnly=*/false));
    }
}

// --- Reactions ---

void BmCoverContentGroupControl::UpdateCoverContent(UIBase* item)
{
    if (item == nullptr)
        return;
    wxString shown;
    item->GetUISelection(shown);
    const CStdStr<wchar_t> inType = GetCoverContentSettingFromUISetting(shown.ToStdWstring());
    // When the setting is not taken, the page stays exactly as it was.
    if (!SetCoverContentSetting(inType))
        return;
    const bool prePrinted = inType == PrePrinted;
    // Showing the grid shows everything in it, the back cover included, so the back cover's own
    // visibility has to be set afterwards. Pre-printed covers hide the whole grid.
    if (m_coverGrid != nullptr)
        GetSizer()->Show(m_coverGrid, !prePrinted, /*recursive=*/true);
    if (!prePrinted) {
        const bool multiPage = inType == MultiPageNoSpine;
        SwapFrontCell(multiPage);
        if (JPUIBase* back = GetUIBaseFromKeyword(BackCoverKey))
            back->Show(multiPage);
        if (m_backPicture != nullptr)
            m_backPicture->Show(multiPage);
    }
    UpdateBaseCoverContent(item);

    JPUIBase* coverFor = GetUIBaseFromKeyword(BookletCoverRules::CoverForKey);
    // A visible cover-for control decides the front picture by itself; otherwise each cover
    // control found for the model's keys updates its own.
    if (coverFor != nullptr && coverFor->IsShown()) {
        UpdateInputBitmaps(coverFor);
    } else {
        std::vector<CStdStr<wchar_t>> keys;
        Model().GetBookletCoverKeys(keys);
        for (const CStdStr<wchar_t>& key : keys) {
            if (JPUIBase* cover = GetUIBaseFromKeyword(key))
                UpdateInputBitmaps(cover);
        }
    }
    // Needed because controls were shown, hidden or exchanged above, and the sizer does not move
    // the others by itself.
    GetSizer()->Layout();
}

// Puts the front-cover control in the grid for a multi-page cover and the cover-for control
// otherwise. The reserve's key tells which one is waiting, so a repeated call with the same type
// changes nothing.
void BmCoverContentGroupControl::SwapFrontCell(bool multiPage)
{
    if (m_reserve == nullptr || m_coverGrid == nullptr)
        return;
    UIBase* retired = nullptr;
    if (multiPage && m_reserve->HasKey(FrontCoverKey))
        retired = GetUIBaseFromKeyword(BookletCoverRules::CoverForKey);
    else if (!multiPage && m_reserve->HasKey(BookletCoverRules::CoverForKey))
        retired = GetUIBaseFromKeyword(FrontCoverKey);
    // Detaching takes the control out of the sizer without destroying it. If it was not in the
    // grid, nothing has been changed yet and the reserve stays valid.
    if (retired == nullptr || !m_coverGrid->Detach(retired))
        return;
    m_coverGrid->Insert(FrontCell, m_reserve);
    m_reserve->Show();
    retired->Hide();
    // The control just removed becomes the reserve, ready for the opposite exchange.
    m_reserve = retired;
}

int BmCoverContentGroupControl::GetBitmapIndexFromCurrentType() const
{
    // Without a type control the offset is 0, as for the first picture.
    if (m_typeControl == nullptr)
        return 0;
    return BookletPagePictures::BindingOffset(m_typeControl->IsCurrentTopBinding(),
                                              m_typeControl->IsCurrentRightBinding());
}

void BmCoverContentGroupControl::UpdateInputBitmaps(UIBase* control)
{
    // `index` is counted from CoverPictureFirst throughout. A binding offset of 1 with the second
    // cover-for choice gives 3, so the bitmap is CoverPictureFirst + 3.
    int index = GetBitmapIndexFromCurrentType();
    wxStaticBitmap* target = m_frontPicture;
    if (control->HasKey(BookletCoverRules::CoverForKey)) {
        // "Outside of the cover" shows as "Side1", "Both sides of the cover" as "Both".
        index += control->GetUISelection() > 0 ? 2 : 0;
    } else {
        const bool back = control->HasKey(BackCoverKey);
        CStdStr<wchar_t> content; // stays empty, the first side's picture, without a setting
        if (auto* option = dynamic_cast<JPUIBase*>(control))
            option->GetControlSetting(content);
        // CoverPicture's answer counts from the start of the picture numbers, so the base is taken
        // off here and added once for both branches below.
        index = BookletPagePictures::CoverPicture(index, back, content) -
                BookletPagePictures::CoverPictureFirst;
        if (back)
            target = m_backPicture;
    }
    // The picture may not exist, as when the page has fewer cover controls.
    if (target == nullptr)
        return;
    target->SetBitmap(
        GetGlobalData()->GetBookletBundle(BookletPagePictures::CoverPictureFirst + index));
    target->Refresh(/*eraseBackground=*/true);
}

void BmCoverContentGroupControl::UpdateUI(UIBase* item, bool userChange)
{
    if (item == nullptr)
        return;
    // The loop runs over its own vector, so handlers that change the item's rules do not disturb
    // it. An item with several rules is handled once for each.
    const std::vector<UIUpdateInfo> rules = item->GetUpdateInfoSet();
    for (const UIUpdateInfo& rule : rules) {
        switch (rule.m_nType) {
        case BmUpdateType::FrontCover:
        case BmUpdateType::BackCover:
            UpdateInputBitmaps(item);
            break;
        // This choice changes the picture and also needs the base class's handling, whereas the
        // plain cover rules above end with the picture.
        case BmUpdateType::CoverFor:
            UpdateInputBitmaps(item);
            BmGroupControlBase::UpdateUI(item, userChange);
            break;
        default:
            BmGroupControlBase::UpdateUI(item, userChange);
            break;
        }
    }
}

// The general settings are put into the controls first, then the cover-content ones, and the
// constraints are applied last, to controls that already hold their values.
void BmCoverContentGroupControl::SetUISettings()
{
    JPUIContainer::SetUISettings();
    SetCoverContentUISettings();
    ResetCoverContentItems();
}

void BmCoverContentGroupControl::ResetCoverContentItems()
{
    SetCoverContentItemFreeConstraints(GetUIBaseFromKeyword(BookletCoverRules::CoverInputKey));
}
