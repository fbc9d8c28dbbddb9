/*
 * Builds the expert colour dialog in code and ties its items to the settings model. CreateUI
 * decides which pipeline rows exist, makes items for the options the model does not hide, and
 * stacks them in columns whose borders are worked out from the row pitch, so that they stand
 * beside their row's picture. The source column is built first because it settles that pitch. The
 * constructor then sets the items' enabled states and records their locks by index, and OnUIEvents
 * serves the Defaults and Update buttons.
 */
#include "TintwellExpertDlg.h"

#include "JPTinwellDlgContainer.h"
#include "JPUIBase.h"
#include "JPUICheckBox.h"
#include "JPUIComboBox.h"
#include "JPUIRadioButton.h"
#include "TintwellExpertKeys.h"

#include "JPCtrlData.h"
#include "JPRuntimeTypes.h"
#include "JPServer.h"
#include "JPUIControlType.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnTintwellExpertInfo.h"
#include "UILanguageManager.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace Keys = TintwellExpertKeys;

namespace {

const wxSize DialogSize(760, 520);
constexpr int ComboBoxStyle = JPStyleLock;                // 256
constexpr int CheckBoxStyle = JPStyleLock | JPStyleNoName; // 258: the box carries the name
constexpr int RowBitmapBorderPx = 20;

struct PipelineRow
{
    const char* label;
    int32_t bitmapId;
    const wchar_t* hiddenWith; // the row goes when this option is hidden; null: always there
};

// wxTRANSLATE only marks the labels for translation; ReadPipelineRows translates them at run time.
// The order is that of the pictures from top to bottom, and the row-top functions below count on
// it.
const PipelineRow PipelineRows[] = {
    {wxTRANSLATE("RGB"), 4507, nullptr},
    {wxTRANSLATE("CMYK"), 4508, Keys::OutProfile},
    {wxTRANSLATE("Spot"), 4509, Keys::SpotColors},
    {wxTRANSLATE("Black"), 4506, Keys::PureBlack},
};

// The tops of the CMYK, Spot and Black rows below the top of the columns, for a row pitch h.
int CMYKRowTop(int h)
{
    // A picture row is h + 40 high, 20 of that above the picture, so the second picture starts at
    // (h + 40) + 20. For h = 76 the three tops are 136, 252 and 368.
    return h + 60;
}
int SpotRowTop(int h)
{
    return 2 * h + 100;
}
int BlackRowTop(int h)
{
    return 3 * h + 140;
}

// The pipes into the first two radio buttons come down through the caption's line, each in a
// filler 12 pixels wide from one pixel right of its button's left edge. The caption's leading
// blanks are made just enough to put it past the first pipe, and the first button is widened
// until the caption ends before the second pipe.
void PlaceCaptionBetweenPipes(JPUIBase& radios)
{
    constexpr int PipeEnd = 13 + 3; // the filler's right edge and a gap, from the button's left
    wxSizer* sizer = radios.GetSizer();
    wxWindow* first = radios.GetUIHandle(radios.GetUIId());
    wxWindow* second = radios.GetUIHandle(radios.GetUIId() + 1);
    wxStaticText* caption = nullptr;
    for (wxWindow* child : radios.GetChildren()) {
        if (caption == nullptr)
            caption = dynamic_cast<wxStaticText*>(child);
    }
    if (sizer == nullptr || first == nullptr || second == nullptr || caption == nullptr)
        return;
    // Laid out at its own size to find the places; its minimum is left to the dialog's layout.
    const auto layOut = [&radios, sizer] {
        radios.InvalidateBestSize();
        radios.SetSize(sizer->GetMinSize());
        radios.Layout();
    };
    layOut();
    // Leading blanks already in the caption are removed first, since the loop measures only those
    // it adds.
    const wxString name = caption->GetLabel().Strip(wxString::leading);
    wxString blanks;
    while (caption->GetPosition().x + caption->GetTextExtent(blanks).GetWidth() <
           first->GetPosition().x + PipeEnd)
        blanks += ' ';
    caption->SetLabel(blanks + name);
    layOut();
    // A caption ending at 150 with the second button at 120 is 33 too long, so the first button is
    // made that much wider and pushes the second along.
    const int missing = caption->GetRect().GetRight() + 3 - second->GetPosition().x;
    if (missing <= 0)
        return;
    first->SetMinSize(wxSize(first->GetBestSize().GetWidth() + missing, -1));
    layOut();
}

// Sizers take no negative borders: an item that does not fit above its row follows the one
// before it directly.
int Border(int px)
{
    return std::max(0, px);
}

} // namespace

