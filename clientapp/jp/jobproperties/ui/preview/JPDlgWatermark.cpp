/*
 * Lets the user edit one watermark beside a live preview. Construction builds the controls, fills
 * them from the watermark, draws the preview once and then binds the slider and preview events. A
 * user's change enters at OnUIEvents and goes through UpdateUI to ApplyUpdate, which writes it
 * into the watermark by the update type given in AddControl; then the preview is redrawn. Values
 * set by the program use the same rules with fromUI false, while m_bFilling masks the controls'
 * own reports and m_bBusy holds back redraws. Sliders, the colour dialog and the preview's angle
 * and position events feed their values back into the controls.
 */
#include "JPDlgWatermark.h"

#include "JPUIComboBox.h"
#include "JPUIConfig.h"
#include "JPUIContainer.h"
#include "JPUIEditText.h"
#include "JPUIRadioButton.h"
#include "JPUISpinCtrl.h"
#include "JPUIUnitSize.h"
#include "JPWMPreview.h"
#include "WatermarkEvents.h"
#include "WatermarkGeometry.h"
#include "WatermarkTexts.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnWatermark.h"
#include "UILanguageManager.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cwchar>

namespace {

// There is no resize border, so the size that Fit gives the dialog at the end of CreateUIs is the
// one the user works with.
constexpr long DialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

// Update types of the dialog's controls.
enum UpdateType : int
{
    TextUpdate = 0,
    FontUpdate = 1,
    SizeUpdate = 2,
    StyleUpdate = 3,
    AngleUpdate = 4,
    ColorUpdate = 5,
    DarknessUpdate = 6,
    PositionChoiceUpdate = 7,
    PositionUpdate = 8,
};

const wchar_t* const TextKey = L"Text";
const wchar_t* const FontKey = L"Font";
const wchar_t* const SizeKey = L"FontSize";
const wchar_t* const StyleKey = L"FontStyle";
const wchar_t* const AngleKey = L"FontAngle";
const wchar_t* const RedKey = L"FontColorRed";
const wchar_t* const GreenKey = L"FontColorGreen";
const wchar_t* const BlueKey = L"FontColorBlue";
const wchar_t* const DarknessKey = L"FontDarknessScale";
const wchar_t* const PositionKey = L"Position";
const wchar_t* const PosXKey = L"PosX";
const wchar_t* const PosYKey = L"PosY";
const wchar_t* const MillimetreUnit = L"MM";
const wchar_t* const PointUnit = L"Point";

constexpr int NameBesideStyle = JPStyleNameBeside;
constexpr int NoNameStyle = JPStyleNoName;
constexpr int PositionChoiceStyle = JPStyleNoName | JPStyleVerticalRadio;
constexpr int WideSpinStyle = 0x3008;
constexpr int NarrowSpinStyle = 0x1008;
constexpr int RadioSpacing = 4;
constexpr int MaxTextLength = 255;
constexpr int SmallestSize = 7;
constexpr int LargestSize = 600;
constexpr int AngleLimit = 90;
constexpr int LargestColorPart = 255;
constexpr int LargestDarkness = 100;
// Counted in display units: CreatePositionUI multiplies it by the watermark's factor to get the
// limits of the stored values.
constexpr int PositionLimit = 9999;
constexpr int SliderTicks = 4;
constexpr int PreviewSidePx = 180;
constexpr int Gap = 10;
const wchar_t Degree = L'\u00B0';

wxStaticBoxSizer* NewBox(wxWindow* parent, const wxString& title, int orientation)
{
    return new wxStaticBoxSizer(
        new wxStaticBox(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, 0), orientation);
}

// The angle scale: -90 to +90 with a degree sign after both ends.
wxString AngleScale()
{
    wxString scale = "-90       -45          0         +45         +90";
    // Index 3 is the place right after "-90"; the sign after "+90" is appended on return.
    scale.insert(3, Degree);
    return scale + Degree;
}

} // namespace

