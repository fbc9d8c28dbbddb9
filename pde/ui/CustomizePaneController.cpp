/*
 * Draws an icon per shortcut and, for the kinds it knows, a control, and carries values between
 * these controls and the PPD model. A drawing works out kinds and layout, replaces the document
 * panel and fills m_slots, the table from tag to views. Event handlers carry just the tag and look
 * up the view and the PPD control afresh, so they hold no pointers across a redraw. An action
 * stores its value first and then refreshes the constraints, since these are checked against the
 * model. Typing in a job note goes through m_textRules, which learns of the start of editing when
 * the field takes the focus.
 */
#include "CustomizePaneController.h"

#include "Bundle.h"
#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "QuarnPPD.h"
#include "QuickAccessPopup.h"
#include "UI_CheckBoxControl.h"
#include "UI_PopupControl.h"
#include "pane/CalderFeaturesPDE.h"
#include "panel/UI_Panel.h"

#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr char PageSizeKeyword[] = "*PageSize";
constexpr char IconLookupFile[] = "icons/lookup.csv";
constexpr int IconSizePx = 30;

// A type the grid has no control for becomes None; DrawSlot then creates the slot's icon but no
// control, and ViewWithTag treats the slot as not drawn.
QuickAccessKind KindOf(CNTL_TYPE type)
{
    switch (type) {
    case kCntlPopup:
        return QuickAccessKind::Popup;
    case kCntlJobNote:
        return QuickAccessKind::JobNote;
    case kCntlBoolean:
        return QuickAccessKind::Boolean;
    default:
        return QuickAccessKind::None;
    }
}

// The frame in window coordinates: the layout's document is not flipped.
wxRect ToWindow(const LayoutFrame& frame, int32_t heightPt)
{
    // With heightPt 100, a frame at y 10 that is 20 high gets the top 100 - (10 + 20) = 70; its
    // lower edge at 90 is again 10 away from the document's bottom.
    return wxRect(frame.x, heightPt - (frame.y + frame.height), frame.width, frame.height);
}

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

// Keeps the model's item order, because the position in this list is how a choice is turned back
// into a popup value. An item without a name shows its keyword, and one with neither still gets an
// empty entry, so the items after it do not shift.
std::vector<wxString> PopupItemNames(PPDXPopupControl& popup)
{
    std::vector<wxString> names;
    for (_PopupItem* item = popup.FirstItem(); item != nullptr; item = popup.NextItem())
    {
        const char* keyword = item->keyword;
        names.push_back(item->name.IsNull() ? FromUtf8(keyword != nullptr ? keyword : "")
                                            : FromUtf8(item->name.ToUtf8()));
    }
    return names;
}

} // namespace

CustomizePaneController::CustomizePaneController(wxWindow* parent, CalderFeaturesPDE& pane)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition,
                       wxSize(QuickAccessLayout::WidthPt + 20, 2 * QuickAccessLayout::RowHeightPt),
                       wxVSCROLL | wxBORDER_THEME),
      m_pane(pane)
{
    if (const auto& bundle = pane.pdeBundle())
        m_resourceFolder = bundle->ResourcesFolder();
    m_icons.Read(m_resourceFolder / IconLookupFile);
    // Image handlers are registered for the whole process, so one is added only if no PNG handler
    // is there yet; a second pane finds the first one's.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler); // the toolkit owns it; the host may have none
    // The scroll rate is one pixel, so the toolkit's own line scroll would move by a single pixel.
    // These handlers move by LineScrollPt instead.
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CustomizePaneController::OnLineScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &CustomizePaneController::OnLineScroll, this);
}

CustomizePaneController::~CustomizePaneController()
{
    // The drawn views go while this object is whole: their focus events look the slots up.
    m_slots.clear();
    // Left to the base class, the children would go only after this class's members were
    // destroyed. Here a late focus event still finds a valid, empty m_slots, gets a null view and
    // returns without storing anything.
    DestroyChildren();
}

double CustomizePaneController::ScrollFraction() const
{
    const int range = GetVirtualSize().GetHeight() - GetClientSize().GetHeight();
    if (range <= 0)
        return 0.0;
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    // One scroll unit is one pixel, so y and range can be divided directly: content 600 high in a
    // window 200 high, scrolled to 100, gives 100 / (600 - 200) = 0.25. Content that fits has no
    // range and was answered with 0 above.
    return std::min(1.0, static_cast<double>(y) / range);
}