TintwellExpertDlg::TintwellExpertDlg(long session, wxWindow* parent,
                                     QnTintwellExpertInfo* expertInfo)
    : JPDlgContainer(session, parent,
                     UILanguageManager::Localize1("Expert Color Settings").ToStdWstring(),
                     wxDefaultPosition, DialogSize, wxDEFAULT_DIALOG_STYLE),
      m_pExpertInfo(expertInfo)
{
    auto* container = new JPTinwellDlgContainer(session, this);
    container->Hide();
    SetContainer(container);
    CreateDummyTextCtrl();
    if (IsServerModel()) {
        // Switched off here and on again in the destructor, so the expert info must outlive the
        // dialog.
        m_pExpertInfo->EnablePrintersDefault(false);
        m_deviceLinkSupported = true;
    }
    // The items must exist before the calls that follow: EnableUIs and InitLocks walk them by
    // index, and RestoreLocks later matches the recorded locks by the same index.
    CreateUI(session);
    EnableUIs(session);
    BackupSettings();
    SetUISettings();
    InitLocks(/*record=*/true);
    UpdateUIs();
}

TintwellExpertDlg::~TintwellExpertDlg()
{
    if (IsServerModel())
        m_pExpertInfo->EnablePrintersDefault(true);
}

bool TintwellExpertDlg::IsServerModel() const
{
    const QnControlInfo* model = Model();
    return model != nullptr && model->HasServer();
}

JPTinwellDlgContainer* TintwellExpertDlg::Container() const
{
    return static_cast<JPTinwellDlgContainer*>(m_pContainer);
}

JPUIBase* TintwellExpertDlg::Item(const CStdStr<wchar_t>& key)
{
    // Null also when an item is found but is not a JPUIBase, so callers test the result.
    return dynamic_cast<JPUIBase*>(GetUIBaseFromKeyword(key, 0));
}

// --- Items ---

JPUIBase* TintwellExpertDlg::CreateComboBoxUI(const CStdStr<wchar_t>& key)
{
    return new JPUIComboBox(m_nSession, this, key, ComboBoxStyle);
}

bool TintwellExpertDlg::IsCheckBoxUI(const CStdStr<wchar_t>& key) const
{
    std::vector<CStdStr<wchar_t>> options;
    (void)Model()->GetControlOptionKeys(key, options);
    // An option without values passes too, because all_of is true for an empty list; a single
    // value outside these four makes CreateSwitchUI choose a combo box.
    return std::all_of(options.begin(), options.end(), [](const CStdStr<wchar_t>& option) {
        return option == L"True" || option == L"False" || option == L"ON" || option == L"OFF";
    });
}

JPUIBase* TintwellExpertDlg::CreateOptionUI(const CStdStr<wchar_t>& key)
{
    return Model()->IsControlHidden(key) ? nullptr : CreateComboBoxUI(key);
}

JPUIBase* TintwellExpertDlg::CreateSwitchUI(const CStdStr<wchar_t>& key)
{
    if (Model()->IsControlHidden(key))
        return nullptr;
    if (IsCheckBoxUI(key))
        return new JPUICheckBox(m_nSession, this, key, CheckBoxStyle);
    return CreateComboBoxUI(key);
}

JPUIBase* TintwellExpertDlg::CreateSeparationRadios()
{
    const JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
    CStdStr<wchar_t> name;
    (void)session.KeyToDisplayString(Keys::RGBSep, name);
    std::vector<CStdStr<wchar_t>> names;
    std::vector<CStdStr<wchar_t>> options;
    (void)Model()->GetControlOptionNames(Keys::RGBSep, names);
    (void)Model()->GetControlOptionKeys(Keys::RGBSep, options);
    // With SEPOUT as the first option the first two names change places, so the button captions no
    // longer follow the order of the option list. The option keys are read only to learn that
    // order.
    if (options.size() > 1 && options[0] == L"SEPOUT" && names.size() > 1)
        std::swap(names[0], names[1]);
    auto* radios = new JPUIRadioButton(m_nSession, this, Keys::RGBSep, L"        " + name, names,
                                       ComboBoxStyle, 0);
    PlaceCaptionBetweenPipes(*radios);
    return radios;
}

