/*
 * Builds and shows a drop-down list of paper sizes for the booklet maker. CreateUIs puts up to
 * three special entries on top, each followed by a separator, and the named sizes below them.
 * Special rows are recognised later by their translated opening words, so the language must still
 * be the one the list was built in. SetUIFromControl brings the selection, the custom row and the
 * catalog name in line with the setting. A derived class steers the same code by overriding the
 * default size, the catalog key and the UI type.
 */
#include "JPUIBMPaperSize.h"

#include "CNComboBox.h"
#include "JPUIConfig.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const CatalogKey = L"*QnPCMID";
const wchar_t* const CustomPrintSizeOptionKey = L"CustomPrintSize";
const wchar_t* const LetterSizeSetting = L"612 792"; // 8.5 by 11 inches in points
constexpr int CatalogNameGap = 6;

} // namespace

// The base is handed the no-combo flag whatever the caller asked for, as CreateUIs makes the list.
// If the caller's own style has the flag, this constructor builds no list. Virtual calls made from
// here, GetDefaultSetting among them, reach this class's versions and not those of a derived
// class.
JPUIBMPaperSize::JPUIBMPaperSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                 int style)
    : JPUIComboBox(session, parent, key, style | JPStyleNoComboBox)
{
    if ((style & JPStyleNoComboBox) != 0)
        return;
    std::vector<CStdStr<wchar_t>> names;
    JPUIBaseControl::GetControlOptionNames(key, names, /*withUnknown=*/false);
    CreateUIs(session, style, names);
}

JPUIBMPaperSize::JPUIBMPaperSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                 const CStdStr<wchar_t>& label,
                                 const std::vector<CStdStr<wchar_t>>& names, int style)
    : JPUIComboBox(session, parent, key, label, names, style | JPStyleNoComboBox)
{
    // Here the caller supplies the names, and the list is built whatever the style says.
    CreateUIs(session, style, names);
}

// --- Building the list ---

void JPUIBMPaperSize::CreateUIs(long, int style, const std::vector<CStdStr<wchar_t>>& names)
{
    // A set flag means that the last row is the custom size: UpdateCustomPageSize overwrites that
    // row and GetInitCustomSizeSetting reads it. A row added behind it would mislead both.
    if ((style & JPStyleBMCustomEntry) != 0)
        m_bCustomEntry = IsCustomPageSizeDefined();
    std::vector<CStdStr<wchar_t>> entries = LeadingEntries(style);
    wxArrayInt separators;
    // Three leading entries put separators on rows 1, 3 and 5, with the entries on rows 0, 2 and 4
    // and the first named size on row 6.
    for (std::size_t i = 0; i < entries.size(); ++i)
        separators.Add(static_cast<int>(2 * i + 1)); // each separator takes a row of its own
    bool emptySkipped = false;
    for (const CStdStr<wchar_t>& name : names) {
        // Only the first empty name is dropped; A4 between two empty names yields A4 and one empty
        // row.
        if (name.empty() && !emptySkipped) {
            emptySkipped = true;
            continue;
        }
        entries.push_back(name);
    }
    AddCNComboBox(entries);
    Combo().AddSeparateLines(separators);
    AddCatalogNameLabel(style);
}

std::vector<CStdStr<wchar_t>> JPUIBMPaperSize::LeadingEntries(int style)
{
    std::vector<CStdStr<wchar_t>> entries;
    // The catalog entry has to stay first, because AddCatalogNameLabel looks for it on row 0.
    if ((style & JPStyleBMCatalogEntry) != 0 &&
        Model().FindQnControlFromKeyword(CatalogKey) != nullptr)
        entries.push_back((Tr("Select From Paper Catalog") + "...").ToStdWstring());
    // A printer without a custom page size has no ranges a size could be entered in.
    if ((style & JPStyleBMCustomEntry) != 0 && Model().HasCustomPageSize())
        entries.push_back((Tr("Custom Paper Size") + "...").ToStdWstring());
    const CStdStr<wchar_t> documentSize = DocumentSizeEntry();
    if (!documentSize.empty())
        entries.push_back(documentSize);
    return entries;
}

CStdStr<wchar_t> JPUIBMPaperSize::DocumentSizeEntry()
{
    QnControlInfo& model = Model();
    const CStdStr<wchar_t> size = GetDefaultSetting();
    // Returning here leaves m_documentSizeText empty, which makes GetDefaultSelection answer -1.
    if (Key() != model.GetBookletMakerPaperSizeKey() || size.empty() || IsUnknownSetting(size) ||
        Session().GetUIType() == JPUITypeDriver)
        return {};
    CStdStr<wchar_t> name;
    // A size without a name among the page sizes is described as a custom size instead.
    if (model.GetControlOptionNameFromKey(PageSizeKey, size, name, -1) < 0 || name.empty()) {
        name.clear();
        model.GetCustomPageSizeDisplayString(
            KeyValue(PageSizeKey, QnControlInfo::GetCustomPageSizeOptionKey()), name, size, -1);
    }
    // Only the opening words are kept, so that GetDefaultSelection finds the row whatever size
    // follows. A size named A4 gives "Same as document size: A4".
    m_documentSizeText = Tr("Same as document size").ToStdWstring();
    return m_documentSizeText + L": " + name;
}