void CustomizePaneController::ScrollToFraction(double fraction)
{
    const int range = GetVirtualSize().GetHeight() - GetClientSize().GetHeight();
    // The 0.5 rounds to the nearest pixel. A fraction of 0.25 kept over a redraw that leaves a
    // range of 200 scrolls to 50; content that fits goes to the top.
    Scroll(0, range > 0 ? static_cast<int>(fraction * range + 0.5) : 0);
}

void CustomizePaneController::OnLineScroll(wxScrollWinEvent& event)
{
    if (event.GetOrientation() != wxVERTICAL) {
        event.Skip();
        return;
    }
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    const int step = QuickAccessLayout::LineScrollPt;
    // The lower bound matters beyond tidiness: Scroll takes -1 as "leave this axis alone", so a
    // step up from near the top has to be held at 0.
    Scroll(0, event.GetEventType() == wxEVT_SCROLLWIN_LINEDOWN ? y + step : std::max(0, y - step));
}

const std::string* CustomizePaneController::SlotKeyword(int32_t tag) const
{
    const auto& shortcuts = m_pane.GetUI_PanelPtr().Tree().Shortcuts();
    if (tag < 0 || static_cast<std::size_t>(tag) >= shortcuts.size())
        return nullptr;
    // Points into the panel's shortcut list, so the result must not be kept across a change of
    // that list.
    return &shortcuts[tag].keyword;
}

// Finds the PPD control by the slot's exact keyword. When the tag is out of range or there are no
// controls, it returns before writing *kind, so callers set their variable to None beforehand. A
// null control never comes with a kind other than None, which is what makes the casts by kind in
// DrawSlot valid.
PPDXControl* CustomizePaneController::ControlOfSlot(int32_t tag, QuickAccessKind* kind) const
{
    const auto& shortcuts = m_pane.GetUI_PanelPtr().Tree().Shortcuts();
    PPDXControls* controls = m_pane.PPD().GetControls();
    if (tag < 0 || static_cast<std::size_t>(tag) >= shortcuts.size() || controls == nullptr)
        return nullptr;
    CNTL_TYPE type = kCntlBase;
    PPDXControl* control = controls->Find(shortcuts[tag].keyword.c_str(), &type, /*exact=*/true);
    if (kind != nullptr)
        *kind = control != nullptr ? KindOf(type) : QuickAccessKind::None;
    return control;
}

// Goes by the language of the PPD, not that of the user interface. The answer selects the label
// forms, the job-note text rules and the encoding in which notes are stored.
bool CustomizePaneController::IsJapanese() const
{
    const char* language = m_pane.PPD().LanguageVersion();
    return language != nullptr && std::string(language) == "Japanese";
}

// Rebuilds the grid from the current shortcut list. The order matters: the scroll fraction is read
// while the old document still sets the virtual size, and it is applied again only when the new
// size is known. The constraints come last because they look up the new controls through m_slots.
void CustomizePaneController::drawControlsInTree()
{
    const double fraction = m_firstDrawing ? 0.0 : ScrollFraction();
    const std::size_t count = m_pane.GetUI_PanelPtr().Tree().Shortcuts().size();
    // Counts shortcuts, not controls. Loops up to m_drawn therefore have to skip slots for which
    // ViewWithTag gives null.
    m_drawn = static_cast<int64_t>(count);
    std::vector<QuickAccessKind> kinds(count, QuickAccessKind::None);
    for (std::size_t i = 0; i < count; ++i)
        ControlOfSlot(static_cast<int32_t>(i), &kinds[i]);
    const QuickAccessLayout layout = LayOutQuickAccess(kinds);

    Freeze();
    // A child's position is relative to the visible area, so a document created at (0, 0) in a
    // scrolled window would sit displaced from the scroll origin.
    Scroll(0, 0);
    m_slots.clear(); // before the views go, whose focus events look them up
    if (m_document != nullptr)
        m_document->Destroy();
    m_document = new wxPanel(this, wxID_ANY, wxPoint(0, 0),
                             wxSize(QuickAccessLayout::WidthPt, layout.heightPt));
    for (const QuickAccessSlotLayout& slot : layout.slots)
        DrawSlot(slot, layout.heightPt);
    // The new range has to be in place before ScrollToFraction, which computes the target from it.
    SetVirtualSize(QuickAccessLayout::WidthPt, layout.heightPt);
    SetScrollRate(0, 1);
    ScrollToFraction(fraction);
    m_firstDrawing = false;
    Thaw();
    RefreshConstraints();
}

