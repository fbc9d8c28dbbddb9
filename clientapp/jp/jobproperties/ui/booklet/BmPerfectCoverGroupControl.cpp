/*
 * Builds the spine and cover media controls once, then adapts them to the booklet type and cover
 * input type. CreateUIs makes the boxes first, lets the base create the controls, and hands them
 * to PlaceControls, which sorts them into the boxes by creation order. UpdateUIs later sets the
 * titles and what is visible, while SetUISettings reloads the values and narrows the tray list.
 * Both read the input type from the model each time, so neither depends on the other having run.
 */
#include "BmPerfectCoverGroupControl.h"

#include "JPUIBMPaperSource.h"

#include "JPCtrlData.h"
#include "JPRuntimeTypes.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/sizer.h>

namespace {

const wchar_t* const AutoSpineKey = L"*QnBookAutoSpine";
const wchar_t* const InTypeKey = L"*QnBookCoverInType";
const wchar_t* const TrayKey = L"*QnBookCoverTray";
const wchar_t* const CoverSizeKey = L"*QnBookCoverSize";
const wchar_t* const CoverMediaKey = L"*QnCoverSizePCMID";
const wchar_t* const MultiPageNoSpine = L"MultiPageNoSpine";
constexpr int MaxMediaControls = 3;

} // namespace

BmPerfectCoverGroupControl::BmPerfectCoverGroupControl(long session, wxWindow* parent,
                                                       const CStdStr<wchar_t>& subtitle)
    : BmGroupControlBase(session, parent, subtitle, *wxWHITE)
{}

void BmPerfectCoverGroupControl::CreateUIs(long session)
{
    const CStdStr<wchar_t> spineKey = Model().GetBookSpineKey();
    // The spine box needs both the automatic switch and a width control in the model; an empty
    // spine key already rules it out, before the second lookup.
    const bool hasSpine = Model().FindQnControlFromKeyword(AutoSpineKey) != nullptr &&
                          !spineKey.empty() &&
                          Model().FindQnControlFromKeyword(spineKey) != nullptr;
    if (hasSpine) {
        CStdStr<wchar_t> label;
        GetControlData(static_cast<int32_t>(session))->KeyToDisplayString(spineKey, label);
        m_spineBox = new wxStaticBoxSizer(wxVERTICAL, this, wxString(label));
    }
    m_coverMediaBox =
        new wxStaticBoxSizer(wxHORIZONTAL, this, UILanguageManager::Localize1("Cover Media"));
    // The count before creation marks where the new controls begin. If it has not grown
    // afterwards, no control was added and the boxes are dropped.
    const int first = GetUICount();
    CreatePerfectCoverUIs(session, this, /*wizard=*/true);
    if (GetUICount() > first) {
        PlaceControls(first);
    } else {
        // Nothing to place: the boxes go with their sizers, which delete them.
        delete m_spineBox;
        delete m_coverMediaBox;
        m_spineBox = nullptr;
        m_coverMediaBox = nullptr;
    }
    GetSizer()->Fit(this);
}

