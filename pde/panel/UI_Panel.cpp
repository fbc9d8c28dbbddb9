/*
 * Builds the quick-access tree from the PPD, works out whether the dialog's paper is a size the
 * PPD does not list, and puts the model back to its defaults. The constructor runs the tree and
 * page-size steps, then empties the watermark list and starts the helper exchange. The tree is
 * made in stages that depend on each other, from shortcuts through groups and controls to
 * positions. The page-size check changes the model as it goes: it selects a listed size in the
 * PPD's popup, or fills in the custom size and sets the model's flag. Views are reached through
 * the observer, which may be null.
 */
#include "panel/UI_Panel.h"

#include "printers/SimplePing.h"

#include "CFString.h"
#include "IPrintHost.h"
#include "PPDXControl.h"
#include "PPDXControls.h"
#include "PPDXCustomPageSizeControl.h"
#include "PPDXGroup.h"
#include "PPDXGroups.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "PPDXShortcuts.h"
#include "PrintSettings.h"
#include "PropertyList.h"
#include "QuarnPPD.h"
#include "output/QuarnWatermark.h"
#include "panel/PDEData.h"
#include "panel/UI_PanelObserver.h"
#include "support/PDEBundle.h"
#include "support/PanelControlRules.h"
#include "support/UserAccount.h"

#include <strings.h>
#include <unistd.h>

#include <cmath>
#include <vector>

namespace {

constexpr char PaperInfoTicketKey[] = "com.apple.print.subTicket.paper_info_ticket";
constexpr char PaperNameKey[] = "com.apple.print.PaperInfo.ppd.PMPaperName";
constexpr char PaperRectKey[] = "com.apple.print.PaperInfo.PMUnadjustedPaperRect";
constexpr char CustomSizeNameKey[] = "DocumentSizeCustom";
constexpr char PageSizeKeyword[] = "*PageSize";
constexpr char PrintSizeKeyword[] = "*QnPrintSize";
constexpr char CustomPrintSizeKeyword[] = "*CustomPrintSize";
constexpr char CustomPrintSizeOption[] = "CustomPrintSize";
constexpr char UserAuthNameKeyword[] = "*QnUserAuthName";
constexpr std::size_t MaxPaperNameCharacters = 63;

// Page sizes the dialog names otherwise than the PPDs do.
constexpr struct
{
    const char* dialogName;
    const char* option;
} RenamedPageSizes[] = {{"US Letter", "Letter"}, {"US Legal", "Legal"}};

// Admits hidden controls for its life, then puts the display options back.
class HiddenControlsAdmitted
{
public:
    // The initializer reads the current options before the body changes them. They belong to
    // QuarnPPD as a whole, so the change reaches other users of the PPD until the destructor runs;
    // a copy would restore them a second time.
    HiddenControlsAdmitted() : m_previous(QuarnPPD::Options()) { QuarnPPD::IncludeHidden(); }
    ~HiddenControlsAdmitted() { QuarnPPD::Options(m_previous); }
    HiddenControlsAdmitted(const HiddenControlsAdmitted&) = delete;
    HiddenControlsAdmitted& operator=(const HiddenControlsAdmitted&) = delete;

private:
    _DISPLAY_OPTIONS_ m_previous;
};

std::string DisplayName(const PPDXElement& element)
{
    const char* name = element.UserName();
    return name != nullptr ? name : "";
}

bool IsQuickAccessKind(CNTL_TYPE kind)
{
    return kind == kCntlJobNote || kind == kCntlBoolean || kind == kCntlPopup;
}

// Gives 0 for a null array, an index past the end, a non-number or a non-finite real. libplist
// answers null for the first two and reports no matching type for a null node.
double NumberElement(plist_t array, uint32_t index)
{
    plist_t item = plist_array_get_item(array, index);
    if (plist_get_node_type(item) == PLIST_REAL) {
        double value = 0;
        plist_get_real_val(item, &value);
        return std::isfinite(value) ? value : 0.0;
    }
    if (plist_get_node_type(item) == PLIST_UINT) {
        uint64_t value = 0;
        plist_get_uint_val(item, &value);
        // libplist hands integers over unsigned, so -18 arrives as 2^64 - 18; the step through
        // int64_t brings the sign back.
        return static_cast<double>(static_cast<int64_t>(value));
    }
    return 0.0;
}

// The name as ASCII of at most 63 characters; empty when it holds another character.
std::string AsciiName(const std::string& name)
{
    // The whole name is checked before the cut, so a non-ASCII character past the 63rd also
    // empties the result. After the check one byte is one character and substr cannot split one.
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::string();
    return name.substr(0, MaxPaperNameCharacters);
}

PrinterPing OrSimplePing(PrinterPing ping)
{
    if (!ping)
        ping = [](const std::string& address) {
            return SimplePing(address.c_str(), 2, 1, /*singleReceive=*/true);
        };
    return ping;
}

} // namespace

