/*
 * Carries a user's choice from an option item to the model and brings the model's values back to
 * the items. An event finds its item by window id, the item writes its value, and HandleConstraint
 * acts on the model's status: it may open the conflict dialog, restore the widget or let the
 * change stand. When conflicts are resolved, UpdateControls spreads the changed keys to the frame
 * and the overview. Refreshes come in by option key through an index that grows as items are
 * added. Item and dialog flags keep a refresh or an open dialog from starting the same path again.
 */
#include "JPUIContainer.h"

#include "ControlContainerHost.h"
#include "JPConstraintDialog.h"
#include "JPFrameServices.h"
#include "JPJobSubHeader.h"
#include "JPUIBase.h"
#include "JPUIConfig.h"
#include "MessageBox.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JPUIWindow.h"
#include "JobManager.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

wxIMPLEMENT_CLASS(JPUIContainer, UIContainer);

namespace {

const wchar_t* const PreferredPrinterKey = L"*QnVVPreference";
const wxColour SubHeaderArrowColour(100, 100, 100);

// The display name of the preferred printer chosen now; empty without one.
CStdStr<wchar_t> PreferredPrinterName(QnControlInfo& model)
{
    CStdStr<wchar_t> value;
    CStdStr<wchar_t> name;
    // A negative status means the model has no such setting; the name then stays empty.
    if (model.GetControlCurrentSetting(PreferredPrinterKey, value) >= 0)
        model.GetControlOptionNameFromKey(PreferredPrinterKey, value, name, -1);
    return name;
}

} // namespace

JPUIContainer::JPUIContainer(long session, wxWindow* parent, const CStdStr<wchar_t>& name,
                             const wxPoint& pos, const wxSize& size, int style)
    : UIContainer(parent, wxString(name), pos, size, style), m_nSession(session)
{
    Bind(wxEVT_LEFT_UP, &JPUIContainer::OnLeftUp, this);
    // The eight scroll events share OnScroll, so each way of scrolling gets the same redraw.
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &JPUIContainer::OnScroll, this);
}

// --- UIContainer ---

bool JPUIContainer::OnUIEvents(int id)
{
    auto* item = dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(id));
    // While an item writes its own widgets their events arrive here too; they must not be taken
    // for a choice of the user. An id without an option item is also reported as handled.
    if (item == nullptr || item->IsUpdating())
        return true;
    SetControlFromUI(item);
    // Runs whether or not the change was accepted, since a refused one has put the old value back
    // into the widget.
    UpdateUI(item, true);
    return true;
}

void JPUIContainer::OnMouseMove(wxMouseEvent& event)
{
    // Skipped first so that the normal mouse handling goes on whatever the tooltip does.
    event.Skip();
    const JPUIConfig* config = GetJPUIConfig(m_nSession);
    if (config != nullptr && config->m_bDisabledTips)
        SetDisabledToolTip(this, event.GetPosition());
}

wxWindow* JPUIContainer::GetControlContainer()
{
    // Walks up the parents while remembering the window just passed. For container, panel, host
    // the answer is the panel; without a host above, it is this container.
    wxWindow* below = this;
    for (wxWindow* window = GetParent(); window != nullptr; window = window->GetParent()) {
        if (dynamic_cast<ControlContainerHost*>(window) != nullptr)
            return below;
        below = window;
    }
    return this;
}

// --- Items ---

std::vector<JPUIBase*> JPUIContainer::Items() const
{
    std::vector<JPUIBase*> items;
    // GetUI is not a const method, hence the cast; the list itself is not changed. UI elements
    // that are not option items are left out, so positions here can differ from those of GetUI.
    auto* self = const_cast<JPUIContainer*>(this);
    for (int i = 0; i < GetUICount(); ++i) {
        if (auto* item = dynamic_cast<JPUIBase*>(self->GetUI(i, false)))
            items.push_back(item);
    }
    return items;
}

// Goes on from the last indexed position, so items must only be added at the end; the map would
// keep pointing at one that was removed.
void JPUIContainer::IndexNewItems()
{
    for (auto i = static_cast<int>(m_indexedCount); i < GetUICount(); ++i) {
        UIBase* ui = GetUI(i, false);
        wxArrayString keys;
        ui->GetKeys(keys);
        for (const wxString& key : keys) {
            // An element with several keys may answer each with a different item. emplace keeps
            // the first item found for a key, so a later duplicate is not reachable by key.
            if (auto* item = dynamic_cast<JPUIBase*>(ui->GetUIBase(key)))
                m_itemsByKey.emplace(key.ToStdWstring(), item);
        }
    }
    m_indexedCount = static_cast<std::size_t>(GetUICount());
}

