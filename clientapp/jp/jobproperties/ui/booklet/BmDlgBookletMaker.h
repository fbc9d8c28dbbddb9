#pragma once

#include "BookletWizardSteps.h"
#include "JPDlgContainer.h"

#include <vector>

class BmUIAdvanced;
class JPUIBase;
class JPUIBMMaker;
class JPUIBMRadios;
class wxBookCtrlEvent;
class wxFlexGridSizer;
class wxNotebook;
class wxPanel;

// The modal "Booklet Maker": a notebook with a "Basic" page, a wizard of seven pages with a
// progress list and Back / Next / Finish, and an "Advanced" page with every setting at once
// (BmUIAdvanced). Every control writes its option into the model at once; Cancel restores the
// keys backed up at the start, OK (or Finish) updates the duplex and fills the per-job defaults.
// While it is open the options of "*QnRIPBooklet" that make no booklet are disabled; End, run
// after every modal run (and by the destructor when no run ended), enables them again and
// stores the dialog's position.
//
// The pages, buttons and progress list are child windows; the lists hold pointers only. The
// opener deletes the dialog when ShowModal returns. GUI thread only.
class BmDlgBookletMaker : public JPDlgContainer
{
public:
    BmDlgBookletMaker(long session, wxWindow* parent);
    ~BmDlgBookletMaker() override;

    // 5101 without showing when the booklet controls failed; else the modal result (5100 for OK
    // and Finish, then the duplex and the defaults are written). End runs in every case.
    int ShowModal() override;
    // True without an advanced page or when it failed.
    bool IsFailed() const;

    // --- Page order ---

    int GetValidGroupIndex(int index, int direction) const;
    // Validates the shown wizard page and moves in the direction; true for Next on the summary
    // (Finish), false otherwise, also when the page refused to be left.
    bool SelectNextBasicGroup(int direction);
    // Shows wizard page `index` in place of `previous` (null: none); nothing outside 0 to 6.
    void SelectBasicGroup(int index, JPUIContainer* previous);
    // The shown wizard page and its index; null and -1 when none.
    JPUIContainer* GetCurrentBasicUI(int& index) const;
    static int GetUISelectionFromIndex(int index);
    void UpdateButtons(int index);
    // Widens or heightens the dialog, never shrinks it, to what its pages ask for now: a wizard
    // page's rows may be wider once its texts are filled in than when the dialog was fitted.
    void FitToPages();
    // GTK measures a window in the font it had until the window is shown and restyled in the
    // font the module gave it (a Chinese face, say, in place of the desktop's): once GTK has
    // done that, at the dialog's next paint, the shown page is measured and laid out anew.
    void RefitOnceStyled();
    // 0 Basic, 1 Advanced: the page's controls reload and the button row shows that page's
    // buttons; the page is remembered for the next opening.
    void SetNoteBookPage(int page);

    // --- Closing ---

    void UpdateDuplex();
    void SaveDefaultSettings();
    void SaveDocumentSize();
    void SaveCoverSource();
    // The options "False", "Speed" and "Double" of "*QnRIPBooklet" enabled or not.
    void SetOtherKeyConstraints(bool enable);
    void End();

    // --- Parts ---

    wxNotebook* GetNotebook() const { return m_notebook; }
    BmUIAdvanced* GetAdvancedPage() const { return m_advanced; }
    JPUIBMRadios* GetProgressList() const { return m_progress; }
    JPUIBase* GetHelpButton() const { return m_help; }
    JPUIBase* GetBackButton() const { return m_back; }
    JPUIBase* GetNextButton() const { return m_next; }
    UIBase* GetOKItem() const { return m_ok; }
    const std::vector<JPUIContainer*>& GetWizardPages() const { return m_pages; }

    // --- JPDlgContainer ---

    // Back, Next and Help are the wizard's; every other event goes to the base.
    void OnCommandEvent(wxCommandEvent& event) override;
    using JPDlgContainer::GetMaxSize; // the window's; the wizard's own sizes its pages

private:
    void Init();
    void CreateUIs();
    void CreateNoteBookPages();
    void CreateAdvancedUI(wxWindow* page);
    void CreateBasicUI(wxWindow* page);
    void CreateWizardUIs(long session, wxWindow* page, JPUIBMMaker* typeControl);
    JPUIContainer* CreateWizardPage(int index, long session, wxWindow* parent);
    void CreateButtonUIs();
    // The advanced page and the wizard pages sized for the largest page beside the left column.
    void GetMaxSize(int leftWidth);
    void InitNoteBookPage();
    BookletWizardSteps::CoverState GetCoverState() const;
    JPUIBase* Item(const wchar_t* key) const;
    void SetButtonLabel(JPUIBase* button, const wxString& label);
    void OnButton(wxCommandEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnPaint(wxPaintEvent& event) override;

    wxNotebook* m_notebook = nullptr;     // child window
    wxPanel* m_basicPage = nullptr;       // notebook page 0
    BmUIAdvanced* m_advanced = nullptr;   // on notebook page 1; null until built
    bool m_refitPending = false;          // RefitOnceStyled waits for the next paint
    JPUIBMRadios* m_progress = nullptr;   // on notebook page 0; null until built
    JPUIBase* m_help = nullptr;           // null without a help file
    JPUIBase* m_back = nullptr;
    JPUIBase* m_next = nullptr;
    UIBase* m_ok = nullptr;               // the dialog's item of id 5100
    wxFlexGridSizer* m_buttonRow = nullptr;
    int m_growableColumn = -1;
    std::vector<CStdStr<wchar_t>> m_otherOptions; // "False", "Speed", "Double"
    std::vector<JPUIContainer*> m_pages;          // the wizard pages by index, child windows
    bool m_ended = false;
};