void JPUIBMPaperSize::AddCatalogNameLabel(int style)
{
    // Without a catalog entry m_catalogName stays null; the methods that use the label test for
    // that.
    if ((style & JPStyleBMCatalogEntry) == 0 || !IsPaperCatalogSelected(0))
        return;
    m_catalogName = new wxStaticText(this, wxID_ANY, wxString());
    if ((style & JPStyleBMCatalogNameBelow) == 0) {
        AddControl(m_catalogName, 2);
        return;
    }
    wxSizer* row = GetSizer();
    // The old sizer is detached without being deleted, because it lives on inside the new column.
    // Setting the column directly would delete the row the column already holds.
    SetSizer(nullptr, /*deleteOld=*/false);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row);
    // Shifts the label right by the width of the control's name plus the gap: a name 90 pixels
    // wide gives an indent of 96.
    const int indent = GetStringSize(GetNewUIName(), this).x + CatalogNameGap;
    column->Add(m_catalogName, 0, wxLEFT, indent);
    column->AddSpacer(CatalogNameGap);
    SetSizer(column);
}

wxString JPUIBMPaperSize::EntryText(int index) const
{
    // An index of -1 or one past the end gives an empty text, so the two tests below answer false
    // for it.
    if (index < 0 || index >= static_cast<int>(Combo().GetCount()))
        return {};
    return Combo().GetString(static_cast<unsigned int>(index));
}

bool JPUIBMPaperSize::IsPaperCatalogSelected(int index) const
{
    // The row carries three dots after these words, so only the start is compared. The row at the
    // index is tested, whether or not it is selected.
    return EntryText(index).StartsWith(Tr("Select From Paper Catalog"));
}

bool JPUIBMPaperSize::IsCustomPaperSizeSelected(int index) const
{
    return EntryText(index).StartsWith(Tr("Custom Paper Size"));
}

// --- Document size ---

CStdStr<wchar_t> JPUIBMPaperSize::GetDefaultSetting()
{
    return Session().GetJobManager().GetDocumentSize(-1);
}

int JPUIBMPaperSize::GetDefaultSelection()
{
    if (m_documentSizeText.empty())
        return -1;
    const wxString text(m_documentSizeText);
    // The row is searched for because its position shifts with the leading entries this printer
    // gets.
    for (unsigned int i = 0; i < Combo().GetCount(); ++i) {
        if (Combo().GetString(i).StartsWith(text))
            return static_cast<int>(i);
    }
    return -1;
}

// --- Paper catalog ---

CStdStr<wchar_t> JPUIBMPaperSize::GetPaperCatalogKey()
{
    return CatalogKey;
}

int JPUIBMPaperSize::GetPaperCatalogSel()
{
    // SetUIFromControl takes a negative answer as having no catalog row to select.
    return -1;
}

CStdStr<wchar_t> JPUIBMPaperSize::GetPaperCatalogSetting()
{
    CStdStr<wchar_t> catalogId;
    // A failed read and an empty value both become "-1", the mark for no catalog entry that
    // callers compare with.
    if (Model().GetControlCurrentSetting(GetPaperCatalogKey(), catalogId) < 0 || catalogId.empty())
        return L"-1";
    return catalogId;
}

void JPUIBMPaperSize::SetPaperCatalogSetting(const CStdStr<wchar_t>& catalogId)
{
    const CStdStr<wchar_t> key = GetPaperCatalogKey();
    if (!key.empty())
        Model().SetControlSetting(key, catalogId);
}

void JPUIBMPaperSize::GetPaperCatalogName(const CStdStr<wchar_t>& catalogId,
                                          CStdStr<wchar_t>& name) const
{
    // The name stays as the caller passed it. UpdatePaperCatalogName passes an empty one, so its
    // label is cleared.
    if (IsUnknownSetting(catalogId) || catalogId == L"-1")
        return;
    Model().GetControlOptionNameFromKey(CatalogKey, catalogId, name, -1);
}

void JPUIBMPaperSize::UpdatePaperCatalogName()
{
    if (m_catalogName == nullptr)
        return;
    CStdStr<wchar_t> name;
    GetPaperCatalogName(GetPaperCatalogSetting(), name);
    wxString text(name);
    // Fitted to the list's width before the comparison, since the label holds the fitted text;
    // comparing the full name would lay out the parent again on every call for a long name.
    GetDottedText(text, Combo().GetSize().x, m_catalogName);
    if (text == m_catalogName->GetLabel())
        return;
    m_catalogName->SetLabel(text);
    LayoutParent(m_catalogName);
}

