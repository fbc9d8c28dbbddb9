/*
 * Supplies the painted frame, the shared state and the change handling that booklet pages build
 * on. A changed control enters through UpdateUI, whose rules lead to the creep, type, centring or
 * cover reactions. Many answers depend on the type control, which is set from outside; while it is
 * null, covers count as undefined and the type is not perfect. Reactions look their controls up by
 * keyword or id and skip absent ones, so a page may hold just some of them. The creep controls are
 * checked again after enabling, because an option without levels must stay off.
 */
#include "BmGroupControlBase.h"

#include "BmUpdateType.h"
#include "JPUIBMMaker.h"

#include "JPDlgContainer.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include "QnControlInfo.h"

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

const wchar_t* const BmGroupControlBase::SpineContentDocPage = L"DocPage";

namespace {

const wchar_t* const CreepKey = L"*QnBookletCreep";
// The tick box is found under this keyword, while the value it stands for is stored under
// CreepKey.
const wchar_t* const CreepBoxKey = L"CreepComp";
const wchar_t* const SimplexKey = L"*DummySimplexKey";
const wxColour BandColour(205, 205, 205);
const wxColour FrameColour(160, 160, 160);
constexpr int BandFontPoints = 14;

// Used for measuring in GetWorkSpaceTop and for drawing in DrawWorkSpace; the two must use the
// same font or the content no longer starts below the band.
wxFont BandFont()
{
    return wxFont(BandFontPoints, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                  /*underlined=*/false, UIResourceManager::GetUIFontName(),
                  UIResourceManager::GetUIFontEncoding());
}

} // namespace

BmGroupControlBase::BmGroupControlBase(long session, wxWindow* parent,
                                       const CStdStr<wchar_t>& subtitle, const wxColour& background)
    : JPUIContainer(session, parent, CStdStr<wchar_t>(), wxDefaultPosition, wxDefaultSize,
                    wxTAB_TRAVERSAL),
      m_session(session), m_subtitle(subtitle), m_controls(*this)
{
    // The rules keep a reference to m_controls, which is declared before them and therefore is
    // built earlier and destroyed later.
    if (JPUISession* owner = GetControlData(static_cast<int32_t>(session)))
        m_coverRules = std::make_unique<BookletCoverRules>(*owner->GetControlInfo(), m_controls);
    if (background.IsOk())
        SetBackgroundColour(background);
    // AddSubTitleToUI adds to this sizer, so it has to be set first.
    SetSizer(new wxBoxSizer(wxVERTICAL));
    AddSubTitleToUI();
    // OnPaint is virtual, so a page's override is the one called through this binding.
    Bind(wxEVT_PAINT, &BmGroupControlBase::OnPaint, this);
}

BmGroupControlBase::~BmGroupControlBase() = default;

QnControlInfo& BmGroupControlBase::Model() const
{
    // Nothing is checked here: the session must have control data with a model whenever this is
    // called.
    return *GetControlData(static_cast<int32_t>(m_session))->GetControlInfo();
}

// --- Added operations: base behaviour ---

void BmGroupControlBase::CreateUIs(long) {}

bool BmGroupControlBase::IsAdvancedUI()
{
    return false;
}

void BmGroupControlBase::UpdateBitmaps(UIBase*) {}

void BmGroupControlBase::BmAddUIBase(UIBase* item)
{
    AddUIBase(item, /*inDialog=*/false);
}

void BmGroupControlBase::SetMaxUIWidth(int) {}

void BmGroupControlBase::ResetCoverContentItems() {}

bool BmGroupControlBase::ShowUIs(UIBase*)
{
    return false;
}

// --- Frame ---

int BmGroupControlBase::GetWorkSpaceTop()
{
    wxClientDC dc(this);
    dc.SetFont(BandFont());
    // For a band font 20 pixels high the band takes 24; a subtitle in a 16-pixel font adds 22, so
    // the workspace starts at 46.
    int top = dc.GetCharHeight() + 4;
    if (!m_subtitle.empty()) {
        dc.SetFont(GetFont());
        top += dc.GetCharHeight() + 6;
    }
    return top;
}

void BmGroupControlBase::AddSubTitleToUI()
{
    if (m_subtitle.empty())
        return;
    // The spacer becomes sizer item 0 and the text item 1, the index UpdateSubTitle relies on. A
    // top of 46 gives a spacer of 36.
    GetSizer()->Add(0, GetWorkSpaceTop() - 10);
    GetSizer()->Add(new wxStaticText(this, wxID_ANY, wxString(m_subtitle)),
                    wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, 10));
}