JPUIBase* JPUIContainer::GetUIBaseFromKeyword(const CStdStr<wchar_t>& key)
{
    // The count is the only sign of new items, so the index is built at the first lookup and
    // extended after additions.
    if (m_indexedCount != static_cast<std::size_t>(GetUICount()))
        IndexNewItems();
    const auto found = m_itemsByKey.find(key);
    return found != m_itemsByKey.end() ? found->second : nullptr;
}

bool JPUIContainer::SetControlFromUI(int id)
{
    // An unknown id becomes a null item, which the overload refuses with false.
    return SetControlFromUI(dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(id)));
}

void JPUIContainer::UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source)
{
    RefreshItem(GetUIBaseFromKeyword(key), source);
}

void JPUIContainer::RefreshItem(JPUIBase* item, wxWindow* source)
{
    // The item itself decides from the source window whether to follow this change, which lets the
    // origin of a change be passed over.
    if (item == nullptr || !item->CanUpdate(source))
        return;
    // The value is brought in first, because the steps after it work on what the item now holds.
    item->UpdateUIFromControl();
    UpdateUI(item, false);
    item->DisplayIcons();
    item->ResetItems(true);
}

bool JPUIContainer::EnableControlUI(const CStdStr<wchar_t>& key)
{
    JPUIBase* item = GetUIBaseFromKeyword(key);
    if (item == nullptr)
        return false;
    // This is a request, not an order: EnableUI lets the model decide, and true only says that the
    // item exists.
    EnableUI(item, true);
    return true;
}

void JPUIContainer::SetUISettings()
{
    for (JPUIBase* item : Items())
        item->SetUIFromControl();
}

void JPUIContainer::UpdateUIs()
{
    for (JPUIBase* item : Items()) {
        item->DisplayIcons();
        UpdateUI(item, false);
    }
}

void JPUIContainer::EnableUIs(bool enable)
{
    for (JPUIBase* item : Items())
        EnableUI(item, enable);
}

bool JPUIContainer::SubGroupHasBorder()
{
    return false;
}

bool JPUIContainer::HasUI(wxWindow* window)
{
    const std::vector<JPUIBase*> items = Items();
    // Compares window addresses among the container's own items, so a widget inside an item is not
    // found.
    return std::find(items.begin(), items.end(), window) != items.end();
}

bool JPUIContainer::IsEmpty()
{
    return GetUICount() == 0;
}

bool JPUIContainer::IsOpen()
{
    return m_bOpen;
}

void JPUIContainer::OnLButtonUp(wxMouseEvent& event)
{
    event.Skip();
}

void JPUIContainer::OnLeftUp(wxMouseEvent& event)
{
    OnLButtonUp(event);
}

void JPUIContainer::GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys, bool)
{
    for (JPUIBase* item : Items()) {
        // An item may stand for several options, so the result can be longer than the list of
        // items. Keys are added to what the caller passed in.
        wxArrayString itemKeys;
        item->GetKeys(itemKeys);
        for (const wxString& key : itemKeys)
            keys.push_back(key.ToStdWstring());
    }
}

void JPUIContainer::ResetUIUnit()
{
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_nSession));
    if (session == nullptr)
        return;
    const CStdStr<wchar_t> unit = session->GetControlInfo()->GetDefaultUnit();
    for (JPUIBase* item : Items()) {
        // Only margin items take the model's default unit.
        if (item->GetUIType() == JPUIControlType::Margin)
            item->SetUIUnit(unit);
    }
}

KeyValue JPUIContainer::GetGroup()
{
    return KeyValue();
}

