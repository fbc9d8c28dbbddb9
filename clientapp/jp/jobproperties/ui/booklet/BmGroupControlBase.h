#pragma once

#include "BmPageControls.h"
#include "BookletCoverRules.h"
#include "JPUIContainer.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/colour.h>

#include <memory>
#include <vector>

class JPUIBMMaker;
class QnControlInfo;
class wxControl;
class wxDC;
class wxPaintEvent;
class wxStaticBitmap;
struct UIUpdateInfo;

// The base of every booklet maker page: the frame (a grey title band, an optional subtitle line
// and a white workspace), the builders of the control blocks several pages share (creep, page
// alignment, paper size, subset size, the combined paper-size block and the cover blocks), and
// the page's reaction to a changed control by the update type it carries (BmUpdateType.h). Every
// value goes through the controls and the container into the model. The cover side
// (BmGroupControlBaseCovers.cpp) keeps the cover keys consistent through BookletCoverRules and
// answers refused cover changes itself (HandleSpecialConstraint).
//
// The controls and pictures are child windows (of the page, or of the gang-up dialog that builds
// with a plain page); the type control belongs to the advanced page. GUI thread only.
class BmGroupControlBase : public JPUIContainer
{
public:
    static const wchar_t* const SpineContentDocPage; // "DocPage"

    // A valid background colour is set; the null colour leaves the toolkit's.
    BmGroupControlBase(long session, wxWindow* parent, const CStdStr<wchar_t>& subtitle,
                       const wxColour& background);
    ~BmGroupControlBase() override;

    // --- Added operations (base behaviour in brackets) ---

    virtual void CreateUIs(long session);     // [nothing]
    virtual bool IsAdvancedUI();              // [false]
    virtual void UpdateBitmaps(UIBase* item); // [nothing]
    // Only for the type control: the cover controls show the model again ("None" sides as
    // "Side1" and "Side2", unwritten), then the pictures.
    virtual void UpdateCovers(UIBase* item, bool flag);
    // [UIContainer::AddUIBase, not in a dialog]
    virtual void BmAddUIBase(UIBase* item);
    virtual void SetMaxUIWidth(int width); // [nothing]
    // The content input's picture for its shown choice.
    virtual void UpdateCoverContent(UIBase* item);
    virtual void ResetCoverContentItems(); // [nothing]
    // The subtitle line shows the text, or the constructor's subtitle for an empty text.
    virtual void UpdateSubTitle(const CStdStr<wchar_t>& text);
    // Shows and hides controls by booklet type; whether anything changed. [false]
    virtual bool ShowUIs(UIBase* item);
    virtual void OnPaint(wxPaintEvent& event);

    // --- JPUIContainer ---

    void UpdateUI(UIBase* item, bool userChange) override;
    void UpdateUIs() override;
    // Keeps the "Compensate creep" box of a printer without creep levels unticked and greyed.
    void EnableUIs(bool enable) override;
    // True when no registered control is shown.
    bool IsEmpty() override;
    // Backed up in the nearest enclosing job dialog; nothing outside one.
    void BackupSetting(const CStdStr<wchar_t>& key) override;
    using JPUIContainer::BackupSetting;
    bool HandleSpecialConstraint(JPUIBase* item) override;

    // --- Frame ---

    int GetWorkSpaceTop();
    void AddSubTitleToUI();
    void DrawWorkSpace(wxDC& dc);
    void SetPageTitle(const CStdStr<wchar_t>& title) { m_title = title; }
    const CStdStr<wchar_t>& GetPageTitle() const { return m_title; }

    // --- Queries ---

    void SetTypeControl(JPUIBMMaker* control) { m_typeControl = control; }
    JPUIBMMaker* GetTypeControl() const { return m_typeControl; }
    bool IsCoverDefined() const;
    bool IsPerfectType() const;
    CStdStr<wchar_t> GetPaperSizeKey() const;
    wxStaticBitmap* GetFirstBitmap() const { return m_firstBitmap; }
    wxStaticBitmap* GetSecondBitmap() const { return m_secondBitmap; }

    // --- Builders (BmGroupControlBaseBuilders.cpp); each returns the sizer it built ---
    // wizard: a wizard page; dialog: the parent is the gang-up dialog, which registers the
    // controls.