// Relies on creation order. With a spine box and first = 0, control 0 goes into the spine row,
// control 1 joins it only if it carries the spine key, and controls 2 to 4 fill the media box. If
// control 1 has another key, next stays at 1 and that control becomes the first in the media box.
// Changing the creation order therefore changes the layout.
void BmPerfectCoverGroupControl::PlaceControls(int first)
{
    int next = first;
    if (m_spineBox != nullptr) {
        GetSizer()->Add(m_spineBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(GetUI(next++, /*enabledOnly=*/false), 0, wxALIGN_CENTER_VERTICAL);
        UIBase* spineWidth = next < GetUICount() ? GetUI(next, /*enabledOnly=*/false) : nullptr;
        if (spineWidth != nullptr && spineWidth->HasKey(wxString(Model().GetBookSpineKey()))) {
            row->Add(spineWidth, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
            ++next;
        }
        m_spineBox->Add(row, 0, wxALL, 6);
    }
    // Only from here does the page's sizer own the media box, which is why CreateUIs deletes the
    // boxes itself when this method is not called.
    GetSizer()->Add(m_coverMediaBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    for (int placed = 0; placed < MaxMediaControls && next < GetUICount(); ++placed, ++next)
        m_coverMediaBox->Add(GetUI(next, /*enabledOnly=*/false), 0, wxALL, 6);
}

void BmPerfectCoverGroupControl::UpdateUIs()
{
    const bool perfect = IsPerfectType();
    // Whole phrases: a title inside the subtitle, lower-cased, took the wrong case and word
    // order in most languages.
    SetPageTitle(perfect ? UILanguageManager::Localize1("Cover Spine And Media").ToStdWstring()
                         : UILanguageManager::Localize1("Cover Media").ToStdWstring());
    m_subtitle =
        perfect ? UILanguageManager::Localize1("Define cover spine and media for your cover.")
                      .ToStdWstring()
                : UILanguageManager::Localize1("Define cover media for your cover.").ToStdWstring();
    UpdateSubTitle(CStdStr<wchar_t>());

    if (m_spineBox != nullptr) {
        CStdStr<wchar_t> inType;
        Model().GetControlCurrentSetting(InTypeKey, inType);
        // The width and automatic switch show only for a perfect-bound booklet whose cover input
        // has no spine of its own set, that is MultiPageNoSpine; any other input type hides the
        // whole box with its contents.
        GetSizer()->Show(m_spineBox, perfect && inType == MultiPageNoSpine, /*recursive=*/true);
    }
    // Cover size and cover media exclude each other: a perfect-bound type shows the size, any
    // other type the media.
    if (JPUIBase* coverSize = GetUIBaseFromKeyword(CoverSizeKey))
        coverSize->Show(perfect);
    if (JPUIBase* coverMedia = GetUIBaseFromKeyword(CoverMediaKey))
        coverMedia->Show(!perfect);
    GetSizer()->Layout();
}

// The tray list is narrowed after the general reload, so that the reload cannot put back the trays
// just removed.
void BmPerfectCoverGroupControl::SetUISettings()
{
    JPUIContainer::SetUISettings();
    ResetCoverTrayItems();
}

void BmPerfectCoverGroupControl::ResetCoverTrayItems()
{
    auto* tray = dynamic_cast<JPUIBMPaperSource*>(GetUIBaseFromKeyword(TrayKey));
    if (tray == nullptr)
        return;
    CStdStr<wchar_t> inType;
    Model().GetControlCurrentSetting(InTypeKey, inType);
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_session));
    const bool withUnknown = session != nullptr && session->GetUIType() == JPUITypeHotFolder;
    std::vector<CStdStr<wchar_t>> names;
    tray->GetControlOptionNames(TrayKey, names, withUnknown);
    // Runs from the last name to the first, since erasing shifts only the entries behind it.
    // Removing index 2 of four moves the old index 3 to 2, and the loop goes on with 1, so no name
    // is skipped.
    for (std::size_t i = names.size(); i-- > 0;) {
        CStdStr<wchar_t> optionKey;
        Model().GetControlOptionKeyFromName(TrayKey, names[i], optionKey, -1);
        bool constrained = false;
        Model().IsControlOptionConstrainedByOption(KeyValue(InTypeKey, inType),
                                                   KeyValue(TrayKey, optionKey), constrained);
        if (constrained)
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The new list must be in place before the value is read back, so that the selection is made
    // among the remaining trays.
    tray->SetOptions(names);
    tray->SetUIFromControl();
}

void BmPerfectCoverGroupControl::SetMaxUIWidth(int width)
{
    // No height of their own: the contents decide it.
    if (m_spineBox != nullptr)
        m_spineBox->SetMinSize(wxSize(width, wxDefaultCoord));
    if (m_coverMediaBox != nullptr)
        m_coverMediaBox->SetMinSize(wxSize(width, wxDefaultCoord));
}