void TintwellExpertDlg::AddItem(wxBoxSizer* column, JPUIBase* item, int flag, int border)
{
    column->Add(item, 0, flag, Border(border));
}

// --- Layout ---

void TintwellExpertDlg::ReadPipelineRows()
{
    const QnControlInfo& model = *Model();
    for (const PipelineRow& row : PipelineRows) {
        if (row.hiddenWith != nullptr && model.IsControlHidden(row.hiddenWith))
            continue;
        m_rowLabels.push_back(UILanguageManager::Localize1(row.label).ToStdWstring());
        m_rowBitmapIds.push_back(row.bitmapId);
    }
    if (m_rowBitmapIds.empty())
        return;
    const wxBitmap bitmap = JPCtrlData::LoadJPBitmap(m_rowBitmapIds.front());
    m_rowBitmapWidth = bitmap.GetWidth();
    m_rowBitmapHeight = bitmap.GetHeight();
}

// Raises the pitch and never lowers it. Drop-downs of 50 give 76, so the CMYK row's top is at 136,
// just under the two that end at 20 + 50 + 6 + 50 = 126. It has to run before anything reads the
// pitch, or the columns would no longer agree on where the rows are.
void TintwellExpertDlg::FitRowPitchTo(int dropDownHeight)
{
    // The RGB row holds two drop-downs above the CMYK row's top, and the CMYK row two drop-downs
    // and a check box above the Spot row's middle: rows grow with the toolkit's drop-downs, so
    // every item stays beside its row's picture.
    m_rowBitmapHeight = std::max(m_rowBitmapHeight, 2 * dropDownHeight - 24);
}

wxBoxSizer* TintwellExpertDlg::CreateStaticBitmaps()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const int32_t id : m_rowBitmapIds) {
        const wxBitmapBundle bitmap = JPCtrlData::LoadJPBundle(id);
        auto* picture =
            new wxStaticBitmap(this, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, 0);
        picture->Disable();
        // For a picture no taller than the pitch the row is always the pitch plus 40 high: spare
        // pixels go half above and half below, an odd one below, so 7 become 3 and 4.
        const int room = std::max(0, m_rowBitmapHeight - bitmap.GetDefaultSize().GetHeight());
        column->Add(0, RowBitmapBorderPx + room / 2);
        column->Add(picture, 0, wxLEFT | wxRIGHT, RowBitmapBorderPx);
        column->Add(0, RowBitmapBorderPx + room - room / 2);
    }
    return column;
}

void TintwellExpertDlg::CreateUI(long session)
{
    ReadPipelineRows();
    wxBoxSizer* source = CreateSourceColumn(); // settles the row pitch
    auto* columns = new wxFlexGridSizer(4, 5, 5);
    // Added first to be the leftmost column, yet created after the source column because it reads
    // the pitch.
    columns->Add(CreateStaticBitmaps(), 0, wxLEFT, 20);
    columns->Add(source, 0, wxLEFT, 20);
    int left = 0;
    int right = 0;
    wxBoxSizer* processing = CreateProcessingColumn(left, right);
    // The value of right only switches the right border on: a sizer item has one border width, so
    // both sides get left.
    columns->Add(processing, 0, wxLEFT | (right > 0 ? wxRIGHT : 0), left);
    wxBoxSizer* output = CreateOutputColumn(left);
    columns->Add(output, 0, wxLEFT, left);

    auto* dialog = new wxBoxSizer(wxVERTICAL);
    dialog->Add(columns, 0, wxRIGHT | wxTOP | wxBOTTOM, 20);
    dialog->Add(CreateButtons(session), 1, wxEXPAND | wxLEFT | wxRIGHT, 20);
    dialog->Add(0, 10);
    SetDefaultItem(FindWindow(wxID_OK));
    SetSizer(dialog);
    // The dialog keeps its size unless the items need more; it is never laid out again, so
    // the items keep the places the colour pipeline is drawn from.
    const wxSize needed = dialog->GetMinSize();
    const wxSize client = GetClientSize();
    if (needed.x > client.x || needed.y > client.y)
        SetClientSize(std::max(needed.x, client.x), std::max(needed.y, client.y));
    Layout();
    SetAutoLayout(false);
}