bool JPUIBMPaperSize::IsPaperCatalogNameSet() const
{
    return m_catalogName != nullptr && !m_catalogName->GetLabel().empty();
}

void JPUIBMPaperSize::PopulatePaperCatalog(long session, const CStdStr<wchar_t>& catalogId)
{
    if (JPUISession* owner = GetControlData(static_cast<int32_t>(session)))
        owner->PopulatePaperCatalog(catalogId);
}

// --- Custom size ---

CStdStr<wchar_t> JPUIBMPaperSize::GetCustomSizeOptionKey() const
{
    if (Key() == PageSizeKey)
        return QnControlInfo::GetCustomPageSizeOptionKey();
    return CustomPrintSizeOptionKey;
}

bool JPUIBMPaperSize::IsCustomPageSizeDefined()
{
    CStdStr<wchar_t> name;
    return Model().GetControlOptionName(Key(), GetCustomSizeOptionKey(), name) >= 0 &&
           !name.empty();
}

CStdStr<wchar_t> JPUIBMPaperSize::GetInitCustomSizeSetting()
{
    CStdStr<wchar_t> setting = LetterSizeSetting;
    if (!m_bCustomEntry || Combo().GetCount() == 0)
        return setting;
    CStdStr<wchar_t> entrySize;
    // The last row's text is turned back into its size. If the model cannot resolve it, the Letter
    // size stays: 8.5 * 72 = 612 and 11 * 72 = 792.
    const wxString last = Combo().GetString(Combo().GetCount() - 1);
    if (Model().GetControlOptionKeyFromName(QnControlInfo::GetCustomPageSizeKey(),
                                            last.ToStdWstring(), entrySize, -1) >= 0 &&
        !entrySize.empty())
        setting = entrySize;
    return setting;
}

bool JPUIBMPaperSize::OpenCustomPageSizeDlg(CStdStr<wchar_t>& setting)
{
    setting = GetInitCustomSizeSetting();
    // When the dialog reports false, the caller gets the unknown setting and not the initial size
    // filled in above.
    if (OpenCustomSizeUI(m_nSession, setting, GetUIType() == JPUIControlType::BMCoverSize))
        return true;
    setting = GetUnknownSetting();
    return false;
}

bool JPUIBMPaperSize::SetCustomPageSizeSetting(long session, const CStdStr<wchar_t>& setting)
{
    if (JPUISession* owner = GetControlData(static_cast<int32_t>(session)))
        owner->GetControlInfo()->SetCustomPageSizeSetting(setting);
    return true;
}

void JPUIBMPaperSize::UpdateCustomPageSize()
{
    QnControlInfo& model = Model();
    const CStdStr<wchar_t> setting = model.GetCustomPageSizeSetting(-1);
    CStdStr<wchar_t> name;
    model.GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(), setting, name, -1);
    // Without a name, the option, the list and the stored configuration all keep the custom size
    // they had.
    if (name.empty())
        return;
    model.SetControlOptionName(Key(), GetCustomSizeOptionKey(), name);
    // The first custom size adds a row and raises the flag; later ones replace that row, so sizes
    // do not pile up.
    if (m_bCustomEntry && Combo().GetCount() > 0) {
        Combo().SetString(static_cast<int>(Combo().GetCount()) - 1, wxString(name), true);
    } else {
        Combo().Append(wxString(name), true);
        m_bCustomEntry = true;
    }
    // The configuration keeps the size itself, not its display name.
    if (JPUIConfig* config = Config())
        config->m_strCustomPageSize = setting;
}

// --- Showing ---

int JPUIBMPaperSize::GetUIType() const
{
    return JPUIControlType::BMPaperSize;
}

bool JPUIBMPaperSize::SetUIFromControl()
{
    CStdStr<wchar_t> value;
    GetControlSetting(value);
    CStdStr<wchar_t> text;
    if (!IsUnknownSetting(value) && OptionKeyToDisplayString(value, text)) {
        // The custom row is refreshed before SetUISetting selects it, so the selection meets the
        // new text. A control with another UI type skips this.
        if (GetUIType() == JPUIControlType::BMPaperSize && value == GetCustomSizeOptionKey())
            UpdateCustomPageSize();
        SetUISetting(value);
    } else {
        int selection = GetDefaultSelection();
        // A chosen catalog entry outranks the document size. Otherwise the document size row is
        // selected, or -1 is passed on if the list has none.
        if (GetPaperCatalogSel() >= 0 && GetPaperCatalogSetting() != L"-1")
            selection = GetPaperCatalogSel();
        SetUISelection(static_cast<long>(selection));
        CStdStr<wchar_t> tip;
        OptionKeyToDisplayString(GetDefaultSetting(), tip);
        Combo().SetToolTip(wxString(tip));
    }
    UpdatePaperCatalogName();
    return true;
}