void JPUIContainer::SetUIVisible(wxWindow* view)
{
    const wxRect shown(GetPosition(), GetSize());
    // The distance by which the container's lower edge, with 4 pixels to spare, passes the view's
    // height. At y 500, 200 high in a view of 400, it is 304; a negative result means that the
    // edge already fits.
    int top = shown.GetBottom() + 1 - view->GetSize().GetHeight() + 4;
    if (top < 0)
        return;
    const int referenceTop =
        m_pSubHeader != nullptr ? m_pSubHeader->GetRect(-1).GetTop() : shown.GetTop();
    // A container too tall to fit is aligned by its top instead, 10 pixels below the view's edge:
    // at y 100 and 600 high, 304 becomes 90, so its header stays in sight.
    if (referenceTop < top)
        top = referenceTop - 10;
    Scroll(view,
           top + 10 * view->GetScrollPos(wxVERTICAL) +
               wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, view),
           wxVERTICAL);
}

CStdStr<wchar_t> JPUIContainer::GetGroupName()
{
    return m_pSubHeader != nullptr ? m_pSubHeader->GetTitle() : CStdStr<wchar_t>();
}

bool JPUIContainer::HasMixedMediaUI() const
{
    return false;
}

void JPUIContainer::BackupSetting(const CStdStr<wchar_t>&) {}

// Headers go to the end of the layout sizer, so the order of calls is the order on screen. The
// caller gets the header back; m_pSubHeader is not set here.
JPPanelHeader* JPUIContainer::AddSubHeader(const CStdStr<wchar_t>& title, bool open,
                                           const wxBitmapBundle& bitmap)
{
    const wxFont font(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                      /*underlined=*/false, UIResourceManager::GetUIFontName(),
                      UIResourceManager::GetUIFontEncoding());
    auto* header = new JPJobSubHeader(this, title, bitmap, font, *wxBLACK, 0);
    header->AddArrowButton(open, SubHeaderArrowColour);
    wxSizer* sizer = GetLayoutSizer();
    if (sizer == nullptr) {
        // A container laid out by hand still shows its headers.
        sizer = new wxBoxSizer(wxVERTICAL);
        SetSizer(sizer);
    }
    sizer->Add(header, wxSizerFlags().Expand().Border(wxRIGHT, 10));
    return header;
}

wxSizer* JPUIContainer::GetLayoutSizer()
{
    return GetSizer();
}

bool JPUIContainer::HandleSpecialConstraint(JPUIBase*)
{
    // False makes HandleConstraint go on to the conflict dialog; true would mean that the conflict
    // is settled.
    return false;
}

void JPUIContainer::ResetUIOptions(const CStdStr<wchar_t>& key)
{
    if (JPUIBase* item = GetUIBaseFromKeyword(key))
        item->ResetOptions();
}

// --- The change path ---

bool JPUIContainer::SetControlFromUI(JPUIBase* item)
{
    // The same guard as in OnUIEvents, needed because this method is also reached by other ways,
    // such as by id.
    if (item == nullptr || item->IsUpdating())
        return false;
    return HandleConstraint(item, item->SetControlFromUI());
}

bool JPUIContainer::SetControlSetting(JPUIBase* item, const CStdStr<wchar_t>& value)
{
    if (item == nullptr || item->IsUpdating())
        return false;
    // For a value that does not come from the widgets; the model's answer is treated just as for a
    // choice in the UI.
    return HandleConstraint(item, item->SetControlSetting(value));
}

// Returns false when the user declines the conflict dialog or the preferred printer blocks the
// option, and true otherwise, a failed change included. item must not be null.
bool JPUIContainer::HandleConstraint(JPUIBase* item, long result)
{
    switch (result) {
    case kModelResultConstrained:
        // Only items in a dialog may settle a conflict in their own way; a true answer ends the
        // matter without the conflict dialog.
        if (item->IsInDialog() && HandleSpecialConstraint(item))
            return true;
        // The dialog is modal but events still run, so the same item can report a conflict again
        // while it is open. The flag stops a second dialog; that call goes straight on to the
        // update.
        if (!item->GetDialogOn()) {
            item->SetDialogOn(true);
            const bool accepted = OpenConstraintDlg(item, item->IsInDialog());
            // Cleared before the result is tested, or a declined dialog would leave the item
            // unable to open another.
            item->SetDialogOn(false);
            if (!accepted)
                return false;
        }
        if (item->GetUIType() == JPUIControlType::PaperCatalog)
            item->PopulatePaperCatalog();
        item->UpdateControlSetting();
        return true;
    case kModelResultBlocked: {
        // Uses the item's own session, as the message is about the model that refused the value.
        const JPUISession* session = GetControlData(static_cast<int32_t>(item->GetSession()));
        const wxString name = session != nullptr
                                  ? wxString(PreferredPrinterName(*session->GetControlInfo()))
                                  : wxString();
        (void)ShowMessageBox(wxString::Format(UILanguageManager::Localize1(
                                                  "This option is not selectable because you "
                                                  "have chosen the prefered printer %s."),
                                              name),
                             UILanguageManager::Localize1("Attention"), wxOK | wxICON_INFORMATION,
                             item->GetParent());
        // The model kept its old value, so the widget has to drop the refused choice.
        item->SetUIFromControl();
        return false;
    }
    case kModelResultFailed:
        // The widget still shows what the user chose, which no job has.
        item->SetUIFromControl();
        return true;
    default:
        return true;
    }
}

