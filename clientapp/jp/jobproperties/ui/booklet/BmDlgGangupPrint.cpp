/*
 * Runs a modal dialog on the session's booklet settings, trims its combos to what the offered
 * gang-up types allow and keeps a picture in step with the choices. Construction follows a fixed
 * order: the catalog key is backed up, the controls are created and registered, their settings are
 * backed up, and then the model's values are shown. The methods find the registered controls again
 * by keyword, so the container is what they share, apart from the picture and the type keys. A
 * changed control comes back through UpdateUI, which redraws the picture, and closing with OK
 * turns the radio button's name into a key for the model.
 */
#include "BmDlgGangupPrint.h"

#include "BmGroupControlBase.h"
#include "BmUpdateType.h"
#include "GangupPrintRules.h"
#include "JPUIBMPaperSize.h"

#include "CNBitmapButton.h"
#include "CNComboBox.h"
#include "JPUIComboBox.h"
#include "JPUIRadioButton.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>

#include <algorithm>

namespace {

const wchar_t* const BookletKey = L"*QnRIPBooklet";
const wchar_t* const DuplexKey = L"*QnDuplex";
const wchar_t* const CatalogKey = L"*QnPCMID";
// Compared with StartsWith, so a longer row of dashes counts as a separator line too.
const wxString SeparatorStart = "-------";
// There is no resize border, so the size that Fit computes at the end of CreateUIs is the one the
// user gets.
constexpr int DialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
constexpr int RadioStyle = 4;
constexpr int RadioSpacing = 20;

// The booklet option may offer further keys; CreateUIs drops those that fail this test.
bool IsGangupType(const CStdStr<wchar_t>& key)
{
    return key == L"Speed" || key == L"Double";
}

// One forbidding type is enough to answer true, because the user can still switch between the
// types after the combos are filled. A negative result from the model counts as not constrained,
// and an empty type list constrains nothing.
bool IsConstrainedByAnyType(const QnControlInfo& model, const KeyValue& option,
                            const std::vector<CStdStr<wchar_t>>& typeKeys)
{
    for (const CStdStr<wchar_t>& type : typeKeys) {
        bool constrained = false;
        if (model.IsControlOptionConstrainedByOption(option, KeyValue(BookletKey, type),
                                                     constrained) >= 0 &&
            constrained)
            return true;
    }
    return false;
}

} // namespace

BmDlgGangupPrint::BmDlgGangupPrint(long session, wxWindow* parent, const CStdStr<wchar_t>& title)
    : JPDlgContainer(session, parent, title, wxDefaultPosition, wxDefaultSize, DialogStyle)
{
    BackupSetting(CStdStr<wchar_t>(CatalogKey));
    CreateUIs();
    // Needs the controls that CreateUIs registered, and must run before the calls below touch
    // them, so that Cancel has the opening values to go back to.
    BackupSettings();
    SetTypeUISetting(session);
    SetUISettings();
    UpdateUIs();
}

void BmDlgGangupPrint::CreateUIs()
{
    QnControlInfo* model = Model();
    // Without a model the dialog stays empty and m_picture stays null, which UpdateBitmap checks
    // for.
    if (model == nullptr)
        return;
    // Used only to make the booklet controls, which become the dialog's.
    auto* builder = new BmGroupControlBase(m_nSession, this, CStdStr<wchar_t>(), *wxWHITE);
    // The builder is itself a child window of the dialog and would otherwise show up as an empty
    // page over the controls.
    builder->Hide();
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    std::vector<CStdStr<wchar_t>> keys;
    model->GetControlOptionKeys(BookletKey, keys);
    std::vector<CStdStr<wchar_t>> names;
    for (const CStdStr<wchar_t>& key : keys) {
        CStdStr<wchar_t> name;
        if (!IsGangupType(key) || model->GetControlOptionName(BookletKey, key, name) < 0)
            continue;
        // Keys and names grow together, so the radio button at index i stands for m_typeKeys[i].
        m_typeKeys.push_back(key);
        names.push_back(name);
    }
    auto* types = new JPUIRadioButton(
        m_nSession, this, BookletKey,
        UILanguageManager::Localize1("Gang-up type").ToStdWstring(), names, RadioStyle,
        RadioSpacing);
    AddUIBase(types);
    // This mark is what makes UpdateUI redraw the picture when another type is picked.
    types->AddUpdateUIInfo(BmUpdateType::CoverFor, wxID_ANY);
    column->Add(types, 0, wxALL, 10);
    column->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    // With dialog set, the controls are registered here and not with the builder, so the keyword
    // lookups below find them and they outlive it.
    wxSizer* combined =
        builder->CreateCombinedUIs(m_nSession, this, /*wizard=*/false, /*dialog=*/true);
    if (auto* paperSize = dynamic_cast<JPUIBase*>(
            GetUIBaseFromKeyword(builder->GetPaperSizeKey(), 0))) {
        paperSize->SetNewUIName(UILanguageManager::Localize1("Paper Size"));
        SetConstraintFree(paperSize, m_typeKeys);
    }
    SetConstraintFree(GetUIBaseFromKeyword(CStdStr<wchar_t>(DuplexKey), 0), m_typeKeys);
    column->Add(combined, 0, wxALL, 10);
    // Must be read before Destroy, since the pointer is held by the builder; the picture itself is
    // a child of the dialog.
    m_picture = builder->GetFirstBitmap();
    builder->Destroy();

    column->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    CreateOKCancelUIs(buttons, wxRIGHT, 10);
    // The button exists only after CreateOKCancelUIs, so the lookup has to follow it.
    if (auto* ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK))) {
        ok->SetDefault();
        SetDefaultItem(ok);
    }
    column->Add(buttons, 0, wxALIGN_RIGHT | wxTOP | wxBOTTOM, 10);
    // Comes last because the combos have lost their forbidden entries by now and the sizer
    // measures what is left.
    column->Fit(this);
}

