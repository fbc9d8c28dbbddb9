/*
 * Builds the page round the type control and then shows or hides its parts to suit the current
 * settings. CreateUIs settles the booklet type first, then adds the combined block, the cover
 * items in its two columns and the subset block. ShowUIs answers for the type control:
 * ShowCoverUIs sets the cover items by type, and ShowCoverContentUIs then narrows them by the
 * chosen cover content. A change of cover content runs that last step alone, after writing the
 * setting. m_coverItems, filled while the items are placed, is what the showing works through.
 */
#include "BmUIAdvanced.h"

#include "BmUpdateType.h"
#include "JPUIBMMaker.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

const wchar_t* const BookletKey = L"*QnRIPBooklet";
const wchar_t* const CoverSizeKey = L"*QnBookCoverSize";
const wchar_t* const CoverTrayKey = L"*QnBookCoverTray";
const wchar_t* const CoverMediaKey = L"*QnCoverSizePCMID";
const wchar_t* const AutoSpineKey = L"*QnBookAutoSpine";
const wchar_t* const SpineContentKey = L"*QnBookSpineContentType";
const wchar_t* const SimplexKey = L"*DummySimplexKey";
const wchar_t* const InTypeKey = L"*QnBookCoverInType";
const wchar_t* const CreepBoxKey = L"CreepComp";
constexpr int StyleLabelled = 20;
// Positions in the list GetCoverContentItems returns; they have to change together with its order.
constexpr int SeparatePagesEntry = 1;
constexpr int SpreadEntry = 2;

JPUIBMMaker* AsTypeControl(UIBase* item)
{
    // A null item gives null here too, so callers can pass on whatever they were handed. The
    // second test refuses a JPUIBMMaker that was set up as another kind of control.
    auto* control = dynamic_cast<JPUIBMMaker*>(item);
    return control != nullptr && control->GetUIType() == JPUIControlType::BMMaker ? control
                                                                                  : nullptr;
}

} // namespace

BmUIAdvanced::BmUIAdvanced(long session, wxWindow* parent, bool defer)
    : BmGroupControlBase(session, parent, CStdStr<wchar_t>(), wxNullColour)
{
    // During construction the call reaches this class's CreateUIs, not an override in a derived
    // class; such a class would have to pass `defer` and build later.
    if (!defer)
        CreateUIs(session);
}

// --- Building ---

void BmUIAdvanced::CreateUIs(long session)
{
    auto* typeControl =
        new JPUIBMMaker(session, this, BookletKey,
                        UILanguageManager::Localize1("Booklet Type").ToStdWstring(), StyleLabelled);
    // Comes before the other items are built, since a page without a valid type builds nothing
    // more. The refused control stays a hidden child window, which the page destroys with its
    // other children, and is not handed to m_typeControl.
    if (!SetTypeSetting(typeControl)) {
        m_failed = true;
        typeControl->Hide();
        return;
    }
    BmAddUIBase(typeControl);
    m_typeControl = typeControl;
    wxSizer* page = GetSizer();
    page->Add(typeControl, 0, wxLEFT | wxTOP, 10);
    page->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    m_combinedSizer = CreateCombinedUIs(session, this, /*wizard=*/false, /*dialog=*/false);
    page->Add(m_combinedSizer, 0, wxALL, 10);
    m_creepBox = GetUIBaseFromKeyword(CStdStr<wchar_t>(CreepBoxKey));
    // The item may be missing, in which case the type control is given wxID_ANY in place of its
    // id.
    const JPUIBase* paperSize = GetUIBaseFromKeyword(GetPaperSizeKey());
    typeControl->AddUpdateUIInfo(BmUpdateType::BookletType,
                                 paperSize != nullptr ? paperSize->GetUIId() : wxID_ANY);
    CreateCoverUI(session, m_combinedSizer);

    m_subsetSizer = CreateSubSetSizeUI(session, this, /*boxed=*/true);
    page->Add(m_subsetSizer, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // The block is built once and hidden until ShowUIs finds a nested saddle type. Hiding it
    // before Fit keeps its height out of the page's first size.
    page->Hide(m_subsetSizer);
    page->AddSpacer(10);
    page->Fit(this);
}

bool BmUIAdvanced::SetTypeSetting(JPUIBMMaker* typeControl)
{
    CStdStr<wchar_t> setting;
    typeControl->GetControlSetting(setting);
    // A setting the table does not know yields an empty type name. A known one is left alone, so
    // opening the page does not rewrite it.
    if (!typeControl->GetTypeTable().GetTypeFromOptionKey(setting).empty())
        return true;
    return SetControlSetting(typeControl, L"TwoUp");
}

wxSizer* BmUIAdvanced::CreateCoverTitleUI()
{
    auto* title = new wxBoxSizer(wxVERTICAL);
    wxStaticText* label =
        UIBase::CreateStaticUI(this, UILanguageManager::Localize1("Cover"), /*useUIFace=*/false);
    const wxSize labelSize = label->GetBestSize();
    title->Add(label);
    // The rule rises by half a line, so that it runs on from the title.
    title->Add(0, -(labelSize.GetHeight() / 2));
    // The rule starts 4 pixels after the title: with a label 60 wide and 20 high it is indented by
    // 64 and raised by 10.
    title->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT, labelSize.GetWidth() + 4);
    return title;
}

