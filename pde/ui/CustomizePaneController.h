#pragma once

#include "jobnotes/JobNoteTextRules.h"
#include "quickaccess/IconLookupTable.h"
#include "quickaccess/QuickAccessLayout.h"

#include <wx/scrolwin.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

class CalderFeaturesPDE;
class PPDXControl;
class wxStaticBitmap;

// The quick-access grid of a pane: a scrolled window whose document panel is rebuilt at every
// drawing from the panel's shortcut list, one icon and one control per shortcut (popup, check
// box or job-note field) bound to the PPD control of its keyword. A change in a control goes
// into the model at once, and every drawn control is then re-greyed from the constraints.
// Drawn views are found again by tag through the grid's own table (control of slot i: tag i,
// its icon 2000 + i). Main thread only.
class CustomizePaneController : public wxScrolledWindow
{
public:
    struct SlotView
    {
        QuickAccessKind kind = QuickAccessKind::None;
        wxWindow* control = nullptr;    // owned by the document panel
        wxStaticBitmap* icon = nullptr; // owned by the document panel
    };

    CustomizePaneController(wxWindow* parent, CalderFeaturesPDE& pane);
    ~CustomizePaneController() override;

    void drawControlsInTree();
    // true disables the drawn controls (not their icons) until false gives each back the state
    // the grid and the constraints set: the Page Size popup stays disabled, and the check
    // boxes are greyed again from the constraints. Drawings in between stay greyed.
    void greyoutShortcutControls(bool greyOut);
    int64_t numberOfShortcutControlsDrawn() const { return m_drawn; }
    // The views of the slot; null when nothing was drawn for it.
    const SlotView* ViewWithTag(int32_t tag) const;
    // Calls visit(tag, views, keyword) for each drawn slot of the kind among slots 0 to count - 1.
    template <typename Visit>
    void ForEachDrawn(QuickAccessKind kind, int32_t count, Visit&& visit) const
    {
        for (int32_t tag = 0; tag < count; ++tag) {
            const SlotView* view = ViewWithTag(tag);
            const std::string* keyword = SlotKeyword(tag);
            if (view != nullptr && keyword != nullptr && view->kind == kind)
                visit(tag, *view, *keyword);
        }
    }
    // The keyword of the slot's shortcut; null past the list.
    const std::string* SlotKeyword(int32_t tag) const;
    wxWindow* DocumentPanel() const { return m_document; }
    CalderFeaturesPDE& Pane() const { return m_pane; }
    // The scroll position as a fraction of the scrollable height (0: top).
    double ScrollFraction() const;
    void ScrollToFraction(double fraction);
    // The image path the lookup table gives for a control's keyword (without '*') and value.
    std::string GetIconPath(const std::string& keyword, const std::string& selection) const;

    // The handlers of the drawn controls, by slot: a control's action, a job-note field's edit
    // and the start of its editing.
    void catchActionsHere(int32_t tag);
    void controlTextDidChange(int32_t tag);
    void drawStuff(int32_t tag);

private:
    PPDXControl* ControlOfSlot(int32_t tag, QuickAccessKind* kind) const;
    bool IsJapanese() const;
    void DrawSlot(const QuickAccessSlotLayout& slot, int32_t heightPt);
    void DrawLabel(const LabelForm& form, const LayoutFrame& frame, int32_t heightPt);
    void SetIcon(int32_t tag);
    // Whether the grid draws the control enabled: all but the Page Size popup, which the print
    // dialog's own paper setting decides.
    static bool IsEnabledAsDrawn(QuickAccessKind kind, const char* keyword);
    void DisableDrawnControls();
    // Greys popup items and check boxes from the constraints, and everything while greyed out.
    void RefreshConstraints();
    void StoreNote(int32_t tag, const std::string& text);
    void OnLineScroll(wxScrollWinEvent& event);

    CalderFeaturesPDE& m_pane; // owns the pane's view, which owns this window
    IconLookupTable m_icons;
    std::filesystem::path m_resourceFolder;
    wxWindow* m_document = nullptr; // the current document panel, owned by this window
    std::map<int32_t, SlotView> m_slots;
    int64_t m_drawn = 0;
    JobNoteTextRules m_textRules;
    bool m_firstDrawing = true;
    bool m_greyedOut = false; // between greyoutShortcutControls(true) and (false)
};