// --- Entries ---

void BmDlgGangupPrint::GetOptionNames(UIBase* item, wxArrayString& names)
{
    // A null item, another kind of control and a combo without a handle all end here with the
    // array untouched. Names are appended, so the caller passes an empty array if its indexes are
    // to match the combo's.
    auto* combo = dynamic_cast<JPUIComboBox*>(item);
    CNComboBox* handle = combo != nullptr ? combo->GetComboBoxHandle() : nullptr;
    if (handle == nullptr)
        return;
    for (unsigned int i = 0; i < handle->GetCount(); ++i)
        names.Add(handle->GetString(i));
}

void BmDlgGangupPrint::SetConstraintFree(UIBase* item,
                                         const std::vector<CStdStr<wchar_t>>& typeKeys)
{
    auto* combo = dynamic_cast<JPUIComboBox*>(item);
    QnControlInfo* model = Model();
    if (combo == nullptr || model == nullptr)
        return;
    // The combo holds display names while constraints are stated on keys, so each name is
    // translated back to its key before the model is asked.
    const CStdStr<wchar_t> keyword = combo->GetKey().ToStdWstring();
    wxArrayString names;
    GetOptionNames(item, names);

    std::vector<CStdStr<wchar_t>> remaining;
    std::vector<int> separators; // positions in the full list
    // Runs parallel to names; separators keep false here, so they do not count as removed entries
    // when the lines are placed again.
    std::vector<bool> removed(names.size(), false);
    bool customRemoved = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        CStdStr<wchar_t> key;
        const bool hasKey =
            model->GetControlOptionKeyFromName(keyword, names[i].ToStdWstring(), key, -1) >= 0 &&
            !key.empty();
        // The key is tested first, so a real option whose name happens to begin with dashes is
        // still treated as an option.
        if (!hasKey && names[i].StartsWith(SeparatorStart)) {
            separators.push_back(static_cast<int>(i));
            continue;
        }
        if (hasKey && IsConstrainedByAnyType(*model, KeyValue(keyword, key), typeKeys)) {
            removed[i] = true;
            customRemoved = customRemoved || key == QnControlInfo::GetCustomPageSizeOptionKey();
            continue;
        }
        // An entry without a key that is no separator, such as a command entry, is kept.
        remaining.push_back(names[i].ToStdWstring());
    }
    // When nothing was taken out, the combo keeps its entries and lines as they are.
    if (std::find(removed.begin(), removed.end(), true) != removed.end()) {
        combo->SetOptions(remaining);
        // Each line goes back beside the entries it stood between.
        wxArrayInt lines;
        // Positions count the lines themselves. From A, B, line, C with B removed, the line at 2
        // has one removed entry before it and goes to 1, giving A, line, C.
        for (int position : separators) {
            const auto before = std::count(removed.begin(), removed.begin() + position, true);
            lines.Add(position - static_cast<int>(before));
        }
        combo->GetComboBoxHandle()->AddSeparateLines(lines);
    }
    // Without a custom size defined the custom option has no entry of its own to take out.
    auto* paperSize = dynamic_cast<JPUIBMPaperSize*>(item);
    if (!customRemoved && paperSize != nullptr)
        customRemoved = IsConstrainedByAnyType(
            *model, KeyValue(keyword, paperSize->GetCustomSizeOptionKey()), typeKeys);
    if (customRemoved)
        RemoveCustomSizeEntry(item);
}