void CustomizePaneController::DrawLabel(const LabelForm& form, const LayoutFrame& frame,
                                        int32_t heightPt)
{
    const wxRect rect = ToWindow(frame, heightPt);
    auto* label = new wxStaticText(m_document, wxID_ANY, FromUtf8(form.text), rect.GetPosition(),
                                   rect.GetSize(), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    // Scaling is relative to the default font: a form size of 9 on a default of 12 points gives
    // the factor 9 / 12 = 0.75. A size of zero or less keeps the default font.
    if (form.fontSizePt > 0)
        label->SetFont(label->GetFont().Scaled(static_cast<float>(form.fontSizePt) /
                                               label->GetFont().GetPointSize()));
}

void CustomizePaneController::DrawSlot(const QuickAccessSlotLayout& slot, int32_t heightPt)
{
    QuickAccessKind kind = QuickAccessKind::None;
    PPDXControl* control = ControlOfSlot(slot.tag, &kind);
    const std::string name = m_pane.GetUI_PanelPtr().Tree().Shortcuts()[slot.tag].displayName;
    const bool japanese = IsJapanese();
    const wxRect frame = ToWindow(slot.control, heightPt);
    SlotView views;
    views.kind = kind;
    const wxRect iconFrame = ToWindow(slot.icon, heightPt);
    views.icon = new wxStaticBitmap(m_document, wxID_ANY, wxNullBitmap, iconFrame.GetPosition(),
                                    iconFrame.GetSize());
    if (kind == QuickAccessKind::Popup) {
        auto& popup = static_cast<PPDXPopupControl&>(*control);
        DrawLabel(PopupLabel(name, japanese), slot.label, heightPt);
        // Popup values count from 1 and list positions from 0: value 3 selects entry 2, and value
        // 0 gives -1, the toolkit's mark for no selection. catchActionsHere reverses this.
        auto* button = new QuickAccessPopup(m_document, wxID_ANY, frame.GetPosition(),
                                            frame.GetSize(), PopupItemNames(popup),
                                            static_cast<int>(popup.GetValue()) - 1);
        // The tag is captured by value because slot refers to the layout local to
        // drawControlsInTree, which no longer exists when an event arrives.
        button->Bind(wxEVT_CHOICE, [this, tag = slot.tag](wxCommandEvent&) { catchActionsHere(tag); });
        views.control = button;
    } else if (kind == QuickAccessKind::JobNote) {
        auto& note = static_cast<PPDXJobNote&>(*control);
        DrawLabel(JobNoteLabel(name, japanese), slot.label, heightPt);
        const long style = wxTE_PROCESS_ENTER | (note.IsPassword() ? wxTE_PASSWORD : 0);
        // The stored note goes in through the constructor, before the text event is bound, so
        // drawing a field does not count as an edit. The process-enter style is needed for
        // wxEVT_TEXT_ENTER to be sent.
        auto* field = new wxTextCtrl(m_document, wxID_ANY, FromUtf8(note.CopyNotes().ToUtf8()),
                                     frame.GetPosition(), frame.GetSize(), style);
        const int32_t tag = slot.tag;
        field->Bind(wxEVT_TEXT, [this, tag](wxCommandEvent&) { controlTextDidChange(tag); });
        field->Bind(wxEVT_SET_FOCUS, [this, tag](wxFocusEvent& event) {
            drawStuff(tag);
            // Focus events have to be skipped so that the native text control also handles them;
            // without that the caret may not work properly.
            event.Skip();
        });
        // A password field gets no action on Enter or on losing the focus. Its text reaches the
        // model only as the result of the text rules in controlTextDidChange.
        if (!note.IsPassword()) {
            field->Bind(wxEVT_TEXT_ENTER, [this, tag](wxCommandEvent&) { catchActionsHere(tag); });
            field->Bind(wxEVT_KILL_FOCUS, [this, tag](wxFocusEvent& event) {
                catchActionsHere(tag);
                event.Skip();
            });
        }
        views.control = field;
    } else if (kind == QuickAccessKind::Boolean) {
        auto& boolean = static_cast<PPDXBooleanControl&>(*control);
        const LabelForm title = BooleanTitle(name);
        auto* box = new wxCheckBox(m_document, wxID_ANY, FromUtf8(title.text), frame.GetPosition(),
                                   frame.GetSize());
        if (title.fontSizePt > 0)
            box->SetFont(box->GetFont().Scaled(static_cast<float>(title.fontSizePt) /
                                               box->GetFont().GetPointSize()));
        box->SetValue(boolean.IsTrue());
        box->Bind(wxEVT_CHECKBOX, [this, tag = slot.tag](wxCommandEvent&) { catchActionsHere(tag); });
        views.control = box;
    }
    if (views.control != nullptr) {
        views.control->SetName(FromUtf8(control->Keyword())); // found by keyword from outside
        views.control->Enable(IsEnabledAsDrawn(kind, control->Keyword()));
    }
    // The slot must be in the table before SetIcon, which finds the icon view through it.
    m_slots[slot.tag] = views;
    SetIcon(slot.tag);
}

std::string CustomizePaneController::GetIconPath(const std::string& keyword,
                                                 const std::string& selection) const
{
    return m_icons.GetIconPath(keyword, selection);
}

void CustomizePaneController::SetIcon(int32_t tag)
{
    const auto slot = m_slots.find(tag);
    QuickAccessKind kind = QuickAccessKind::None;
    PPDXControl* control = ControlOfSlot(tag, &kind);
    if (slot == m_slots.end() || slot->second.icon == nullptr || control == nullptr)
        return;
    // Skips the leading '*', which the lookup table's keywords lack: "*PageSize" is looked up as
    // "PageSize".
    const std::string keyword = control->Keyword() + 1;
    // A job note is looked up without a value, so its icon does not depend on the typed text and
    // need not be renewed when the note changes.
    const std::string selection = kind == QuickAccessKind::JobNote
                                      ? std::string()
                                      : control->CopyCurrentControlValueString().ToUtf8();
    const std::string path = GetIconPath(keyword, selection);
    const std::filesystem::path full = m_resourceFolder / path;
    wxBitmap bitmap;
    // The empty test comes first because the folder joined with an empty path would name the
    // folder itself, and the length test keeps the subtraction below from wrapping. If the name
    // does not end in "png" or the file fails to load, the bitmap stays invalid and the icon is
    // shown blank.
    if (!path.empty() && full.string().size() >= 3 &&
        full.string().compare(full.string().size() - 3, 3, "png") == 0) {
        wxImage image;
        if (image.LoadFile(wxString::FromUTF8(full.string()), wxBITMAP_TYPE_PNG))
            bitmap = wxBitmap(image.Rescale(IconSizePx, IconSizePx, wxIMAGE_QUALITY_HIGH));
    }
    slot->second.icon->SetBitmap(bitmap);
}

const CustomizePaneController::SlotView* CustomizePaneController::ViewWithTag(int32_t tag) const
{
    const auto slot = m_slots.find(tag);
    // A slot that has only an icon counts as not drawn, so callers may use control without a null
    // test. The pointer refers into m_slots and holds until the next drawing clears it.
    return slot != m_slots.end() && slot->second.control != nullptr ? &slot->second : nullptr;
}

bool CustomizePaneController::IsEnabledAsDrawn(QuickAccessKind kind, const char* keyword)
{
    return kind != QuickAccessKind::Popup || std::string(keyword) != PageSizeKeyword;
}

void CustomizePaneController::greyoutShortcutControls(bool greyOut)
{
    // Stored before anything else, because RefreshConstraints reads it: with the old value still
    // set, the controls enabled below would be disabled again at once, and a redraw while greyed
    // out relies on it too.
    m_greyedOut = greyOut;
    if (greyOut) {
        DisableDrawnControls();
        return;
    }
    // Back as drawn, then the constraints grey what they forbid.
    for (int32_t tag = 0; tag < m_drawn; ++tag) {
        const SlotView* view = ViewWithTag(tag);
        const std::string* keyword = SlotKeyword(tag);
        if (view != nullptr && keyword != nullptr)
            view->control->Enable(IsEnabledAsDrawn(view->kind, keyword->c_str()));
    }
    RefreshConstraints();
}

void CustomizePaneController::DisableDrawnControls()
{
    for (int32_t tag = 0; tag < m_drawn; ++tag)
        if (const SlotView* view = ViewWithTag(tag))
            view->control->Disable();
}

// Works from the values in the model, so a change has to be stored before this is called. Both
// helpers are made anew for each call and reach the drawn controls through the grid they are
// given.
void CustomizePaneController::RefreshConstraints()
{
    UI_PopupControl popups;
    popups.setcustomPane(this);
    popups.checkPopupConstraints(static_cast<int32_t>(m_drawn));
    UI_CheckBoxControl boxes;
    boxes.setcustomPane(this);
    boxes.checkCheckBoxConstraints(static_cast<int32_t>(m_drawn));
    // The check boxes' refresh enables what the constraints allow, also while the grid is
    // greyed out as a whole (a redraw, a field's edit ending as it is disabled).
    if (m_greyedOut)
        DisableDrawnControls();
}

void CustomizePaneController::catchActionsHere(int32_t tag)
{
    const SlotView* view = ViewWithTag(tag);
    QuickAccessKind kind = QuickAccessKind::None;
    PPDXControl* control = ControlOfSlot(tag, &kind);
    // The kind is compared with the one drawn because the casts below depend on both: the view's
    // class follows from the drawn kind, the control's class from the present one.
    if (view == nullptr || control == nullptr || kind != view->kind)
        return;
    if (kind == QuickAccessKind::Popup) {
        const int selection = static_cast<QuickAccessPopup*>(view->control)->GetSelection();
        // The list position becomes a value counted from 1: entry 2 stores value 3, the reverse of
        // the selection set in DrawSlot.
        static_cast<PPDXPopupControl*>(control)->SetValue(static_cast<std::size_t>(selection + 1));
        SetIcon(tag);
    } else if (kind == QuickAccessKind::Boolean) {
        static_cast<PPDXBooleanControl*>(control)->SetValue(
            static_cast<wxCheckBox*>(view->control)->GetValue());
        SetIcon(tag);
    } else if (kind == QuickAccessKind::JobNote &&
               !static_cast<PPDXJobNote*>(control)->IsPassword()) {
        StoreNote(tag, static_cast<wxTextCtrl*>(view->control)->GetValue().utf8_string());
    }
    RefreshConstraints();
}

// Indexes the shortcut list without a range test, so the tag must belong to a slot of the current
// list. The note is looked up again by exact keyword, and nothing is stored if it is not found.
void CustomizePaneController::StoreNote(int32_t tag, const std::string& text)
{
    PPDXControls* controls = m_pane.PPD().GetControls();
    const auto& shortcuts = m_pane.GetUI_PanelPtr().Tree().Shortcuts();
    PPDXJobNote* note = controls != nullptr
                            ? controls->FindJobNote(shortcuts[tag].keyword.c_str(), /*exact=*/true)
                            : nullptr;
    if (note == nullptr)
        return;
    if (!IsJapanese()) {
        note->SetNotes(text.c_str());
        return;
    }
    // With a Japanese PPD the note is stored as Shift-JIS bytes. If the conversion gives no
    // result, the note in the model keeps its previous text.
    if (const std::optional<std::string> shiftJis =
            CFString::FromUtf8(text).ToBytes(TextEncodings::ShiftJis))
        note->SetNotes(shiftJis->c_str());
}

// Runs at each change of a job-note field. The rules return the text the field should show and,
// separately, the text to store, if any. The constraints are not refreshed while typing; for a
// note that is not a password this waits for Enter or the loss of focus.
void CustomizePaneController::controlTextDidChange(int32_t tag)
{
    const SlotView* view = ViewWithTag(tag);
    if (view == nullptr || view->kind != QuickAccessKind::JobNote)
        return;
    PPDXControls* controls = m_pane.PPD().GetControls();
    const auto& shortcuts = m_pane.GetUI_PanelPtr().Tree().Shortcuts();
    PPDXJobNote* note = controls->FindJobNote(shortcuts[tag].keyword.c_str(), /*exact=*/true);
    if (note == nullptr)
        return;
    auto* field = static_cast<wxTextCtrl*>(view->control);
    const std::string text = field->GetValue().utf8_string();
    const JobNoteTextRules::Result result = m_textRules.Edit(*note, tag, text, IsJapanese());
    if (result.fieldText != text) {
        // The caret is read before the text is replaced and then limited to the new length: a
        // caret at 12 in a text cut to 10 characters goes to 10.
        const long insertion = field->GetInsertionPoint();
        // ChangeValue sends no text event, whereas SetValue would call this handler again from
        // within itself.
        field->ChangeValue(FromUtf8(result.fieldText));
        field->SetInsertionPoint(std::min<long>(insertion, field->GetLastPosition()));
    }
    // An empty optional means that the model is left as it is; it differs from a present but empty
    // text, which is stored.
    if (result.stored)
        StoreNote(tag, *result.stored);
}

// Called when the field takes the focus, so the rules get the text as it stands before the first
// keystroke of this edit.
void CustomizePaneController::drawStuff(int32_t tag)
{
    const SlotView* view = ViewWithTag(tag);
    if (view != nullptr && view->kind == QuickAccessKind::JobNote)
        m_textRules.BeginEditing(tag, static_cast<wxTextCtrl*>(view->control)->GetValue().utf8_string());
}
