#pragma once

#include "BookletTypeTable.h"
#include "JPUIBaseControl.h"

#include <vector>

class wxCheckBox;
class wxChoice;

// The booklet maker's control of "*QnRIPBooklet": one option whose key holds the booklet type and
// the binding. It shows them as a type choice, a binding choice and a "Cover" box, builds the key
// back from them, and keeps the cover keys consistent with the type: a new type resets the
// covers, the cover tray and the cover media to their defaults, and a type that may have a cover
// writes the covers the box asks for. The three windows take the item's first three ids; their
// events reach SetControlFromUI through the container. The static operations need no instance.
// GUI thread only.
class JPUIBMMaker : public JPUIBaseControl
{
public:
    JPUIBMMaker(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                const CStdStr<wchar_t>& label, int style);

    // --- The vocabulary (BookletTypeTable) ---

    static void GetType(const CStdStr<wchar_t>& optionKey, KeyValue& type);
    static void GetBinding(const CStdStr<wchar_t>& optionKey, KeyValue& binding);
    // Of the session's current booklet setting; false and false when it cannot be read.
    static void GetCurrentTypeBinding(long session, bool& perfect, bool& topBinding);

    // --- The printer's types and bindings ---

    void InitTypeKeys(long session, const CStdStr<wchar_t>& key);
    const BookletTypeTable& GetTypeTable() const { return m_table; }
    CStdStr<wchar_t> GetOptionKeyFromUI(int index) const;
    int GetIndexFromOptionKey(const CStdStr<wchar_t>& optionKey) const;
    // Every entry translated.
    static void LocalizeStrings(std::vector<CStdStr<wchar_t>>& texts);

    // --- The current setting ---

    bool IsCurrentNestedSaddleType() const;
    bool IsCurrentPerfectType() const; // perfect, with cover or not
    bool IsCurrentPerfectCoverType() const;
    bool IsCurrentTopBinding() const;
    bool IsCurrentRightBinding() const;
    bool IsWrapCoverAvailable() const;
    // Whether the current type may have a cover.
    bool IsCoverEnabled() const;
    // Whether the model's "*QnBookCoverEnabled" is "True".
    bool IsCoverDefined() const;
    bool IsCurrentTypeShowCover() const;
    // The finished booklet's picture of the current setting (BookletTypeTable::GetBitmapIndex).
    int GetCurrentBitmapIndex() const;
    wxBitmap GetCurrentBitmap() const;

    // Writes "*QnBookCoverEnabled"; the box follows unless the model refused. The model's status.
    long SetCoverCheck(bool on);
    // Front and back cover "Side1", "Side2" and the cover on, or "None", "None" and off.
    void SetCoverSettings(bool on);
    // Writes back the setting the last change replaced, if any, and shows it.
    void RestoreSetting();
    const CStdStr<wchar_t>& GetPreviousSetting() const { return m_previousSetting; }

    // --- JPUIBase ---

    int GetUIType() const override;
    bool SetUIFromControl() override;
    // The key of the choices and the box; kModelResultFailed while the control shows the model
    // or when nothing is chosen.
    long SetControlFromUI() override;
    // A perfect key becomes its wrap-cover twin while the box is ticked, and back while it is
    // clear; the covers follow the written type.
    long SetControlSetting(const CStdStr<wchar_t>& value) override;
    // Selects the type and binding of the text's option key; a part not listed stays.
    void SetUISelection(const wxString& text) override;
    // The cell of the choices and the box; -1 when a choice has no listed entry selected.
    long GetUISelection() const override;
    // The display text of that cell's key; the unknown value for -1.
    void GetUISelection(wxString& text) const override;
    // The choices as asked; the box only while the type may have a cover.
    void EnableUI(bool enable) override;

    wxChoice* GetTypeChoice() const { return m_typeChoice; }
    wxChoice* GetBindingChoice() const { return m_bindingChoice; }
    wxCheckBox* GetCoverBox() const { return m_coverBox; }

private:
    void CreateUIs();
    CStdStr<wchar_t> CurrentSetting() const;
    CStdStr<wchar_t> ConvertOptionKey(const CStdStr<wchar_t>& optionKey) const;
    // A wrap-cover key shows as its perfect twin with the cover on (written to the model).
    CStdStr<wchar_t> ConvertWrapCoverOptionKey(const CStdStr<wchar_t>& optionKey);
    long SetControlSettingsWithCovers(const CStdStr<wchar_t>& optionKey);
    void ResetCoverKeys();
    bool IsCoverTicked() const;
    // The position of the first entry whose translated name is the choice's selection; -1 when
    // the choice has none.
    static int FindTranslated(const wxChoice* choice, const std::vector<KeyValue>& table);

    BookletTypeTable m_table;
    wxChoice* m_typeChoice = nullptr;    // child window, the item's first id
    wxChoice* m_bindingChoice = nullptr; // child window
    wxCheckBox* m_coverBox = nullptr;    // child window
    CStdStr<wchar_t> m_previousSetting;  // the key before the last change of type; empty at first
};