wxBoxSizer* TintwellExpertDlg::CreateSourceColumn()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The lower edge of what is stacked so far, counted from the top of the columns; a top border
    // is the wanted place minus y.
    int y = 0;
    if (JPUIBase* item = CreateOptionUI(Keys::RGBOverride)) {
        AddUIBase(item);
        AddItem(column, item, wxTOP, 20);
        y = item->GetUIHeight() + 20;
        if (item->GetUIType() == JPUIControlType::ComboBox)
            FitRowPitchTo(item->GetUIHeight());
        item->AddUpdateUIInfo(RgbSourceRule, -1);
        item->AddUpdateUIInfo(RgbLinkRule, -1);
    }
    const int rowHeight = m_rowBitmapHeight;
    if (JPUIBase* item = CreateOptionUI(Keys::KOnlyGrayRGB)) {
        AddUIBase(item);
        AddItem(column, item, wxTOP, 6);
        y += item->GetUIHeight() + 6;
    }
    CStdStr<wchar_t> simulationKey;
    if (JPUIBase* item = CreateOptionUI(Keys::Simulation)) {
        simulationKey = Keys::Simulation;
        AddUIBase(item);
        // Starts the item 4 pixels below the CMYK row's top, the same height as the simulation
        // speed item in the next column.
        AddItem(column, item, wxTOP, CMYKRowTop(rowHeight) - y + 4);
        y = CMYKRowTop(rowHeight) + item->GetUIHeight() + 4;
        item->AddUpdateUIInfo(CmykLinkRule, -1);
    }
    if (!Model()->IsControlHidden(Keys::UsePDFXOutputIntent)) {
        JPUIBase* item = new JPUICheckBox(m_nSession, this, Keys::UsePDFXOutputIntent,
                                          CheckBoxStyle);
        AddUIBase(item);
        AddItem(column, item, wxTOP, 6);
        y += item->GetUIHeight() + 6;
    }
    if (JPUIBase* item = CreateOptionUI(Keys::KOnlyGrayCMYK)) {
        AddUIBase(item);
        AddItem(column, item, wxTOP, 6);
        y += item->GetUIHeight() + 6;
    }
    if (JPUIBase* item = CreateSwitchUI(Keys::SpotColors)) {
        AddUIBase(item);
        item->AddUpdateUIInfo(SpotColorsRule, -1);
        // The first part reaches the Spot row's top, the second centres the item in the row: with
        // h = 76, y = 200 and an item of 26 the border is 52 + 25 = 77, which puts its middle at
        // 290, level with the picture's.
        const int border = (SpotRowTop(rowHeight) - y) + (rowHeight - item->GetUIHeight()) / 2;
        AddItem(column, item, wxTOP, border);
        // The border actually applied counts here: a negative one was cut to 0 by Border.
        y += Border(border) + item->GetUIHeight();
    }
    CStdStr<wchar_t> pureBlackKey;
    if (JPUIBase* item = CreateSwitchUI(Keys::PureBlack)) {
        AddUIBase(item);
        const int border = (BlackRowTop(rowHeight) - y) + (rowHeight - item->GetUIHeight()) / 2;
        AddItem(column, item, wxTOP, border);
        item->AddUpdateUIInfo(PureBlackRule, -1);
        pureBlackKey = Keys::PureBlack;
    }
    if (JPUIBase* item = CreateOptionUI(m_pExpertInfo->GetBlackOverprintKeyword())) {
        AddUIBase(item);
        // A sizer item has one border width for all its sides, so the 30 on the left needs a sizer
        // of its own inside the item with 20 on top.
        auto* indented = new wxBoxSizer(wxVERTICAL);
        indented->Add(item, 0, wxLEFT, 30);
        column->Add(indented, 0, wxTOP, 20);
        item->AddUpdateUIInfo(BlackOverprintRule, -1);
        AddUpdateUIInfo(pureBlackKey, SelectableOptionsRule, item->GetUIId());
    }
    return column;
}