bool JPUIContainer::OpenConstraintDlg(JPUIBase* item, bool attach)
{
    // Declined, or no dialog to be had: both come back as false, and the widget returns to the
    // model's value.
    if (OpenConstraintDlg(item->GetSession(), item->GetParent(), attach)) {
        item->ResetItems(false);
        return true;
    }
    item->SetUIFromControl();
    return false;
}

bool JPUIContainer::OpenConstraintDlg(long session, wxWindow* parent, bool attach)
{
    JPConstraintDialogFactory* factory = GetJPConstraintDialogFactory();
    if (factory == nullptr)
        return false;
    std::unique_ptr<JPConstraintDialog> dialog = factory->CreateConstraintDialog(
        session, parent, UILanguageManager::Localize1("Conflict"), /*apply=*/true);
    if (dialog == nullptr)
        return false;
    if (attach)
        dialog->SetContainer(this);
    if (dialog->ShowModal() != JPConstraintDialog::ResultOK)
        return false;
    // A parent that keeps backup settings takes over the dialog's, and does so before the refresh
    // below begins.
    if (auto* jobDialog = dynamic_cast<JPSettingsBackupOwner*>(GetParent()))
        jobDialog->UpdateBackupSettings(dialog->GetBackupSettings());

    std::vector<KeyValue> resolved;
    dialog->GetKeySettings(resolved);
    std::vector<CStdStr<wchar_t>> keys;
    for (const KeyValue& pair : resolved)
        keys.push_back(pair.key);
    // The rest of the window is brought up to date first, then the items of this container that
    // belong to the changed keys. Keys without an item here are passed over.
    UpdateControls(session, keys);
    for (const CStdStr<wchar_t>& key : keys) {
        if (JPUIBase* item = GetUIBaseFromKeyword(key)) {
            item->SetUIFromControl();
            UpdateUI(item, false);
        }
    }
    return true;
}

bool JPUIContainer::OpenJobConstraintDlg(long session, wxWindow* parent, int job,
                                         std::vector<KeyValue>& resolved)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    JPConstraintDialogFactory* factory = GetJPConstraintDialogFactory();
    if (owner == nullptr || factory == nullptr)
        return false;
    wxString title = UILanguageManager::Localize1("Conflict");
    std::vector<int32_t> selected;
    owner->GetControlInfo()->GetJobSelected(selected);
    const CStdStr<wchar_t> name = owner->GetJobManager().GetJobName(job);
    // The job is named only when several are selected, as in "Conflict: Report"; with one job the
    // plain title is enough.
    if (selected.size() > 1 && !name.empty())
        title += ": " + wxString(name);
    std::unique_ptr<JPConstraintDialog> dialog =
        factory->CreateConstraintDialog(session, parent, title, /*apply=*/false);
    if (dialog == nullptr || dialog->ShowModal() != JPConstraintDialog::ResultOK)
        return false;
    // Unlike OpenConstraintDlg this refreshes nothing: the resolved pairs go to the caller. On
    // false, resolved is left as it was.
    dialog->GetKeySettings(resolved);
    return true;
}

