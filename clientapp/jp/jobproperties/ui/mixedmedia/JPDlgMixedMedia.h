#pragma once

#include "JPDlgContainer.h"

#include "MMSettingData.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <vector>

class JPUIBase;
class JPUIMixedMedia;
class JPUISession;
class wxFlexGridSizer;
class wxStaticBox;

// The base of the mixed-media edit dialogs. It builds one option control per property key of a
// kind of mixed-media definition (a property set), lays them out in two columns under a hidden
// box, reads and writes them as key/value lists, keeps them consistent through its update rules
// and frames each set when it paints. The controls only pick values: a subclass stores what they
// show in the owner's mixed-media model on its own button. The custom page size keys and the
// name of the custom size option, which the controls may change while the dialog is open, are
// put back when it closes.
//
// Window ids are taken in creation order from the session's dialog id source, and the dialogs
// find related controls by arithmetic on them: box id + 1 is the first item after a set's box,
// and a set's controls are walked by adding each control's id count to its first id. The cover
// dialog's second (back-cover) set is reached through the back-cover accessors.
//
// The owner (the mixed-media control) outlives the dialog, which it creates for one modal run
// and deletes. GUI thread only.
class JPDlgMixedMedia : public JPDlgContainer
{
public:
    // Caption, system menu and close box.
    static constexpr int DialogStyle = 0x20001800;
    // Update rules of the property controls.
    enum RuleType
    {
        RuleMediaKey = 1,  // target: the set's paper-catalog control
        RuleMargin = 9,    // the control writes its value to the model
        RuleTabShift = 10, // target: the partner margin control the check box enables
        RuleTabImage = 11, // as RuleMargin, for the margin beside the tab-shift box
    };

    JPDlgMixedMedia(long session, wxWindow* parent, JPUIMixedMedia* owner,
                    const CStdStr<wchar_t>& title, const wxPoint& pos);

    // --- Overridable (base behaviour in brackets) ---

    virtual void CreateUI(long session); // [nothing]
    virtual void SetBackCoverBoxId(int id);
    virtual int GetBackCoverBoxId() const; // [-1]
    virtual int GetBackCoverUIIndex() const; // [-1]
    virtual void SetBackCoverUIIndex(int index);
    virtual std::vector<KeyValue> GetBackCoverPropertiesSettings() const; // [the first set's]
    virtual void SetBackCoverPropertiesSettings(const std::vector<KeyValue>& properties);
    virtual void EnableButtons(UIBase* changed); // [nothing]
    virtual bool ValidateSetting();              // [true]
    virtual bool SaveSettings();                 // [true]
    virtual void CheckSame(int id);              // [nothing]
    virtual void SaveLocation(const wxPoint& pos); // [nothing]

    // --- JPDlgContainer ---

    void UpdateUI(UIBase* ui, bool userChange) override;
    // Saves the place, restores the backed-up settings, ends the modal run with the id and
    // switches the constraints back; true.
    bool OnDialogClose(int id) override;
    bool OnUIEvents(int id) override;
    void OnPaint(wxPaintEvent& event) override;
    void UpdateUIs() override;
    void SetUISettings() override; // [nothing]
    long DisplayStringToOptionKey(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& optionKey) override;
    long OptionKeyToDisplayString(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& optionKey,
                                  CStdStr<wchar_t>& text) override;

    // --- For the subclasses ---

    // Builds the window, switches the constraints, fills and refreshes the controls.
    void InitUI(long session);
    // A hidden, empty static box with a new id, recorded as the set's box id.
    wxStaticBox* CreateStaticBox(bool back);
    // A vertical sizer that keeps the hidden box on its area (a static-box sizer lays out
    // nothing while its box is hidden), starting with room for the frame's top line.
    wxSizer* CreateBoxSizer(wxStaticBox* box);
    // The property controls of the kind's keys; null when the owner has no keys for it.
    wxFlexGridSizer* CreatePropertiesUI(enumMMSettingType kind);
    // Kind 2 (back cover) makes the back-cover set.
    wxFlexGridSizer* CreatePropertiesUI(enumMMSettingType kind,
                                        const std::vector<CStdStr<wchar_t>>& keys);
    int GetBoxId(bool back) const;
    void SetBoxId(int id, bool back);
    int GetUIIndex(bool back) const;
    void SetUIIndex(int index, bool back);
    std::vector<KeyValue> GetPropertiesSettings(bool back) const;
    void SetPropertiesSettings(const std::vector<KeyValue>& properties, bool back);
    // Walks property-count controls from the id, appending or applying each control's pair.
    void GetUIPropertiesSettings(std::vector<KeyValue>& properties, int firstId);
    void SetUIPropertiesSettings(const std::vector<KeyValue>& properties, int firstId);
    // Collects the set's values as its stored properties.
    void GetPropertiesUISettings(bool back);
    // Marks each control's items against the stored properties, then EnableButtons.
    void ResetPropertiesItems(bool back);
    void UpdatePropertiesUI(bool back);
    void UpdatePropertiesOptions(int id, bool back);
    // A control of a model option; the dialog's own fields are not.
    bool IsPropertyUI(UIBase* ui) const;
    // False only for a combo box showing nothing or an item it offers disabled.
    bool IsPropertyEnabled(UIBase* ui) const;
    bool IsPropertiesEnabled(bool back);
    // Adds the keys of the set's controls that fail IsPropertyEnabled to the target's disabling
    // keys.
    void SetDisabledPropertiesdKeys(UIBase* target, bool back);
    // The text of the "PageRange" field; empty without one.
    CStdStr<wchar_t> GetPageRange();
    // "Page" becomes "Sheet" in sheet mode.
    void ReplacePageWithSheet(CStdStr<wchar_t>& text) const;
    bool IsUISelectionChanged(UIBase* ui);
    // The key's item of the set: index 0 is the first property.
    JPUIBase* GetPropertyUI(const CStdStr<wchar_t>& key, bool back);

    JPUIMixedMedia* GetOwner() const { return m_pOwner; }
    int GetPropertyCount() const { return m_nPropertyCount; }
    bool IsSheetMode() const;

protected:
    void SetCustomPaperSizeName();
    int GetControlUIType(const CStdStr<wchar_t>& key) const;
    JPUIBase* CreateControlUI(enumMMSettingType kind, const CStdStr<wchar_t>& key);
    // Constraint enforcement of the internal property keys follows `enable`; in the mixed-media
    // windows of the job-properties API "*QnNUpOption" goes the other way.
    void EnableConstraints(bool enable);
    void GetInternalKeys(std::vector<CStdStr<wchar_t>>& keys);
    void BackupCustomPageSizeSettings();
    JPUISession& Session() const;
    QnControlInfo& ModelRef() const;

private:
    wxFlexGridSizer* LayoutProperties(const std::vector<JPUIBase*>& controls, int catalogId);
    void ApplyMediaKeyRule(JPUIBase* ui, int catalogId);
    void ApplyTabShiftRule(JPUIBase* box, int partnerId, bool userChange);
    // The option key the control shows (the model's value for a margin control).
    CStdStr<wchar_t> ShownValue(JPUIBase* ui);
    bool HasModelControl(const wchar_t* key) const;

    int m_nBoxId = -1;
    int m_nPropertyCount = 0;
    int m_nUIIndex = 0;
    std::vector<KeyValue> m_properties;
    CStdStr<wchar_t> m_strCustomPaperSizeName; // the custom option's name before the dialog
    bool m_bCustomNameReplaced = false;
    JPUIMixedMedia* m_pOwner; // not owned
};