// The custom-size entry leaves the combo with a separator line it would leave dangling; no
// other entry goes.
void BmDlgGangupPrint::RemoveCustomSizeEntry(UIBase* item)
{
    // The cast is unchecked because SetConstraintFree has already established that the item is a
    // JPUIComboBox.
    CNComboBox* combo = static_cast<JPUIComboBox*>(item)->GetComboBoxHandle();
    // The entry is recognised by its translated text, so this must stay the same text that the
    // combo shows.
    const wxString entry = UILanguageManager::Localize1("Custom Paper Size") + "...";
    std::vector<bool> separators;
    int position = wxNOT_FOUND;
    for (unsigned int i = 0; i < combo->GetCount(); ++i) {
        const wxString text = combo->GetString(i);
        separators.push_back(text.StartsWith(SeparatorStart));
        if (position == wxNOT_FOUND && text == entry)
            position = static_cast<int>(i);
    }
    // Each Delete moves the later entries down by one, so the indexes have to be applied in the
    // order the rules return them.
    for (int deleted : GangupPrintRules::EntryDeletions(separators, position))
        combo->Delete(static_cast<unsigned int>(deleted));
}

// --- The type ---

void BmDlgGangupPrint::SetTypeSetting()
{
    QnControlInfo* model = Model();
    UIBase* types = GetUIBaseFromKeyword(CStdStr<wchar_t>(BookletKey), 0);
    if (model == nullptr || types == nullptr)
        return;
    wxString name;
    types->GetUISelection(name);
    CStdStr<wchar_t> key;
    // A name the model cannot translate leaves the stored type as it was.
    if (model->GetControlOptionKeyFromName(BookletKey, name.ToStdWstring(), key, -1) < 0)
        return;
    model->SetControlSetting(BookletKey, key);
}

void BmDlgGangupPrint::SetTypeUISetting(long)
{
    QnControlInfo* model = Model();
    UIBase* types = GetUIBaseFromKeyword(CStdStr<wchar_t>(BookletKey), 0);
    if (model != nullptr && types != nullptr) {
        CStdStr<wchar_t> key;
        CStdStr<wchar_t> name;
        model->GetControlCurrentSetting(BookletKey, key);
        model->GetControlOptionNameFromKey(BookletKey, key, name, -1);
        types->SetUISelection(wxString(name));
    }
    // Runs even when the model or the radio buttons are missing, as UpdateBitmap copes with absent
    // controls itself.
    UpdateBitmap();
}

void BmDlgGangupPrint::UpdateBitmap()
{
    if (m_picture == nullptr)
        return;
    const UIBase* types = GetUIBaseFromKeyword(CStdStr<wchar_t>(BookletKey), 0);
    const auto* duplex =
        dynamic_cast<const JPUIBase*>(GetUIBaseFromKeyword(CStdStr<wchar_t>(DuplexKey), 0));
    // Index 0 is the first type the model offered; a different index selects the other type's
    // picture.
    const bool otherType = types != nullptr && types->GetUISelection() != 0;
    // Duplex index 0 counts as one-sided. The key is read only from 1 upwards, so a one-sided
    // choice passes an empty key to the picture rule.
    const bool twoSided = duplex != nullptr && duplex->GetUISelection() >= 1;
    CStdStr<wchar_t> duplexKey;
    if (twoSided)
        duplex->GetControlSetting(duplexKey);
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_nSession));
    const bool landscape = session != nullptr && session->IsLandscapeJob();

    m_pictureIndex = GangupPrintRules::PictureIndex(otherType, landscape, twoSided, duplexKey);
    // The bundle is fitted to the control's present size, so a new picture does not disturb the
    // layout.
    m_picture->SetBitmap(CNBitmapButton::GetBundleWithRect(
        m_picture->GetSize(), *wxWHITE, GetGlobalData()->GetBookletBundle(m_pictureIndex),
        RECT_NONE));
    m_picture->Refresh();
}

// --- Closing and updates ---

bool BmDlgGangupPrint::OnDialogClose(int id)
{
    // The base goes first: if it refuses to close, the type must not be written, because the
    // dialog is still open.
    if (!JPDlgContainer::OnDialogClose(id))
        return false;
    if (id == wxID_OK)
        SetTypeSetting();
    return true;
}

void BmDlgGangupPrint::UpdateUI(UIBase* item, bool)
{
    if (item == nullptr)
        return;
    // An item without a matching rule leaves the picture alone.
    for (const UIUpdateInfo& rule : item->GetUpdateInfoSet()) {
        if (rule.m_nType == BmUpdateType::CoverInput || rule.m_nType == BmUpdateType::CoverFor)
            UpdateBitmap();
    }
}