void BmUIAdvanced::CreateCoverUI(long session, wxSizer* combined)
{
    // The first two entries of the combined block must be sizers, the left and right columns. The
    // cast picks the overload that takes a position, as a plain 0 could also be a null pointer.
    wxSizer* left = combined->GetItem(static_cast<size_t>(0))->GetSizer();
    wxSizer* right = combined->GetItem(static_cast<size_t>(1))->GetSizer();
    m_coverTitleSizer = CreateCoverTitleUI();
    left->Add(m_coverTitleSizer, 0, wxEXPAND | wxTOP, 10);

    // The calls below append to the page's items, so the count before them marks where the cover
    // items start: 7 before and 12 after means items 7 to 11. Their order also decides the
    // placement.
    const int first = GetUICount();
    CreatePerfectCoverUIs(session, this, /*wizard=*/false);
    CreateCoverUIs(session, this, /*wizard=*/false);
    CreateSpineContentTypeUI(session, this);
    std::vector<UIBase*> created;
    for (int i = first; i < GetUICount(); ++i)
        created.push_back(GetUI(i, /*enabledOnly=*/false));

    // The lookup has to follow the calls above, which may create the automatic spine item.
    right->AddSpacer(GetUIBaseFromKeyword(AutoSpineKey) != nullptr ? 30 : 10);
    PlaceCoverItems(created, left, right);
}

void BmUIAdvanced::PlaceCoverItems(const std::vector<UIBase*>& created, wxSizer* left,
                                   wxSizer* right)
{
    constexpr int Sides = wxLEFT | wxRIGHT | wxTOP;
    for (std::size_t i = 0; i < created.size(); ++i) {
        UIBase* item = created[i];
        m_coverItems.push_back(item);
        if (item->HasKey(CoverSizeKey) || item->HasKey(CoverTrayKey) ||
            item->HasKey(CoverMediaKey)) {
            right->Add(item, 0, Sides, 10);
            continue;
        }
        // The automatic spine shares a row with the item created right after it, whatever its key,
        // so the creation order matters. The inner ++i uses that item up, and it is listed in
        // m_coverItems as well so that it is shown and hidden with the rest. As the last item, the
        // spine goes into the left column alone.
        if (item->HasKey(AutoSpineKey) && i + 1 < created.size()) {
            UIBase* next = created[++i];
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            row->Add(item);
            row->Add(next, 0, wxTOP, UIBase::GetUICharHeight(next));
            left->Add(row, 0, Sides, 10);
            m_coverItems.push_back(next);
            continue;
        }
        left->Add(item, 0, Sides, 10);
    }
}

// --- Queries ---

bool BmUIAdvanced::IsAdvancedUI()
{
    return true;
}

bool BmUIAdvanced::IsCoverEnabled() const
{
    return m_typeControl != nullptr && m_typeControl->IsCoverEnabled();
}

bool BmUIAdvanced::IsPerfectCoverUIOnly(const UIBase* item) const
{
    const wxString keys[] = {CoverSizeKey, AutoSpineKey, wxString(Model().GetBookSpineKey()),
                             SpineContentKey, SimplexKey};
    // The spine key comes from the model; an empty one is passed over instead of being asked of
    // the item.
    return std::any_of(std::begin(keys), std::end(keys),
                       [item](const wxString& key) { return !key.empty() && item->HasKey(key); });
}

// --- Showing ---

bool BmUIAdvanced::ShowUIs(UIBase* item)
{
    JPUIBMMaker* typeControl = AsTypeControl(item);
    // Items other than the type control change nothing here, and false tells the caller so.
    if (typeControl == nullptr)
        return false;
    ShowCoverUIs(typeControl->IsCurrentTypeShowCover(), typeControl->IsCurrentPerfectCoverType());
    if (m_subsetSizer != nullptr)
        GetSizer()->Show(m_subsetSizer, typeControl->IsCurrentNestedSaddleType(),
                         /*recursive=*/true);
    UpdateBitmaps(item);
    ShowCreepUI();
    // Runs after ShowCoverUIs, which also sets an item with the simplex key when it is among the
    // cover items.
    ShowSimplexUI();
    return true;
}

void BmUIAdvanced::ShowCoverUIs(bool showCover, bool perfectCover)
{
    if (m_coverTitleSizer != nullptr)
        GetSizer()->Show(m_coverTitleSizer, showCover, /*recursive=*/true);
    CStdStr<wchar_t> inType;
    Model().GetControlCurrentSetting(InTypeKey, inType);
    UIBase* coverInput = nullptr;
    for (UIBase* item : m_coverItems) {
        if (item->HasKey(BookletCoverRules::CoverInputKey))
            coverInput = item;
        bool shown = showCover;
        // The spine content is also on the IsPerfectCoverUIOnly list, so its stricter test has to
        // come first. With a perfect cover it shows for "MultiPageNoSpine" and is hidden for other
        // inner types, while the cover size shows for both. The cover media is the reverse case,
        // hidden for a perfect cover. Items that match no test follow showCover.
        if (item->HasKey(SpineContentKey))
            shown = showCover && perfectCover && inType == L"MultiPageNoSpine";
        else if (IsPerfectCoverUIOnly(item))
            shown = showCover && perfectCover;
        else if (item->HasKey(CoverMediaKey))
            shown = showCover && !perfectCover;
        item->Show(shown);
    }
    // Has to follow the loop, which shows the front and back covers by type alone; this step hides
    // them again when the cover content does not call for them.
    ShowCoverContentUIs(coverInput);
}