wxBoxSizer* TintwellExpertDlg::CreateProcessingColumn(int& leftBorder, int& rightBorder)
{
    const int rowHeight = m_rowBitmapHeight;
    const int cmykTop = CMYKRowTop(rowHeight);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // y3 follows the stack's lower edge as y does in the source column. w3 is the widest item
    // apart from the separation, plus 30, and must be final before the radio button is aligned to
    // it.
    int y3 = 0;
    int w3 = 0;
    if (JPUIBase* item = CreateOptionUI(Keys::ColorRendDict)) {
        AddUIBase(item);
        AddItem(column, item, wxTOP, 20);
        w3 = item->GetUIWidth() + 30;
        y3 = item->GetUIHeight() + 20;
    }
    JPUIBase* radios = nullptr;
    if (!Model()->IsControlHidden(Keys::RGBSep)) {
        JPUIBase* item = nullptr;
        if (IsServerModel()) {
            item = radios = CreateSeparationRadios();
            AddUIBase(item);
            AddItem(column, item, 0, 0);
        } else {
            item = CreateComboBoxUI(Keys::RGBSep);
            AddUIBase(item);
            AddItem(column, item, wxLEFT, 20);
        }
        item->AddUpdateUIInfo(RgbSeparationRule, -1);
        y3 += item->GetUIHeight();
    }
    JPUIBase* speed = CreateOptionUI(Keys::SimSpeed);
    if (speed != nullptr) {
        AddUIBase(speed);
        AddItem(column, speed, wxTOP, cmykTop - y3 + 4);
        m_simulationPlaceHolder = new wxStaticText(this, wxID_ANY, wxEmptyString);
        // This border equals the gap and the height that the speed item takes. Sizers give hidden
        // windows no room, so it counts only while the placeholder is shown.
        column->Add(m_simulationPlaceHolder, 0, wxTOP,
                    Border((cmykTop - y3) + speed->GetUIHeight() + 4));
        m_simulationPlaceHolder->Hide();
        w3 = std::max(w3, speed->GetUIWidth() + 30);
        AddUpdateUIInfo(Keys::Simulation, SelectableOptionsRule, speed->GetUIId());
        y3 = cmykTop + speed->GetUIHeight() + 4;
    }
    if (JPUIBase* paper = CreateSwitchUI(Keys::PaperSim)) {
        AddUIBase(paper);
        if (speed != nullptr) {
            speed->AddUpdateUIInfo(SelectableOptionsRule, paper->GetUIId());
            // The source column is already built, so Item can find the simulation and gray items
            // there; a hidden one is passed over.
            for (const wchar_t* key : {Keys::Simulation, Keys::KOnlyGrayCMYK}) {
                if (JPUIBase* source = Item(key))
                    source->AddUpdateUIInfo(SelectableOptionsRule, paper->GetUIId());
            }
        }
        w3 = std::max(w3, paper->GetUIWidth() + 30);
        // Without a speed item the stack can end above the CMYK row: with h = 76 and y3 = 70 the
        // border is 38 + 66 + 10 = 114, which starts the item 10 below the row's middle.
        AddItem(column, paper, wxTOP,
                y3 < cmykTop ? rowHeight / 2 + (cmykTop - y3) + 10 : 10);
    }
    if (radios != nullptr) {
        AlignLastRadioButton(radios, w3);
        leftBorder = 40;
        rightBorder = 0;
    } else {
        leftBorder = 40;
        rightBorder = 40;
    }
    return column;
}

void TintwellExpertDlg::AlignLastRadioButton(JPUIBase* radio, int width)
{
    wxSizer* row = radio->GetColumnSizer() != nullptr ? radio->GetColumnSizer() : radio->GetSizer();
    if (row == nullptr || row->GetItemCount() < 2)
        return;
    wxSizerItem* second = row->GetItem(static_cast<std::size_t>(1));
    if (!second->IsSizer() || second->GetSizer() == nullptr)
        return;
    wxSizer* buttons = second->GetSizer();
    wxWindow* last = radio->FindWindow(radio->GetUIId() + radio->GetUIIdCount() - 1);
    if (last == nullptr || !buttons->Detach(last))
        return;
    // Border and button together make up width: 230 with a button of 90 gives 140. A button wider
    // than width gets 30 instead.
    const int border = width - last->GetSize().GetWidth();
    buttons->Add(last, 0, wxLEFT, border < 0 ? 30 : border);
    radio->InvalidateBestSize();
    radio->Fit();
}