JPDlgWatermark::JPDlgWatermark(long session, wxWindow* parent, QnWatermark* watermark,
                               const CStdStr<wchar_t>& title)
    : JPDlgContainer(session, parent, title, wxDefaultPosition, wxDefaultSize, DialogStyle),
      m_pWatermark(watermark)
{
    // The controls must exist before SetUISettings looks them up by key. CreateUIs also leaves OK
    // disabled, and filling the text enables it again when the watermark has one; with a null
    // watermark nothing is filled and OK stays disabled.
    CreateUIs(session);
    SetUISettings();
    // The flag starts out true, so no change handled while the controls are built and filled can
    // redraw a half-filled preview. UpdatePreview is called directly because filling the controls
    // asks for no redraw itself.
    m_bBusy = false;
    m_pPreview->UpdatePreview();
    Bind(wxEVT_SLIDER, &JPDlgWatermark::OnSlider, this);
    Bind(wxEVT_COMMAND_WATERMARK_ANGLE, &JPDlgWatermark::OnAngle, this);
    Bind(wxEVT_COMMAND_WATERMARK_POSITION, &JPDlgWatermark::OnPosition, this);
}

JPDlgWatermark::~JPDlgWatermark() = default;

// --- Layout ---

void JPDlgWatermark::CreateUIs(long session)
{
    // The order of creation matters: the preview takes its height from the finished left column,
    // and the position fields read their unit from the preview. A null model counts as a printer
    // without position support.
    QnControlInfo* model = Model();
    const bool positionSupported = model != nullptr && model->IsWatermarkPositionSupported();
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* left = new wxBoxSizer(wxVERTICAL);
    wxSizer* textBox = CreateTextUI(session);
    wxSizer* angleBox = CreateAngleUI(session);
    left->Add(textBox);
    left->Add(angleBox, 0, wxTOP, Gap);
    JPUIContainer::SetSameWidth(textBox, angleBox);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 0, wxRIGHT | wxBOTTOM, Gap);
    // At this point the top row holds just the left column, so its minimum height is that of the
    // text and angle boxes with their gaps, which the preview is then sized to match.
    CreatePreview(session, top, top->GetMinSize().y);
    main->Add(top, 0, wxTOP | wxLEFT, Gap);

    wxSizer* colorBox = CreateColorUI(session);
    if (positionSupported) {
        // Must be set before CreatePositionUI, which reads the unit back from the preview to
        // choose the fields' range, precision and label.
        m_pPreview->m_strUnit = model->GetDefaultUnit();
        auto* bottom = new wxBoxSizer(wxHORIZONTAL);
        wxSizer* positionBox = CreatePositionUI(session);
        bottom->Add(colorBox);
        bottom->Add(positionBox, 0, wxLEFT | wxRIGHT, Gap);
        main->Add(bottom, 0, wxLEFT | wxRIGHT | wxBOTTOM, Gap);
        JPUIContainer::SetSameWidth(positionBox, m_pPreview->GetSizer());
        JPUIContainer::SetSameHeight(positionBox, colorBox);
    } else {
        main->Add(colorBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, Gap);
    }
    JPUIContainer::SetSameWidth(textBox, colorBox);
    JPUIContainer::SetSameWidth(angleBox, textBox); // the left column's boxes stay one width

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    CreateOKCancelUIs(buttons, wxRIGHT, 4);
    main->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT | wxTOP | wxBOTTOM, Gap);
    if (auto* ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK)))
        ok->SetDefault();
    main->Fit(this);
    // Comes last because the OK window has to exist. The text's update rule takes over from here,
    // disabling OK whenever the text is empty.
    EnableOK(false);
}

wxSize JPDlgWatermark::PreviewBoxSize(int topRowHeight, const wxSize& paper)
{
    // A left column of 250 gives a side of 240, and landscape, square or unknown-shaped paper then
    // gets a box 216 wide. A column of 150 gives 180 and a width of 162.
    const int side = topRowHeight < PreviewSidePx ? PreviewSidePx : topRowHeight - Gap;
    // Only the height is fixed for portrait paper; the -1 leaves the width to be worked out from
    // the paper's proportions.
    if (paper.y > paper.x)
        return JPWMPreview::GetUISize(paper, wxSize(-1, side));
    return wxSize(static_cast<int>(side * 0.9), side);
}