// m_exchange is the last member declared, so it is built after the tree and strings that it can
// reach through *this, and destroyed before them.
UI_Panel::UI_Panel(PDEData& data, HelperClock clock, std::filesystem::path argumentsFile,
                   PrinterPing ping)
    : m_data(data), m_exchange(*this, data.Host(), data.PPD(), OrSimplePing(std::move(ping)))
{
    PopulatePPDTreeStructure();
    CheckOSPageSize();
    // The list has to be empty before the helper starts: GetWatermarks falls back to the default
    // watermarks only when the model holds none.
    m_data.SetWatermarks({});
    m_exchange.StartHelper(std::move(clock), std::move(argumentsFile));
}

UI_Panel::~UI_Panel() = default;

// The order matters. A saved list replaces the PPD's shortcuts, so it is read after them;
// AddControls fills existing groups only; and empty groups go before PlaceShortcuts, because
// positions come from group indices. Dropping an empty first group later would leave a shortcut at
// 200 whose group now counts as 100.
void UI_Panel::PopulatePPDTreeStructure()
{
    m_tree.Clear();
    AddShortcutsFromPPD();
    m_data.GetPPDShortcuts(m_tree);
    AddGroups();
    AddControls();
    m_tree.RemoveEmptyGroups();
    PlaceShortcuts();
}

void UI_Panel::AddShortcutsFromPPD()
{
    PPDXShortcuts* shortcuts = m_data.PPD().GetShortcuts();
    if (shortcuts == nullptr)
        return;
    // The list itself holds the place of the walk, as Next takes no cursor, so the body must not
    // start another walk of the same list.
    for (PPDXControl* control = shortcuts->First(); control != nullptr; control = shortcuts->Next())
        if (IsValidBasicPanelControl(control))
            m_tree.AddShortcut(DisplayName(*control), control->Keyword());
}

void UI_Panel::AddGroups()
{
    PPDXGroups* groups = m_data.PPD().GetGroups();
    if (groups == nullptr)
        return;
    for (PPDXGroup* group = groups->First(); group != nullptr; group = groups->Next()) {
        // A group without a keyword could not be matched to its controls, which AddControls finds
        // by the parent's keyword.
        if (group->Keyword() == nullptr || *group == InstallableOptionsGroup ||
            *group == ScrollPaneGroup)
            continue;
        m_tree.AddGroup({DisplayName(*group), group->Keyword(), {}});
    }
}

void UI_Panel::AddControls()
{
    PPDXControls* controls = m_data.PPD().GetControls();
    if (controls == nullptr)
        return;
    CNTL_TYPE kind = kCntlBase;
    for (PPDXControl* control = controls->First(&kind); control != nullptr;
         control = controls->Next(&kind)) {
        const PPDXElement* parent = control->GetParent();
        if (!IsQuickAccessKind(kind) || !IsValidBasicPanelControl(control) || parent == nullptr ||
            parent->Keyword() == nullptr)
            continue;
        // The keywords are compared as text and the first match takes the control. A control whose
        // group AddGroups skipped finds no match and is left out.
        for (PPDTree::Group& group : m_tree.Groups()) {
            if (group.keyword == parent->Keyword()) {
                group.controls.push_back({DisplayName(*control), control->Keyword()});
                break;
            }
        }
    }
}

void UI_Panel::PlaceShortcuts()
{
    const std::vector<PPDTree::Group>& groups = m_tree.Groups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::size_t c = 0; c < groups[g].controls.size(); ++c) {
            PPDTree::Shortcut* shortcut =
                m_tree.GetShortcutFromKeyword(groups[g].controls[c].keyword.c_str());
            // The fifth control of the second group (g = 1, c = 4) gets 2 * 100 + 4 = 204. A
            // shortcut whose control is in no group keeps 0.
            if (shortcut != nullptr)
                shortcut->position = static_cast<int32_t>((g + 1) * 100 + c);
        }
    }
}

bool UI_Panel::GetOSPageSize()
{
    PrintSettings* settings = m_data.Host().Settings();
    plist_t paperInfo = settings != nullptr ? settings->Value(PaperInfoTicketKey) : nullptr;
    // libplist gives no dictionary type for a null node, so this one test covers a missing ticket
    // as well as one of another kind.
    if (plist_get_node_type(paperInfo) != PLIST_DICT)
        paperInfo = nullptr;
    const std::string name = AsciiName(
        paperInfo != nullptr
            ? PropertyListString(plist_dict_get_item(paperInfo, PaperNameKey)).value_or("")
            : PDEBundle::CopyLocalizedCFString(CustomSizeNameKey).ToUtf8());
    PPDXControls* controls = m_data.PPD().GetControls();
    PPDXPopupControl* pageSize =
        controls != nullptr ? controls->FindPopup(PageSizeKeyword, /*exact=*/true) : nullptr;
    // The popup must be known to exist before IsPageSizeListed, which uses it untested. That call
    // also selects the size when it is listed, so nothing is left to do then. A non-ASCII name
    // arrives empty and counts as not custom.
    if (pageSize == nullptr || name.empty() || IsPageSizeListed(name))
        return false;
    // Runs after the listed test, so a PPD that itself lists "US Letter" keeps that option;
    // otherwise "US Letter" selects "Letter" and is not a custom size.
    for (const auto& renamed : RenamedPageSizes) {
        if (strcasecmp(name.c_str(), renamed.dialogName) == 0) {
            pageSize->SetCurrentControlWithCFString(CFString::FromUtf8(renamed.option));
            return false;
        }
    }
    SetCustomSize(name, paperInfo);
    return true;
}