void JPUIContainer::UpdateControls(long session, const std::vector<CStdStr<wchar_t>>& keys)
{
    JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    if (owner == nullptr)
        return;
    const JPUIConfig* config = GetJPUIConfig(session);
    const bool simple = config != nullptr && config->m_bSimpleUI;
    JPFrameServices* frame = GetFrameServices(session);
    for (const CStdStr<wchar_t>& key : keys) {
        if (simple)
            owner->AddSummaryUpdateKey(key);
        // A null source says that no window started the change.
        if (frame != nullptr)
            frame->UpdateUIFromControl(key, nullptr);
        owner->UpdateControlUpdateKeys(key);
    }
    // The overview and SettingChanged follow once, after all keys, so they meet a state in which
    // each key has been handled.
    if (JPUIWindow* window = owner->GetUIManager().GetFrame())
        window->UpdateJobOverviewSetting(KeyValue());
    if (frame != nullptr)
        frame->SettingChanged();
}

void JPUIContainer::UpdateUIOptions(const CStdStr<wchar_t>& key,
                                    const std::vector<CStdStr<wchar_t>>& options)
{
    JPUIBase* item = GetUIBaseFromKeyword(key);
    if (item == nullptr)
        return;
    // The selection is kept by position, not by value: position 2 is chosen again even if the new
    // options put another value there.
    const long position = item->GetUISelection();
    item->SetOptions(options);
    item->SetUISelection(position);
}

void JPUIContainer::EnableUI(JPUIBase* item, bool enable)
{
    if (item == nullptr)
        return;
    if (enable) {
        const JPUISession* session = GetControlData(static_cast<int32_t>(m_nSession));
        // The model gets enable to overwrite, so an option it rules out stays disabled despite the
        // request. Disabling needs no such question.
        if (session != nullptr)
            session->GetControlInfo()->GetControlEnabled(item->GetKey().ToStdWstring(), enable);
    }
    item->EnableUI(enable);
}

void JPUIContainer::EnableUI(const CStdStr<wchar_t>& key, bool enable)
{
    EnableUI(GetUIBaseFromKeyword(key), enable);
}

void JPUIContainer::SetInsideDialog(bool inDialog)
{
    // HandleConstraint reads this mark later to allow special handling of conflicts and to attach
    // the conflict dialog to this container.
    for (JPUIBase* item : Items())
        item->SetInDialog(inDialog);
}

void JPUIContainer::SetJobControlSettings(long session, int job, const std::vector<KeyValue>& pairs)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    if (owner == nullptr)
        return;
    // Writes to the given job in the model directly, with no conflict handling and no refresh of
    // items; that is left to the caller.
    for (const KeyValue& pair : pairs)
        owner->GetControlInfo()->SetJobControlSetting(job, pair);
}

bool JPUIContainer::ToggleUI()
{
    // Changes only the state and returns the new one; showing or hiding the content is up to the
    // caller.
    m_bOpen = !m_bOpen;
    return m_bOpen;
}

void JPUIContainer::SetSameWidth(wxSizer* a, wxSizer* b)
{
    SetSameMinimum(a, b, wxHORIZONTAL);
}

void JPUIContainer::SetSameHeight(wxSizer* a, wxSizer* b)
{
    SetSameMinimum(a, b, wxVERTICAL);
}

void JPUIContainer::SetSameMinimum(wxSizer* a, wxSizer* b, int orientation)
{
    const auto extentOf = [orientation](const wxSize& size) {
        return orientation == wxHORIZONTAL ? size.GetWidth() : size.GetHeight();
    };
    const int extentA = extentOf(a->GetMinSize());
    const int extentB = extentOf(b->GetMinSize());
    // Equal extents leave both sizers untouched. Otherwise the larger wins: 80 and 120 give both a
    // minimum of 120.
    if (extentA == extentB)
        return;
    // The other dimension stays unset.
    const int extent = std::max(extentA, extentB);
    const wxSize minimum = orientation == wxHORIZONTAL ? wxSize(extent, -1) : wxSize(-1, extent);
    a->SetMinSize(minimum);
    b->SetMinSize(minimum);
}

void JPUIContainer::OnScroll(wxScrollWinEvent& event)
{
    // Handled here and stopped: passed on, the toolkit's scroll helper would scroll once more.
    HandleOnScroll(event);
    // Changing the size and back lays the children out and redraws them where they now are.
    const wxSize size = GetSize();
    // The width has to differ for a moment, because setting the size a window already has brings
    // no new layout.
    SetSize(size.GetWidth() - 1, size.GetHeight());
    SetSize(size);
}