wxBoxSizer* TintwellExpertDlg::CreateOutputColumn(int& leftBorder)
{
    const bool twoRows = m_rowLabels.size() == 2;
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (JPUIBase* item = CreateOptionUI(Keys::OutProfile)) {
        AddUIBase(item);
        // The item's middle lands 20 above a picture's top, on the line between two rows: for h =
        // 76 that is 232, half of four rows of 116, or 116 when there are two rows.
        const int middle =
            (twoRows ? CMYKRowTop(m_rowBitmapHeight) : SpotRowTop(m_rowBitmapHeight)) -
            item->GetUIHeight() / 2;
        AddItem(column, item, wxTOP, middle - 20);
        item->AddUpdateUIInfo(OutputProfileRule, -1);
    }
    leftBorder = twoRows ? 60 : 30;
    return column;
}

wxSizer* TintwellExpertDlg::CreateButtons(long session)
{
    const JPUISession& owner = *GetControlData(static_cast<int32_t>(session));
    const bool withUpdate =
        owner.GetUIManager().GetUIType() == JPUITypeDriver && IsServerModel();
    auto* buttons = new wxFlexGridSizer(1, withUpdate ? 4 : 3, 0, 0);
    buttons->Add(new JPUIBase(session, this, DefaultsId,
                              UILanguageManager::Localize1("&Defaults")));
    if (withUpdate)
        buttons->Add(new JPUIBase(session, this, UpdateId,
                                  UILanguageManager::Localize1("&Update")),
                     0, wxALIGN_RIGHT);
    CreateOKCancelUIs(buttons, wxALIGN_RIGHT | wxLEFT, 10);
    // Column 1, the one after Defaults, takes the spare width of the single row, which keeps
    // Defaults at the left and the other buttons at the right.
    buttons->AddGrowableCol(1);
    return buttons;
}

// --- Opening and closing ---

void TintwellExpertDlg::EnableUIs(long)
{
    const QnControlInfo& model = *Model();
    for (int i = 0; i < GetUISize(); ++i) {
        UIBase* item = GetUI(i);
        // Starts as true, so an option for which the model writes nothing stays enabled; the
        // status is ignored.
        bool enabled = true;
        (void)model.GetControlEnabled(item->GetKey().ToStdWstring(), enabled);
        item->EnableUI(enabled);
    }
}

// Records or puts back one lock per item by index, and only for the virtual printer's UI.
// Recording appends, so it belongs in a single call, which the constructor makes once the items
// exist. An item that is no JPUIBase still gets an entry to keep the indices matching.
void TintwellExpertDlg::InitLocks(bool record)
{
    const JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
    if (session.GetUIManager().GetUIType() != JPUITypeVirtualPrinter)
        return;
    for (int i = 0; i < GetUISize(); ++i) {
        auto* item = dynamic_cast<JPUIBase*>(GetUI(i));
        if (record) {
            m_savedLocks.push_back(item != nullptr && item->GetControlLocked() ? 1 : 0);
            continue;
        }
        if (item != nullptr && static_cast<std::size_t>(i) < m_savedLocks.size())
            item->SetControlLocked(m_savedLocks[static_cast<std::size_t>(i)] != 0);
    }
}

void TintwellExpertDlg::RestoreLocks()
{
    InitLocks(/*record=*/false);
}

bool TintwellExpertDlg::OnUIEvents(int id)
{
    if (id == DefaultsId) {
        SetServerDefaultSettings();
        return true;
    }
    if (id == UpdateId) {
        const JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
        // After a successful update UpdateDynamicOptions runs before the defaults are set; a
        // failed one falls through to the base class like any other id.
        if (session.GetServer()->UpdateTintwellOptions(*Model(), session.GetDeviceIndex())) {
            UpdateDynamicOptions();
            SetServerDefaultSettings();
            return true;
        }
    }
    return JPDlgContainer::OnUIEvents(id);
}