void UI_Panel::CheckOSPageSize()
{
    // For a custom size SetCustomSize has already set the flag and the print size, which the lines
    // below would undo.
    if (GetOSPageSize())
        return;
    m_data.SetCustomPageSize(false);
    PPDXControls* controls = m_data.PPD().GetControls();
    if (PPDXPopupControl* printSize =
            controls != nullptr ? controls->FindPopup(PrintSizeKeyword, /*exact=*/true) : nullptr)
        printSize->SetValue(1);
}

// Finds out by trying: it selects the name and reads the selection back, ignoring case. The reset
// comes first so that an earlier selection is not mistaken for one just made. The popup stays
// changed afterwards, and the caller must have checked that the controls and the popup exist.
bool UI_Panel::IsPageSizeListed(const std::string& name)
{
    PPDXPopupControl* pageSize = m_data.PPD().GetControls()->FindPopup(PageSizeKeyword, true);
    pageSize->ResetToDefaultValue();
    pageSize->SetCurrentControlWithCFString(CFString::FromUtf8(name));
    const std::string current = pageSize->CopyCurrentControlValueString().ToUtf8();
    return strcasecmp(current.c_str(), name.c_str()) == 0;
}

void UI_Panel::SetCustomSize(const std::string& name, plist_t paperInfo)
{
    m_customPageName = name;
    plist_t rectangle =
        paperInfo != nullptr ? plist_dict_get_item(paperInfo, PaperRectKey) : nullptr;
    if (plist_get_node_type(rectangle) != PLIST_ARRAY)
        rectangle = nullptr;
    // The array is read in the order top, left, bottom, right; without a rectangle all four are 0.
    const double top = NumberElement(rectangle, 0);
    const double left = NumberElement(rectangle, 1);
    const double bottom = NumberElement(rectangle, 2);
    const double right = NumberElement(rectangle, 3);
    PPDXControls* controls = m_data.PPD().GetControls();
    if (PPDXCustomPageSizeControl* custom =
            controls->FindCustomPageSize(CustomPrintSizeKeyword, /*exact=*/true)) {
        // The edges are added as distances from the origin: top -18, left -18, bottom 774 and
        // right 594 give a width of 18 + 594 = 612 and a height of 18 + 774 = 792.
        custom->SetWidth(static_cast<float>(std::fabs(left) + std::fabs(right)));
        custom->SetHeight(static_cast<float>(std::fabs(top) + std::fabs(bottom)));
        m_customSizeValue = custom->CopyCurrentControlValueString().ToUtf8();
        if (PPDXPopupControl* printSize = controls->FindPopup(PrintSizeKeyword, /*exact=*/true))
            printSize->SetCurrentControlWithCFString(CFString::FromUtf8(CustomPrintSizeOption));
    }
    // Set even when the PPD has no custom print size, so the flag alone does not promise a value
    // in m_customSizeValue; GetDefaultSettings tests both before sending that value.
    m_data.SetCustomPageSize(true);
}

void UI_Panel::ResetControlsToDefault()
{
    if (PPDXControls* controls = m_data.PPD().GetControls()) {
        // Must exist before the walk starts, so that hidden controls are reset too. Its scope ends
        // before the redraw, so the views are drawn under the earlier display options.
        HiddenControlsAdmitted hidden;
        for (PPDXControl* control = controls->First(nullptr); control != nullptr;
             control = controls->Next(nullptr)) {
            // Installable options describe the printer's equipment rather than a job, so they keep
            // their values, as do controls without a parent.
            if (control->GetParent() != nullptr && !IsInInstallableOptionsGroup(*control))
                control->ResetToDefaultValue();
        }
    }
    m_data.SetSelectedWatermarkIndex(-1);
    m_data.SetMixedMedia({});
    m_data.ResetPaperCatalog();
    DrawUserPane();
}

void UI_Panel::DrawUserPane()
{
    if (m_observer != nullptr)
        m_observer->drawControlsInTree();
}

void UI_Panel::Show()
{
    // Without views the address is not looked up at all.
    if (m_observer == nullptr)
        return;
    bool bidiEnabled = false;
    const std::string address = m_data.GetConcordPrinterAddress(&bidiEnabled);
    m_observer->setprinterIPField(address);
    m_observer->setBIDIStatusON(bidiEnabled);
}

void UI_Panel::GetOSAccountName()
{
    PPDXControls* controls = m_data.PPD().GetControls();
    PPDXJobNote* note =
        controls != nullptr ? controls->FindJobNote(UserAuthNameKeyword, /*exact=*/true) : nullptr;
    if (note == nullptr)
        return;
    note->ResetToDefaultValue();
    note->SetUTF8Notes(CFString::FromUtf8(UserFullName()));
}
