#pragma once

#include "PPDXControl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Items of popups in the settings store. The first 100 items of a popup are filed under
// control id × 100 + index, later ones (up to 10,000) under -(control id × 10,000 + index).
constexpr uint32_t tagPopupControl = FourCharTag("PopC");
constexpr uint32_t tagPopupMultiple = FourCharTag("PCMS");
constexpr uint32_t tagPopupDefault = FourCharTag("PCDK");
constexpr uint32_t tagPopupItemCount = FourCharTag("PCIC");
constexpr uint32_t tagPopupItemKeyword = FourCharTag("PCIK");
constexpr uint32_t tagPopupItemName = FourCharTag("PCFN");
constexpr uint32_t tagPopupItemCName = FourCharTag("PCIN"); // read only, when PCFN is missing
constexpr uint32_t tagPopupItemPostScript = FourCharTag("PCIP");
constexpr uint32_t tagPopupItemSelected = FourCharTag("PCIS");

// One choice of a popup: the PPD's option keyword (without '*'), its translation and its code.
// Owned by its popup.
class _PopupItem
{
public:
    _PopupItem(const char* optionKeyword, const CFString& name, PostScriptCode code);

    // The translation in the system encoding, made on first call and kept; null without one.
    const char* displayName() const;

    CString keyword;
    CFString name; // may be null
    PostScriptCode code;
    bool selected = false;

private:
    mutable CString m_cachedName;
    mutable bool m_cachedNameMade = false;
};

using PopupItems = std::vector<std::unique_ptr<_PopupItem>>;

// An option with a list of choices, pick-one or pick-many. Items are addressed by 1-based
// position; 0 means none. Every change of the choice is recorded in the constraint store.
class PPDXPopupControl : public PPDXControl
{
public:
    // Takes the items and the default keyword; selects the default when one is given.
    PPDXPopupControl(const char* keyword, const CFString& displayName, ControlFlags flags,
                     bool visible, bool multiple, bool installable, PopupItems items,
                     CString defaultKeyword, UIConstraints* constraints);
    PPDXPopupControl(Settings& store, int32_t id, UIConstraints* constraints);

    void AppendPopupItem(std::unique_ptr<_PopupItem> item);
    std::size_t ItemCount() const { return m_items.size(); }
    _PopupItem* FirstItem();
    _PopupItem* NextItem();

    // The position of the first selected item.
    std::size_t GetValue() const;
    // Selects the item at the position and makes it current, deselecting every other; a
    // position without item deselects all and keeps the current item.
    void SetValue(std::size_t position);
    // The position of the first item with the default keyword.
    std::size_t DefaultValue() const;
    void ResetToDefaultValue() override { SetValue(DefaultValue()); }

    // Selects (or deselects) the items with the keyword; pick-one popups deselect the others.
    // Records the keyword as the choice whether or not an item matched; true when one did.
    bool SetKeywordSelect(const char* optionKeyword, bool select);
    bool IsKeywordSelected(const char* optionKeyword) const;
    // The feature block of the first item with the keyword; 0 when none or no keyword.
    std::size_t GetKeywordPSData(const char* optionKeyword, char* buffer) const;
    // The display name of the last item with the keyword.
    const char* GetKeywordLocalName(const char* optionKeyword) const;
    const CFString* GetKeywordCFLocalName(const char* optionKeyword) const;

    // The current item's keyword (ASCII); the null string without current item.
    CFString CopyCurrentControlValueString() const override;
    void SetCurrentControlWithCFString(const CFString& value) override;
    std::size_t PostScript(char* buffer) override;
    bool IsInstallableOption() const override { return m_installable; }
    bool CanSelectMultipleItems() const { return m_multiple; }
    const char* GetDefaultKeyword() const { return m_defaultKeyword; }

    // Replaces the display name, items and default, keeping the user's choice where it still
    // exists. False (nothing changed) without a current item.
    bool Rebuild(const char* displayText, PopupItems items, CString defaultKeyword);

    int32_t Save(Settings& store, int32_t id) const override;
    int32_t Restore(Settings& store, int32_t id) override;

private:
    const _PopupItem* CurrentItem() const;
    const _PopupItem* LastItemWith(const char* optionKeyword) const;

    bool m_multiple = false;
    bool m_installable = false;
    CString m_defaultKeyword;
    PopupItems m_items;
    std::size_t m_cursor = 0;
    std::size_t m_current = 0; // position of the item last made current, 0 for none
};