void BmGroupControlBase::UpdateSubTitle(const CStdStr<wchar_t>& text)
{
    wxSizerItem* item = GetSizer()->GetItem(static_cast<size_t>(1));
    // A spacer or nested sizer has no window, so nothing is relabelled when item 1 is one of
    // these.
    if (item == nullptr || item->GetWindow() == nullptr)
        return;
    item->GetWindow()->SetLabel(wxString(text.empty() ? m_subtitle : text));
}

void BmGroupControlBase::OnPaint(wxPaintEvent& event)
{
    // Skipping lets other paint handlers run as well.
    event.Skip();
    wxPaintDC dc(this);
    // Shifts the origin by the scroll position, so the frame moves with the content.
    DoPrepareDC(dc);
    DrawWorkSpace(dc);
}

void BmGroupControlBase::DrawWorkSpace(wxDC& dc)
{
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    dc.SetFont(BandFont());
    // Must be computed as in GetWorkSpaceTop, which places the content by the same height.
    const int band = dc.GetCharHeight() + 4;
    // Pen and brush share the colour, so the band has no visible outline.
    dc.SetPen(wxPen(BandColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(BandColour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, width, band);
    dc.DrawText(wxString(m_title), 6, 0);
    dc.SetPen(wxPen(FrameColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxWHITE_BRUSH);
    // The frame fills the rest: with a client height of 400 and a band of 24 it starts at 24 and
    // is 376 high.
    dc.DrawRectangle(0, band, width, height - band);
}

// --- Queries ---

bool BmGroupControlBase::IsCoverDefined() const
{
    return m_typeControl != nullptr && m_typeControl->IsCoverDefined();
}

bool BmGroupControlBase::IsPerfectType() const
{
    return m_typeControl != nullptr && m_typeControl->IsCurrentPerfectType();
}

CStdStr<wchar_t> BmGroupControlBase::GetPaperSizeKey() const
{
    return Model().GetBookletMakerPaperSizeKey();
}

bool BmGroupControlBase::IsEmpty()
{
    for (int i = 0; i < GetUICount(); ++i) {
        // Disabled controls are included, since a greyed control is still visible on the page.
        const UIBase* item = GetUI(i, /*enabledOnly=*/false);
        if (item != nullptr && item->IsShown())
            return false;
    }
    return true;
}

void BmGroupControlBase::BackupSetting(const CStdStr<wchar_t>& key)
{
    // The search climbs from the parent and stops at the first job dialog, so with nested dialogs
    // the inner one holds the backup.
    for (wxWindow* window = GetParent(); window != nullptr; window = window->GetParent()) {
        if (auto* dialog = dynamic_cast<JPDlgContainer*>(window)) {
            dialog->BackupSetting(key);
            return;
        }
    }
}

// --- Icons ---

void BmGroupControlBase::SetIconRight(JPUIBase* control, wxControl* icon, int flag, int border)
{
    wxSizer* old = control->GetSizer();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The old sizer must survive here, because it is put into the new row on the next lines.
    control->SetSizer(row, /*deleteOld=*/false);
    if (old != nullptr)
        row->Add(old, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    if (icon != nullptr)
        row->Add(icon, 0, flag, border);
    // The spacer ends the row even without an icon. The next-to-last item is then the old sizer,
    // which has no window, so UpdateIcon leaves it alone.
    row->AddSpacer(10);
}

void BmGroupControlBase::PositionIcon(JPUIBase* control)
{
    if (control->GetIconId() == wxID_ANY)
        return;
    auto* icon = dynamic_cast<wxControl*>(control->FindWindow(control->GetIconId()));
    if (icon == nullptr)
        return;
    wxSizer* inner =
        control->GetColumnSizer() != nullptr ? control->GetColumnSizer() : control->GetSizer();
    // A window can belong to one sizer at a time, so the icon is detached before it joins the new
    // row. Detach looks at direct items only; an icon nested deeper stays where it is.
    if (inner == nullptr || !inner->Detach(icon))
        return;
    SetIconRight(control, icon, wxLEFT, 0);
}

void BmGroupControlBase::UpdateIcon(UIBase* control, const wxBitmapBundle& bitmap)
{
    wxSizer* sizer = control->GetSizer();
    if (sizer == nullptr || sizer->GetItemCount() < 2)
        return;
    // Relies on the row made by SetIconRight: old sizer, icon and spacer give a count of 3, so the
    // icon is at index 1.
    wxWindow* icon = sizer->GetItem(sizer->GetItemCount() - 2)->GetWindow();
    if (icon == nullptr)
        return;
    if (!bitmap.IsOk()) {
        icon->Hide();
        return;
    }
    icon->Show();
    if (auto* picture = dynamic_cast<wxStaticBitmap*>(icon))
        picture->SetBitmap(bitmap);
}

void BmGroupControlBase::UpdateCenteringIcon()
{
    JPUIBase* control = GetUIBaseFromKeyword(Model().GetBookCenteringKey());
    if (control == nullptr || control->GetIconId() == wxID_ANY)
        return;
    wxString setting;
    // The displayed choice is used and not the model's value, so the icon matches what the user
    // sees.
    control->GetUISetting(setting);
    int32_t iconId = -1;
    Model().GetControlOptionIconId(control->GetKey().ToStdWstring(), setting.ToStdWstring(),
                                   iconId);
    if (m_typeControl != nullptr && m_typeControl->IsCurrentTopBinding())
        iconId += 2;
    UpdateIcon(control, JPCtrlData::LoadJPBundle(iconId));
}

// --- Reactions ---

void BmGroupControlBase::UpdateUI(UIBase* item, bool userChange)
{
    if (item == nullptr)
        return;
    // Held as a copy, so a reaction that changes the control's own rules does not disturb the
    // loop.
    const std::vector<UIUpdateInfo> rules = item->GetUpdateInfoSet();
    // Read once before the reactions, so each rule of this change is judged by the same state.
    const bool coverDefined = IsCoverDefined();
    for (const UIUpdateInfo& rule : rules) {
        switch (rule.m_nType) {
        case BmUpdateType::Creep:
            UpdateCreep(rule, item, userChange);
            break;
        case BmUpdateType::BookletType:
            UpdateType(item, rule.m_arrIds.empty() ? wxID_ANY : rule.m_arrIds[0]);
            // The cover size is recalculated for a user's change, not for a mere refresh of the
            // page.
            if (userChange)
                UpdateCoverCalSize();
            // Follows the type because the icon depends on top binding, which the type control
            // decides.
            UpdateCenteringIcon();
            break;
        case BmUpdateType::Centering:
            UpdateCenteringIcon();
            break;
        default:
            if (coverDefined)
                UpdateCoverSettings(rule.m_nType, item, userChange);
            break;
        }
    }
}

void BmGroupControlBase::UpdateCreep(const UIUpdateInfo& rule, UIBase* checkBox, bool userChange)
{
    // The rule's first id names the combo that belongs to this tick box.
    auto* combo = rule.m_arrIds.empty()
                      ? nullptr
                      : dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(rule.m_arrIds[0]));
    if (combo == nullptr || DisableCreepWithoutLevels())
        return;
    const bool ticked = checkBox->GetUISelection() != 0;
    // A refresh skips the writing and just enables or greys the combo. A user's tick stores Plain
    // and shows it; clearing the tick stores False, for which the combo has no entry, so it goes
    // to its first one.
    if (userChange) {
        SetControlSetting(combo, ticked ? L"Plain" : L"False");
        if (ticked)
            combo->SetUIFromControl();
        else
            combo->SetUISelection(0L);
    }
    combo->EnableUI(ticked);
}

bool BmGroupControlBase::UpdateType(UIBase* typeControl, int)
{
    // Stored before the test below, so the renaming takes place whatever ShowUIs answers.
    const bool namesChanged = UpdateUINames(dynamic_cast<JPUIBMMaker*>(typeControl));
    if (IsCoverDefined())
        UpdateCovers(typeControl, false);
    // ShowUIs stands first in the condition because it does work of its own and must not be
    // skipped when names have changed.
    if (ShowUIs(typeControl) || namesChanged) {
        GetSizer()->Layout();
        Refresh(/*eraseBackground=*/true);
    }
    ResetCoverContentItems();
    return true;
}

bool BmGroupControlBase::UpdateUINames(JPUIBMMaker* typeControl)
{
    const bool perfectCover =
        IsCoverDefined() && typeControl != nullptr && typeControl->IsCurrentPerfectType();
    JPUIBase* paperSize = GetUIBaseFromKeyword(GetPaperSizeKey());
    if (paperSize != nullptr) {
        // A perfect type with a cover gives 1-up, other cases 2-up. A translation of this text
        // must keep its %d.
        paperSize->SetNewUIName(
            wxString::Format(Tr("Paper Size for %d-up"), perfectCover ? 1 : 2) + ":");
    }
    JPUIBase* margin = GetUIBaseFromKeyword(Model().GetBookMarginKey());
    // Without a margin control the answer depends on the paper size alone. True means a label was
    // set, even to the same text, so that the caller lays the page out again.
    if (margin == nullptr)
        return paperSize != nullptr;
    // Asking with an empty name yields the control's own label, which undoes the perfect-type
    // wording when the type changes back.
    margin->SetNewUIName(perfectCover ? UILanguageManager::Localize1("Adjust margin by") + ":"
                                      : margin->GetUIName(wxString()));
    return true;
}

void BmGroupControlBase::UpdateUIs()
{
    ShowCreepUI();
    UpdateBitmaps(nullptr);
    JPUIContainer::UpdateUIs();
    // Runs after the container's update, so the booklet type has the last word on whether this
    // control is visible.
    ShowSimplexUI();
}

void BmGroupControlBase::EnableUIs(bool enable)
{
    JPUIContainer::EnableUIs(enable);
    // The container may just have enabled the creep box and its combo, so the check has to come
    // after it.
    DisableCreepWithoutLevels();
}

void BmGroupControlBase::ShowCreepUI()
{
    if (m_creepSizer == nullptr || m_typeControl == nullptr)
        return;
    // Creep compensation is hidden for perfect types; the new layout closes or reopens the gap.
    GetSizer()->Show(m_creepSizer, !m_typeControl->IsCurrentPerfectType(), /*recursive=*/true);
    GetSizer()->Layout();
}

void BmGroupControlBase::ShowSimplexUI()
{
    if (m_typeControl == nullptr)
        return;
    if (JPUIBase* simplex = GetUIBaseFromKeyword(SimplexKey))
        simplex->Show(m_typeControl->IsCurrentPerfectCoverType());
}

void BmGroupControlBase::SetCompensateCreepSettings()
{
    CStdStr<wchar_t> creep;
    Model().GetControlCurrentSetting(CreepKey, creep);
    JPUIBase* box = GetUIBaseFromKeyword(CreepBoxKey);
    if (box == nullptr)
        return;
    // These two values count as switched on. Another value, such as False, clears the box and puts
    // the combo on its first entry.
    if (creep == L"Plain" || creep == L"Thick") {
        box->SetUISelection(1L);
        return;
    }
    box->SetUISelection(0L);
    if (JPUIBase* combo = GetUIBaseFromKeyword(CreepKey))
        combo->SetUISelection(0L);
    DisableCreepWithoutLevels();
}

bool BmGroupControlBase::DisableCreepWithoutLevels()
{
    JPUIBase* box = GetUIBaseFromKeyword(CreepBoxKey);
    // False means the creep controls were left alone, either because there is no box or because
    // the option has levels. UpdateCreep stops when the answer is true.
    if (box == nullptr || !CreepLevelNames().empty())
        return false;
    box->SetUISelection(0L);
    box->EnableUI(false);
    if (JPUIBase* combo = GetUIBaseFromKeyword(CreepKey))
        combo->EnableUI(false);
    return true;
}

// --- Helpers ---

void BmGroupControlBase::Register(UIBase* control, wxWindow* parent, bool dialog)
{
    if (dialog) {
        // If the parent is no dialog container, the control falls through to page registration
        // instead of being lost.
        if (auto* owner = dynamic_cast<UIDlgContainer*>(parent)) {
            owner->AddUIBase(control);
            return;
        }
    }
    // A page given as parent takes the control itself; otherwise this page does. BmAddUIBase is
    // virtual, so the receiving page can handle it in its own way.
    auto* page = dynamic_cast<BmGroupControlBase*>(parent);
    (page != nullptr ? page : this)->BmAddUIBase(control);
}

CStdStr<wchar_t> BmGroupControlBase::ShownSetting(const UIBase* control)
{
    wxString text;
    control->GetUISetting(text);
    return text.ToStdWstring();
}

int BmGroupControlBase::TextWidth(const wxString& text, wxWindow* window)
{
    return UIBase::GetStringSize(text, window).GetWidth();
}