    wxSizer* CreateCreepUI(long session, wxWindow* parent, bool boxed);
    wxSizer* CreateCompensateCreepUI(long session, wxWindow* parent);
    wxSizer* CreatePageAlignmentUI(long session, wxWindow* parent, bool wizard, bool dialog);
    // Whether the printer has a page-alignment option (the centring or the margin key): without
    // one the wizard's "Align pages" box would hold no control.
    bool HasPageAlignmentUI() const;
    wxSizer* CreatePaperSizeUI(long session, wxWindow* parent, bool wizard, bool dialog);
    wxSizer* CreateSubSetSizeUI(long session, wxWindow* parent, bool boxed);
    wxSizer* CreateCombinedUIs(long session, wxWindow* parent, bool wizard, bool dialog);

    // --- Icons ---

    // Wraps the control's sizer in a row: the old sizer, the icon (when given) and a 10-pixel
    // spacer, so that the icon is the row's next-to-last item.
    static void SetIconRight(JPUIBase* control, wxControl* icon, int flag, int border);
    // Moves the control's option icon to its right; nothing for a control without one.
    static void PositionIcon(JPUIBase* control);
    // The null bitmap hides the icon; any other shows it.
    static void UpdateIcon(UIBase* control, const wxBitmapBundle& bitmap);
    // The centring control's icon: its value's icon, two further under top binding.
    void UpdateCenteringIcon();

    // --- Reactions ---

    bool UpdateType(UIBase* typeControl, int id);
    bool UpdateUINames(JPUIBMMaker* typeControl);
    void ShowCreepUI();
    void ShowSimplexUI();
    void SetCompensateCreepSettings();

    // --- Covers (BmGroupControlBaseCovers.cpp) ---

    void CreateCoverUIs(long session, wxWindow* parent, bool wizard);
    void CreatePerfectCoverUIs(long session, wxWindow* parent, bool wizard);
    void CreateSpineContentTypeUI(long session, wxWindow* parent);
    void CreateCoverContentUIs(long session, wxWindow* parent, bool wizard);

    bool IsCoverContentAvailable() const;
    void SetCoverContentKeyValues();
    void GetCoverContentNames(std::vector<CStdStr<wchar_t>>& names) const;
    const std::vector<KeyValue>& GetCoverContentItems() const;
    CStdStr<wchar_t> GetCoverContentSettingFromUISetting(const CStdStr<wchar_t>& name) const;
    void SetCoverContentUISettings();
    void SetCoverContentItemFreeConstraints(JPUIBase* control);
    bool SetCoverContentSetting(const CStdStr<wchar_t>& inType);

    bool SetConstraintFree(KeyValue& target, const KeyValue& given);
    void UpdateCoverKeys(const KeyValue& option);
    void UpdateCoverKeys(UIBase* control);
    void UpdateCoverTray(JPUIBase* control);
    void SetPBTray(UIBase* control);
    void UpdateCoverInType(const CStdStr<wchar_t>& inType);
    void UpdateCoverInType(UIBase* control);
    void UpdateSpineWidth();
    void UpdateSpineContent(bool skipSpine);
    void UpdateCoverCalSize();
    bool UpdateCoverSettings(int type, UIBase* control, bool userChange);
    void SetCoverSettings(bool on);
    void SetCoverSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value);

protected:
    QnControlInfo& Model() const;
    // The content picture of the base, whatever a page overrides.
    void UpdateBaseCoverContent(UIBase* item);
    // Registers with the gang-up dialog (dialog), else with the page that is the parent (this
    // page when the parent is none).
    void Register(UIBase* control, wxWindow* parent, bool dialog);
    // The displayed value of the control, as a model value.
    static CStdStr<wchar_t> ShownSetting(const UIBase* control);
    // The toolkit's label width of the text in the window.
    static int TextWidth(const wxString& text, wxWindow* window);

    long m_session;
    CStdStr<wchar_t> m_title;                 // drawn in the title band
    CStdStr<wchar_t> m_subtitle;              // the constructor's
    wxSizer* m_creepSizer = nullptr;          // in the sizer tree
    JPUIBMMaker* m_typeControl = nullptr;     // not owned: the advanced page's
    wxStaticBitmap* m_firstBitmap = nullptr;  // child window
    wxStaticBitmap* m_secondBitmap = nullptr; // child window

private:
    void UpdateCreep(const UIUpdateInfo& rule, UIBase* checkBox, bool userChange);
    // The creep levels the combo offers: the option's names without its "False" (the box).
    std::vector<CStdStr<wchar_t>> CreepLevelNames() const;
    // A printer without creep levels: the box has nothing to switch on, so it shows unticked
    // and greyed with its combo, whatever enabled or refreshed the page. Whether it did so.
    bool DisableCreepWithoutLevels();

    BmPageControls m_controls;
    std::unique_ptr<BookletCoverRules> m_coverRules; // null when the session has no model
};