void JPDlgWatermark::CreatePreview(long session, wxSizer* topRow, int topRowHeight)
{
    const wxSize paper = GetPreviewPaperSize(session);
    // An unknown paper is previewed as letter: the box takes its proportions too.
    const wxSize size = PreviewBoxSize(topRowHeight, WatermarkGeometry::PreviewPaperSize(paper));
    QnControlInfo* model = Model();
    const bool color = model != nullptr && model->IsWatermarkColorSupported();
    const bool position = model != nullptr && model->IsWatermarkPositionSupported();
    m_pPreview =
        new JPWMPreview(session, this, size, /*centerPage=*/true, color, position, wxSUNKEN_BORDER);
    m_pPreview->m_pWatermark = m_pWatermark;
    // The preview receives the paper as the model reported it, 0 x 0 included; the letter fallback
    // above shapes the box only.
    m_pPreview->m_wxPaperSize = paper;
    m_pPreview->SetBitmapSize(/*fitWidth=*/true);
    topRow->Add(m_pPreview);
}

wxSizer* JPDlgWatermark::CreateTextUI(long session)
{
    wxStaticBoxSizer* box = NewBox(this, Tr("Watermark Text"), wxVERTICAL);
    box->Add(0, 6);
    auto* text =
        new JPUIEditText(session, this, TextKey, Tr("Text").ToStdWstring(), NameBesideStyle);
    text->SetMaxLength(MaxTextLength);
    AddControl(text, TextUpdate);
    box->Add(text, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Gap);
    const QnControlInfo* model = Model();
    const std::vector<CStdStr<wchar_t>> fonts =
        model != nullptr ? model->GetFonts() : std::vector<CStdStr<wchar_t>>();
    auto* font =
        new JPUIComboBox(session, this, FontKey, Tr("Font").ToStdWstring(), fonts, NameBesideStyle);
    // The measured text field sets the width for the whole box: the font list is made 2 pixels
    // wider, and the size row below is padded to the same total.
    const int textWidth = text->GetRect(0).width;
    font->SetUIWidth(textWidth + 2);
    AddControl(font, FontUpdate);
    box->Add(font, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Gap);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    box->Add(row, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, Gap);
    auto* size = new JPUISpinCtrl(session, this, SizeKey, Tr("Size").ToStdWstring(), SmallestSize,
                                  LargestSize, NameBesideStyle, WideSpinStyle);
    AddControl(size, SizeUpdate);
    row->Add(size);
    // Free space left in the row once the size field, and further down the style list with its
    // gap, are taken off the font list's width. With a text field of 200, a size field of 60 and a
    // style list of 90 it is 202 - 60 - 100 = 42. The box aligns the row to the right, so the
    // spacer moves its controls left.
    int pad = textWidth + 2 - size->GetRect(0).width;
    if (model == nullptr || !model->IsWatermarkPositionSupported()) {
        // The position in this list is the number stored as the watermark's font style, 0 for
        // Normal to 3 for Bold Italic, so the order must not change.
        const std::vector<CStdStr<wchar_t>> styles{
            Tr("Normal").ToStdWstring(), Tr("Italic").ToStdWstring(), Tr("Bold").ToStdWstring(),
            Tr("Bold Italic").ToStdWstring()};
        auto* style = new JPUIComboBox(session, this, StyleKey, Tr("Style").ToStdWstring(), styles,
                                       NameBesideStyle);
        AddControl(style, StyleUpdate);
        row->Add(style, 0, wxLEFT, Gap);
        pad -= style->GetBestSize().x + Gap;
    }
    if (pad > 0)
        row->Add(pad, 0);
    return box;
}