void BmUIAdvanced::ShowCoverContentUIs(UIBase* coverInput)
{
    // With the cover input hidden or absent, the states the loop in ShowCoverUIs has set stand.
    if (coverInput == nullptr || !coverInput->IsShown())
        return;
    wxString shown;
    coverInput->GetUISelection(shown);
    const std::vector<KeyValue>& items = GetCoverContentItems();
    // The match is on the text shown to the user, not on an option key, so it must equal the
    // list's value exactly.
    const auto found = std::find_if(items.begin(), items.end(), [&shown](const KeyValue& item) {
        return wxString(item.value) == shown;
    });
    // Entry 1 shows the separate covers, entry 2 "Content for"; entry 0 and -1, for a text not in
    // the list, show neither.
    const int index = found == items.end() ? -1 : static_cast<int>(found - items.begin());

    std::vector<CStdStr<wchar_t>> coverKeys;
    Model().GetBookletCoverKeys(coverKeys);
    if (UIBase* coverFor = GetUIBaseFromKeyword(CStdStr<wchar_t>(BookletCoverRules::CoverForKey)))
        coverFor->Show(index == SpreadEntry);
    for (const CStdStr<wchar_t>& key : coverKeys) {
        if (UIBase* cover = GetUIBaseFromKeyword(key))
            cover->Show(index == SeparatePagesEntry);
    }
    UpdateBaseCoverContent(coverInput);
    // Showing or hiding a window does not move its neighbours; the layout closes or opens the
    // gaps.
    GetSizer()->Layout();
}

// --- Reactions ---

void BmUIAdvanced::UpdateCoverContent(UIBase* item)
{
    if (item == nullptr)
        return;
    wxString shown;
    item->GetUISelection(shown);
    // The shown text is turned back into a setting before it is written; the items are then shown
    // by the same text.
    SetCoverContentSetting(GetCoverContentSettingFromUISetting(shown.ToStdWstring()));
    ShowCoverContentUIs(item);
}

void BmUIAdvanced::ResetCoverContentItems()
{
    SetCoverContentItemFreeConstraints(
        GetUIBaseFromKeyword(CStdStr<wchar_t>(BookletCoverRules::CoverInputKey)));
}

void BmUIAdvanced::UpdateBitmaps(UIBase* item)
{
    JPUIBMMaker* typeControl = AsTypeControl(item);
    if (typeControl == nullptr || m_firstBitmap == nullptr)
        return;
    m_firstBitmap->SetBitmap(
        GetGlobalData()->GetBookletBundle(typeControl->GetCurrentBitmapIndex()));
    // The preview is as tall as the column beside it, or as its picture where that is taller.
    wxSize room = m_firstBitmap->GetMinSize();
    const wxSize picture = m_firstBitmap->GetBestSize();
    // The preview's room grows but does not shrink, so the page keeps still when a smaller picture
    // follows. With room for 200 x 150, a picture of 180 x 170 makes it 200 x 170, the larger of
    // each side.
    if (picture.x <= room.x && picture.y <= room.y)
        return;
    room.IncTo(picture);
    m_firstBitmap->SetMinSize(room);
    Layout();
}

void BmUIAdvanced::BmAddUIBase(UIBase* item)
{
    AddUIBase(item, /*inDialog=*/true);
}

void BmUIAdvanced::OnPaint(wxPaintEvent& event)
{
    // Passes the event on to the default handling. Swallowing it without a paint DC would leave
    // the area invalid, and Windows would go on sending paint events.
    event.Skip();
}

void BmUIAdvanced::SetUISettings()
{
    // The container's step comes first; the creep and cover content calls then adjust items that
    // are already set and enabled.
    JPUIContainer::SetUISettings();
    EnableUIs(true);
    SetCompensateCreepSettings();
    SetCoverContentUISettings();
}

wxSize BmUIAdvanced::GetMinSize() const
{
    wxSize size = GetSizer() != nullptr ? GetSizer()->GetMinSize() : wxSize();
    // Without a subset block, as on a failed page or before CreateUIs, nothing is taken off.
    if (m_subsetSizer == nullptr)
        return size;
    size.DecBy(0, m_subsetSizer->GetMinSize().GetHeight());
    // For a sizer minimum of 600, a subset block of 80 and a creep box of 20, the height is 600 -
    // 80 - (20 + 20) = 480.
    if (m_creepBox != nullptr)
        size.DecBy(0, m_creepBox->GetUIHeight() + 20);
    return size;
}