wxSizer* JPDlgWatermark::CreateAngleUI(long session)
{
    wxStaticBoxSizer* box = NewBox(this, Tr("Angle"), wxVERTICAL);
    box->Add(0, 6);
    auto* angle = new JPUISpinCtrl(session, this, AngleKey, Tr("Angle").ToStdWstring(), -AngleLimit,
                                   AngleLimit, NoNameStyle, WideSpinStyle);
    AddControl(angle, AngleUpdate);
    box->Add(angle, 0, wxLEFT | wxRIGHT | wxBOTTOM, Gap);
    wxStaticText* scale = UIBase::CreateStaticUI(this, AngleScale(), /*useUIFace=*/false);
    // A range of 0 to 180 stands for -90 to +90, so each transfer between slider and angle adds or
    // subtracts AngleLimit. The slider is as wide as the scale text, which keeps the numbers below
    // it near their ticks.
    m_pAngleSlider = new wxSlider(this, wxID_ANY, 0, 0, 2 * AngleLimit, wxDefaultPosition,
                                  wxSize(scale->GetBestSize().x, -1), wxSL_AUTOTICKS);
    m_pAngleSlider->SetTickFreq(SliderTicks);
    box->Add(m_pAngleSlider);
    box->Add(scale, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    return box;
}

wxSizer* JPDlgWatermark::CreateColorUI(long session)
{
    QnControlInfo* model = Model();
    if (model != nullptr && model->IsWatermarkColorSupported()) {
        wxStaticBoxSizer* box = NewBox(this, Tr("Color"), wxHORIZONTAL);
        auto* column = new wxBoxSizer(wxVERTICAL);
        // Takes back 4 of the 10 pixels of border above the first field, leaving the same 6 pixels
        // at the top as in the text, angle and position boxes.
        column->Add(0, -4);
        const std::pair<const wchar_t*, const char*> parts[] = {
            {RedKey, "Red"}, {GreenKey, "Green"}, {BlueKey, "Blue"}};
        for (const auto& part : parts) {
            auto* spin = new JPUISpinCtrl(session, this, part.first, Tr(part.second).ToStdWstring(),
                                          0, LargestColorPart, NameBesideStyle, NarrowSpinStyle);
            // All three parts share one update type, since a change to any of them rebuilds the
            // whole colour from the three fields.
            AddControl(spin, ColorUpdate);
            column->Add(spin, 0, wxALIGN_RIGHT | wxTOP, Gap);
        }
        box->Add(column, 0, wxLEFT | wxRIGHT, Gap);
        m_pPickerButton = new wxButton(this, wxID_ANY, Tr("Pic&ker..."));
        m_pPickerButton->Bind(wxEVT_BUTTON, &JPDlgWatermark::OnButton, this);
        box->Add(m_pPickerButton, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, 6);
        return box;
    }
    // Without colour support a single darkness value replaces the three parts. The red, green and
    // blue controls and the picker button then don't exist, and with colour support the darkness
    // field and slider don't, so code shared by both cases tests for null.
    wxStaticBoxSizer* box = NewBox(this, Tr("Darkness"), wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Gap, 0);
    auto* darkness = new JPUISpinCtrl(session, this, DarknessKey, L"", 0, LargestDarkness,
                                      NoNameStyle, NarrowSpinStyle);
    AddControl(darkness, DarknessUpdate);
    row->Add(darkness, 0, wxTOP | wxBOTTOM, 4);
    row->Add(new wxStaticText(this, wxID_ANY, "%"), 0, wxALIGN_CENTER);
    box->Add(row);
    wxStaticText* scale = UIBase::CreateStaticUI(this, "0%       25        50        75      100%",
                                                 /*useUIFace=*/false);
    m_pDarknessSlider = new wxSlider(this, wxID_ANY, 0, 0, LargestDarkness, wxDefaultPosition,
                                     wxSize(scale->GetBestSize().x, -1), wxSL_AUTOTICKS);
    m_pDarknessSlider->SetTickFreq(SliderTicks);
    box->Add(m_pDarknessSlider, 0, wxTOP, Gap);
    box->Add(scale, 0, wxBOTTOM | wxLEFT, 4);
    return box;
}

wxSizer* JPDlgWatermark::CreatePositionUI(long session)
{
    wxStaticBoxSizer* box = NewBox(this, Tr("Position"), wxVERTICAL);
    // The index of the chosen label is what counts: 0 centres the watermark and disables the
    // fields, 1 enables them.
    box->Add(0, 6);
    // Radio labels show every '&' (JPUIBase::CreateRadios).
    const std::vector<CStdStr<wchar_t>> choices{
        WithoutMnemonic(Tr("A&utomatically center")).ToStdWstring(),
        WithoutMnemonic(Tr("&Relative to center")).ToStdWstring()};
    auto* choice = new JPUIRadioButton(session, this, PositionKey, L"", choices,
                                       PositionChoiceStyle, RadioSpacing);
    AddControl(choice, PositionChoiceUpdate);
    box->Add(choice, 0, wxLEFT | wxRIGHT | wxBOTTOM, Gap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    box->Add(row, 0, wxLEFT | wxRIGHT, Gap);
    const CStdStr<wchar_t> unit = m_pPreview->m_strUnit;
    const bool millimetres = unit == MillimetreUnit;
    // Factor between the displayed number and the stored one. Without a watermark it is 1 for
    // millimetres and 100 for any other unit, which gives stored limits of 9999 or 999900 on
    // either side of zero.
    const int factor =
        m_pWatermark != nullptr ? m_pWatermark->GetFactor() : (millimetres ? 1 : 100);
    for (const auto& key : {std::make_pair(PosXKey, L"x"), std::make_pair(PosYKey, L"y")}) {
        auto* field = new JPUIUnitSize(session, this, key.first, key.second, NameBesideStyle,
                                       wxHORIZONTAL, PointUnit, unit);
        field->m_settingMin = -PositionLimit * factor;
        field->m_settingMax = PositionLimit * factor;
        field->SetPrecision(millimetres ? 0 : 2);
        field->SetFormat(millimetres ? L"%d" : L"%0.2f");
        field->SetRange();
        field->UpdateUnits(unit);
        AddControl(field, PositionUpdate);
        row->Add(field, 0, wxRIGHT, 6);
    }
    // The negative border cancels 4 of the 6 pixels to the right of the y field, so the unit's
    // name stands 2 pixels from it.
    row->Add(UIBase::CreateStaticUI(this, millimetres ? Tr("Millimeter") : Tr("Inch"), false), 0,
             wxALIGN_CENTER | wxLEFT, -4);
    return box;
}

void JPDlgWatermark::AddControl(UIBase* control, int updateType)
{
    // Registration makes the control findable by key and window id; the update type is the rule
    // UpdateUI later reads from it. A control without one could change without reaching the
    // watermark.
    AddUIBase(control);
    control->AddUpdateUIInfo(updateType, -1);
}

// --- Values between the watermark and the controls ---

UIBase* JPDlgWatermark::Control(const wchar_t* key)
{
    return GetUIBaseFromKeyword(key, 0);
}

void JPDlgWatermark::SetControl(UIBase* control, const wxString& text)
{
    // Setting a control can raise the same event as a user's entry, and OnUIEvents drops it while
    // the flag is set. The flag is a plain bool that is cleared here, so don't call this from
    // within another stretch that relies on it.
    m_bFilling = true;
    control->SetUISelection(text);
    m_bFilling = false;
    // Text, number and length fields report what the program sets like a user's entry; lists
    // and radio buttons do not.
    if (dynamic_cast<JPUIComboBox*>(control) == nullptr &&
        dynamic_cast<JPUIRadioButton*>(control) == nullptr)
        UpdateUI(control, /*fromUI=*/false);
}

void JPDlgWatermark::SetSettings(const std::vector<KeyValue>& pairs)
{
    for (const KeyValue& pair : pairs) {
        if (UIBase* control = Control(pair.key.c_str()))
            SetControl(control, wxString(pair.value));
    }
}

void JPDlgWatermark::SetUISettings()
{
    if (m_pWatermark == nullptr)
        return;
    // The values are read from the watermark before the first control is set, because filling the
    // text and the size also runs their rules, which write to the watermark again.
    SetSettings({KeyValue(TextKey, m_pWatermark->GetText()),
                 KeyValue(FontKey, m_pWatermark->GetFontName()),
                 KeyValue(SizeKey, std::to_wstring(m_pWatermark->GetFontSize()))});
    if (UIBase* style = Control(StyleKey)) {
        m_bFilling = true;
        // Set by number, not by text, as the watermark stores the style's index. The control is
        // absent on printers with position support.
        style->SetUISelection(static_cast<long>(m_pWatermark->GetFontStyle()));
        m_bFilling = false;
    }
    SetAngleSettings();
    SetColorSetting(m_pWatermark->GetColor());
    SetPositionSettings();
}

void JPDlgWatermark::SetAngleSettings()
{
    // The slider is moved here because the angle rule moves it only for a user's entry. An angle
    // of -30 puts it at 60.
    m_pAngleSlider->SetValue(m_pWatermark->GetAngle() + AngleLimit);
    SetSettings({KeyValue(AngleKey, std::to_wstring(m_pWatermark->GetAngle()))});
}

void JPDlgWatermark::SetColorSetting(long color)
{
    if (Control(RedKey) != nullptr) {
        // For 0x336699 the fields get 51, 102 and 153. Each one set runs the colour rule, so the
        // watermark briefly holds a mix of new and old parts until blue is set; the colour is
        // passed by value and isn't affected by that.
        SetSettings({KeyValue(RedKey, std::to_wstring((color >> 16) & 0xFF)),
                     KeyValue(GreenKey, std::to_wstring((color >> 8) & 0xFF)),
                     KeyValue(BlueKey, std::to_wstring(color & 0xFF))});
        return;
    }
    // Setting the darkness field runs its rule, which stores the matching grey as the watermark's
    // colour.
    const int darkness = WatermarkTexts::DarknessOfColor(static_cast<int>(color));
    if (m_pDarknessSlider != nullptr)
        m_pDarknessSlider->SetValue(darkness);
    SetSettings({KeyValue(DarknessKey, std::to_wstring(darkness))});
}

long JPDlgWatermark::GetColorSetting()
{
    long color = 0;
    UIBase* darkness = Control(DarknessKey);
    // Builds the colour from the highest byte down: 51, then 51 * 256 + 102 = 13158, then 13158 *
    // 256 + 153 = 3368601, which is 0x336699. With a darkness field the same grey byte is used
    // three times; with neither kind of control the result is 0.
    for (const wchar_t* key : {RedKey, GreenKey, BlueKey}) {
        if (UIBase* part = Control(key))
            color = color * 256 + part->GetUISelection();
        else if (darkness != nullptr)
            color = color * 256 +
                    (WatermarkTexts::GreyOfDarkness(static_cast<int>(darkness->GetUISelection())) &
                     0xFF);
        else
            return color;
    }
    return color;
}

void JPDlgWatermark::SetPositionSettings()
{
    // Both coordinates are read up front, since the choice's rule at the end may set the
    // watermark's position to 0.
    const int x = m_pWatermark->GetXPos();
    const int y = m_pWatermark->GetYPos();
    SetSettings({KeyValue(PosXKey, m_pPreview->GetPosUISetting(x)),
                 KeyValue(PosYKey, m_pPreview->GetPosUISetting(y))});
    UIBase* choice = Control(PositionKey);
    if (choice == nullptr)
        return;
    m_bFilling = true;
    // Any offset selects the second choice; exactly 0, 0 selects automatic centring, even when the
    // user dragged the text there. The cast picks the numeric setter.
    choice->SetUISelection(static_cast<long>(x != 0 || y != 0 ? 1 : 0));
    m_bFilling = false;
    // SetControl runs no rule for radio buttons, so it is run here to enable or disable the fields
    // to suit the choice.
    UpdateUI(choice, /*fromUI=*/false);
}

void JPDlgWatermark::GetPositionKeys(std::vector<CStdStr<wchar_t>>& keys)
{
    keys.push_back(PosXKey);
    keys.push_back(PosYKey);
}

void JPDlgWatermark::EnablePosition(bool enable)
{
    std::vector<CStdStr<wchar_t>> keys;
    GetPositionKeys(keys);
    for (const CStdStr<wchar_t>& key : keys) {
        UIBase* field = Control(key.c_str());
        if (field == nullptr)
            continue;
        field->EnableUI(enable);
        if (enable)
            continue;
        // The position rule ignores values set by the program, so the zero is written to the field
        // and to the watermark separately. Enabling leaves both values as they are.
        m_bFilling = true;
        field->SetUISelection(0L);
        m_bFilling = false;
        if (key == PosXKey)
            m_pWatermark->SetXPos(0);
        else
            m_pWatermark->SetYPos(0);
    }
}

void JPDlgWatermark::EnableOK(bool enable)
{
    if (UIBase* ok = GetUIBaseFromUIId(wxID_OK))
        ok->EnableUI(enable);
}

// --- Changes ---

bool JPDlgWatermark::OnUIEvents(int id)
{
    // These two must reach the base class, which ends the dialog; no other id is passed on to it.
    if (id == wxID_OK || id == wxID_CANCEL)
        return JPDlgContainer::OnUIEvents(id);
    if (!m_bFilling)
        UpdateUI(GetUIBaseFromUIId(id), /*fromUI=*/true);
    return true;
}

void JPDlgWatermark::UpdateUI(UIBase* changed, bool fromUI)
{
    if (changed == nullptr || m_pWatermark == nullptr)
        return;
    bool redraw = false;
    // ApplyUpdate stands to the left of the || so that it runs for every rule; the other way
    // round, the first rule asking for a redraw would stop the rest from being applied.
    for (const UIUpdateInfo& rule : changed->GetUpdateInfoSet())
        redraw = ApplyUpdate(changed, rule.m_nType, fromUI) || redraw;
    if (redraw && !m_bBusy)
        m_pPreview->UpdatePreview();
}

bool JPDlgWatermark::ApplyUpdate(UIBase* changed, int updateType, bool fromUI)
{
    wxString text;
    switch (updateType) {
    case TextUpdate:
        changed->GetUISelection(text);
        m_pWatermark->SetText(text.ToStdWstring());
        EnableOK(!text.empty());
        // Like most rules, it asks for a redraw only after a user's entry. Code that sets controls
        // itself calls UpdatePreview once when it is done.
        return fromUI;
    case FontUpdate:
        changed->GetUISelection(text);
        m_pWatermark->SetFontName(text.ToStdWstring());
        return fromUI;
    case SizeUpdate:
        m_pWatermark->SetFontSize(static_cast<int32_t>(changed->GetUISelection()));
        return fromUI;
    case StyleUpdate:
        // A negative selection means no entry is chosen; the watermark then keeps its style.
        if (changed->GetUISelection() >= 0)
            m_pWatermark->SetFontStyle(static_cast<int32_t>(changed->GetUISelection()));
        return fromUI;
    case AngleUpdate:
        m_pWatermark->SetAngle(static_cast<int32_t>(changed->GetUISelection()));
        // The slider follows a typed angle only. When the slider itself caused the change, or
        // SetAngleSettings did, it already stands at the right place.
        if (fromUI)
            m_pAngleSlider->SetValue(static_cast<int>(changed->GetUISelection()) + AngleLimit);
        return fromUI;
    case ColorUpdate:
        m_pWatermark->SetColor(static_cast<int32_t>(GetColorSetting()));
        return fromUI;
    case DarknessUpdate:
        m_pWatermark->SetColor(static_cast<int32_t>(GetColorSetting()));
        if (fromUI && m_pDarknessSlider != nullptr)
            m_pDarknessSlider->SetValue(static_cast<int>(changed->GetUISelection()));
        return fromUI;
    case PositionChoiceUpdate:
        EnablePosition(changed->GetUISelection() != 0);
        return fromUI;
    case PositionUpdate: {
        // A position filled in by the program came from the watermark, so it isn't written back;
        // whatever rounding the field applies can't shift the stored value.
        if (!fromUI)
            return false;
        changed->GetUISetting(text);
        // Reads the leading whole number of the field's setting; text without one gives 0.
        const auto value = static_cast<int32_t>(std::wcstol(text.wc_str(), nullptr, 10));
        if (changed->HasKey(PosXKey))
            m_pWatermark->SetXPos(value);
        else
            m_pWatermark->SetYPos(value);
        return true;
    }
    default:
        return false;
    }
}

void JPDlgWatermark::OnSlider(wxCommandEvent& event)
{
    const bool angle = event.GetEventObject() == m_pAngleSlider;
    const auto* slider = dynamic_cast<wxSlider*>(event.GetEventObject());
    if (slider == nullptr)
        return;
    // Slider 135 means an angle of 45, while the darkness slider's value is used as it is.
    const long value = angle ? slider->GetValue() - AngleLimit : slider->GetValue();
    UIBase* control = Control(angle ? AngleKey : DarknessKey);
    if (control == nullptr)
        return;
    // m_bBusy stops the rule from redrawing and m_bFilling drops the field's own report, so one
    // slider step writes the watermark once and redraws once, by the direct call below.
    m_bBusy = true;
    m_bFilling = true;
    control->SetUISelection(value);
    m_bFilling = false;
    UpdateUI(control, /*fromUI=*/false);
    m_pPreview->UpdatePreview();
    m_bBusy = false;
}

void JPDlgWatermark::OnButton(wxCommandEvent& event)
{
    // PickupColor stores the colour through the controls' rules, which ask for no redraw when the
    // program sets them, so a confirmed choice is drawn here.
    if (PickupColor(m_pPreview->GetFontColor()))
        m_pPreview->UpdatePreview();
    event.Skip();
}

bool JPDlgWatermark::PickupColor(const wxColour& start)
{
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    wxColourData fallback;
    // A reference, so with a session configuration the dialog's data, custom colours included, is
    // kept there for the next time. Otherwise it lives in the local object and is gone on return.
    wxColourData& data = config != nullptr ? config->m_colourData : fallback;
    data.SetColour(start);
    wxColourDialog dialog(this, &data);
    dialog.SetTitle(Tr("Color"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    data = dialog.GetColourData();
    const wxColour chosen = data.GetColour();
    // Packs the parts as 0xRRGGBB, the layout SetColorSetting takes apart; wxColour's own packed
    // value has red in the lowest byte.
    SetColorSetting(chosen.Red() * 65536L + chosen.Green() * 256L + chosen.Blue());
    return true;
}

void JPDlgWatermark::OnAngle(wxCommandEvent&)
{
    // The event's data isn't used: the angle is read from the watermark, which must already hold
    // the new value when the event arrives.
    SetAngleSettings();
}

void JPDlgWatermark::OnPosition(wxCommandEvent&)
{
    SetPositionSettings();
}

// --- Paper ---

wxSize JPDlgWatermark::GetPreviewPaperSize(long session)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    if (owner == nullptr)
        return wxSize(0, 0);
    const QnControlInfo& model = *owner->GetControlInfo();
    CStdStr<wchar_t> size;
    (void)model.GetControlCurrentSetting(L"*PageSize", size);
    // With a print size option in the model, the page size key is first looked up among the print
    // sizes. If it isn't one of them, its display name is taken from the page sizes and used to
    // find the key of a custom size with that name.
    if (model.FindQnControlFromKeyword(L"*QnPrintSize") != nullptr) {
        CStdStr<wchar_t> name;
        if (model.GetControlOptionNameFromKey(L"*QnPrintSize", size, name, -1) < 0) {
            (void)model.GetControlOptionName(L"*PageSize", size, name);
            (void)model.GetControlOptionKeyFromName(QnControlInfo::GetCustomPageSizeKey(), name,
                                                    size, -1);
        }
    }
    // Both start at 0, so a size the model can't resolve comes back as 0 x 0, which CreatePreview
    // treats as unknown paper.
    int32_t width = 0;
    int32_t height = 0;
    (void)model.GetPaperSizeDimension(size, width, height, PointUnit);
    return wxSize(width, height);
}
