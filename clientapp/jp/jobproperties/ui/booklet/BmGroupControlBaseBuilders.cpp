// The control blocks the booklet pages share: creep, page alignment, paper size, subset size and
// the combined paper-size block with its preview.
#include "BmGroupControlBase.h"

#include "BmUpdateType.h"
#include "JPUIBMPaperSize.h"

#include "JPUICheckBox.h"
#include "JPUIComboBox.h"
#include "JPUIMargin.h"
#include "JPUIRadioButton.h"
#include "JPUISimplexCheckBox.h"

#include "JPCtrlData.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

const wchar_t* const CreepKey = L"*QnBookletCreep";
const wchar_t* const CreepBoxKey = L"CreepComp";
const wchar_t* const DuplexKey = L"*QnDuplex";
const wchar_t* const ReduceKey = L"*QnBookletReduce";
const wchar_t* const SimplexKey = L"*DummySimplexKey";
constexpr int CreepPicture = 30;
constexpr int AlignPictureSide = 130;
constexpr int PreviewWidth = 200;
constexpr int StyleNoName = 2;
constexpr int StyleNameBesideWithIcon = 5;
constexpr int StyleLabelled = 20;
constexpr int StylePaperSize = 12288;

// A new bitmap has undefined pixels, so it is painted white before use. Both wizard alignment
// pictures start from this square until real ones are set.
wxBitmap BlankBitmap(int side)
{
    wxBitmap bitmap(side, side);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The bitmap must leave the DC before it is handed out, since a bitmap still selected into one
    // DC can't be used freely elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

// --- Creep ---

wxSizer* BmGroupControlBase::CreateCreepUI(long session, wxWindow* parent, bool boxed)
{
    // Boxed, the block gets a titled frame with an explanation and a picture, as a wizard page
    // wants it. Unboxed, it is only a separating line, so that it can sit at the foot of another
    // box. Both forms end with the same check box row, and m_creepSizer keeps the outer sizer.
    if (boxed) {
        m_creepSizer =
            new wxStaticBoxSizer(wxVERTICAL, parent, UILanguageManager::Localize1("Creep"));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(UIBase::CreateStaticUI(
            parent,
            UILanguageManager::Localize1(
                "When multiple sheets of papers are folded along the\nspine, the inner pages "
                "will tend to \"creep\", risking that\nsome of the page content may be cropped "
                "when the\nbooklet is trimmed. To prevent this, select creep\ncompensation for "
                "adjustment."),
            /*useUIFace=*/true));
        row->Add(
            new wxStaticBitmap(parent, wxID_ANY, GetGlobalData()->GetBookletBundle(CreepPicture)),
            0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
        m_creepSizer->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    } else {
        m_creepSizer = new wxBoxSizer(wxVERTICAL);
        m_creepSizer->Add(new wxStaticLine(parent), 0, wxEXPAND);
    }
    m_creepSizer->Add(CreateCompensateCreepUI(session, parent), 0, wxTOP | wxLEFT | wxRIGHT, 10);
    return m_creepSizer;
}

// Builds the "Compensate creep" row from a check box that turns compensation on and a drop-down
// that sets its level. Both controls are registered even when there are no levels, so code that
// looks them up still finds them.
wxSizer* BmGroupControlBase::CreateCompensateCreepUI(long session, wxWindow* parent)
{
    const CStdStr<wchar_t> label = UILanguageManager::Localize1("Compensate creep").ToStdWstring();
    const std::vector<CStdStr<wchar_t>> names = CreepLevelNames();

    auto* box = new JPUICheckBox(session, parent, CreepBoxKey, label, StyleNoName);
    auto* combo = new JPUIComboBox(session, parent, CreepKey, label, names, StyleNoName);
    combo->SetUISelection(0L);
    // Ties the box to the drop-down by its UI id, so the drop-down has to exist before this call.
    box->AddUpdateUIInfo(BmUpdateType::Creep, combo->GetUIId());
    Register(box, parent, /*dialog=*/false);
    Register(combo, parent, /*dialog=*/false);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(box, 0, wxTOP, 2);
    // A printer without creep levels leaves nothing to choose: no empty drop-down, and none that
    // showing the row would show again; the box stays unticked and greyed.
    if (names.empty()) {
        combo->Hide();
        combo->EnableUI(false);
        box->EnableUI(false);
    } else {
        row->Add(combo, 0, wxLEFT, 2);
    }
    return row;
}

// Lists the level names without the one that belongs to the "False" option, because the check box
// already stands for off. With names {None, Small, Large} and "False" shown as None, the result is
// {Small, Large}. A negative return means there is no "False" option, and the list stays whole.
// Matching is by displayed name, so another level with that same text would go too.
std::vector<CStdStr<wchar_t>> BmGroupControlBase::CreepLevelNames() const
{
    std::vector<CStdStr<wchar_t>> names;
    Model().GetControlOptionNames(CreepKey, names);
    CStdStr<wchar_t> offName;
    if (Model().GetControlOptionNameFromKey(CreepKey, L"False", offName, -1) >= 0)
        names.erase(std::remove(names.begin(), names.end(), offName), names.end());
    return names;
}

// --- Page alignment ---

wxSizer* BmGroupControlBase::CreatePageAlignmentUI(long session, wxWindow* parent, bool wizard,
                                                   bool dialog)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent,
                                     wizard ? UILanguageManager::Localize1("Align pages")
                                            : UILanguageManager::Localize1("Page Alignment"));
    // The centering buttons are left out in a dialog, and also where the model has no centering
    // key.
    const CStdStr<wchar_t> centeringKey = Model().GetBookCenteringKey();
    if (!dialog && !centeringKey.empty()) {
        int gap = 6;
        if (wizard) {
            std::vector<CStdStr<wchar_t>> names;
            Model().GetControlOptionNames(centeringKey, names);
            // Makes the first name plus the gap as wide as one picture, so the second button
            // starts near the second picture: a name 50 wide gives a gap of 130 - 50 = 80.
            gap = AlignPictureSide - (names.empty() ? 0 : TextWidth(wxString(names[0]), parent));
        }
        auto* buttons = new JPUIRadioButton(session, parent, centeringKey,
                                            wizard ? StyleNoName : StyleNameBesideWithIcon, gap);
        buttons->AddUpdateUIInfo(BmUpdateType::Centering, wxID_ANY);
        PositionIcon(buttons);
        Register(buttons, parent, /*dialog=*/false);
        box->AddSpacer(4);
        box->Add(buttons, 0, wxLEFT, 10);
    }
    if (wizard) {
        // Blank placeholders of the final size, so the page can be laid out before the pictures
        // are known. BmPageAlignGroupControl::UpdateBitmaps fills both later through these
        // members.
        m_firstBitmap = new wxStaticBitmap(parent, wxID_ANY, BlankBitmap(AlignPictureSide));
        m_secondBitmap = new wxStaticBitmap(parent, wxID_ANY, BlankBitmap(AlignPictureSide));
        auto* pictures = new wxBoxSizer(wxHORIZONTAL);
        pictures->Add(m_firstBitmap);
        pictures->Add(m_secondBitmap, 0, wxLEFT, 20);
        box->AddSpacer(4);
        box->Add(pictures, 0, wxLEFT | wxRIGHT, 16);
        box->Add(new wxStaticLine(parent), 0, wxEXPAND | wxTOP, 10);
    }
    const CStdStr<wchar_t> marginKey = Model().GetBookMarginKey();
    // HasPageAlignmentUI makes this same test. Change the two together, or a page may show an
    // empty box or lose its margin field.
    if (!marginKey.empty() && Model().FindQnControlFromKeyword(marginKey) != nullptr) {
        auto* margin = new JPUIMargin(
            session, parent, marginKey,
            UILanguageManager::Localize1("Increase gutter by").ToStdWstring(), StyleLabelled,
            /*showRange=*/false);
        Register(margin, parent, dialog);
        box->Add(margin, 0, wxALL, 10);
    }
    if (dialog) {
        box->AddSpacer(6);
        box->Add(new wxStaticLine(parent), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
        auto* duplex = new JPUIComboBox(session, parent, DuplexKey, 0);
        duplex->AddUpdateUIInfo(BmUpdateType::CoverInput, wxID_ANY);
        Register(duplex, parent, dialog);
        box->Add(duplex, 0, wxTOP | wxLEFT | wxRIGHT, 10);
    }
    // The wizard page adds its own boxed creep block beside this one, and a dialog shows none, so
    // only the plain page appends it here.
    if (!wizard && !dialog)
        box->Add(CreateCreepUI(session, parent, /*boxed=*/false), 0, wxEXPAND | wxLEFT | wxRIGHT,
                 10);
    return box;
}

// Tells a page whether there is a centering or a margin option to show, so that it can skip the
// alignment box altogether. The margin key alone is not enough: the model must also have a control
// for it.
bool BmGroupControlBase::HasPageAlignmentUI() const
{
    const CStdStr<wchar_t> marginKey = Model().GetBookMarginKey();
    return !Model().GetBookCenteringKey().empty() ||
           (!marginKey.empty() && Model().FindQnControlFromKeyword(marginKey) != nullptr);
}

// --- Paper size and subset size ---

wxSizer* BmGroupControlBase::CreatePaperSizeUI(long session, wxWindow* parent, bool wizard,
                                               bool dialog)
{
    auto* box =
        new wxStaticBoxSizer(wxVERTICAL, parent, UILanguageManager::Localize1("Paper Size"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* paperSize = new JPUIBMPaperSize(session, parent, GetPaperSizeKey(), StylePaperSize);
    Register(paperSize, parent, dialog);
    paperSize->AddUpdateUIInfo(BmUpdateType::PaperSize, wxID_ANY);
    row->Add(paperSize, 0, wxLEFT | wxRIGHT, 10);

    if (!wizard && Model().FindQnControlFromKeyword(ReduceKey) != nullptr) {
        auto* reduce = new JPUICheckBox(session, parent, ReduceKey, StyleNoName);
        Register(reduce, parent, dialog);
        row->Add(reduce, 0, wxALL, 10);
    }
    if (IsAdvancedUI() && Model().IsBookletPBVer3_1() &&
        Model().FindQnControlFromKeyword(DuplexKey) != nullptr) {
        // There is one simplex box for the whole page, found by its keyword. If it exists already,
        // it is taken out of its old sizer and reused, since wxWidgets allows a window in only one
        // sizer at a time. Detach leaves the window itself alive.
        JPUIBase* simplex = GetUIBaseFromKeyword(SimplexKey);
        if (simplex == nullptr) {
            simplex = new JPUISimplexCheckBox(session, parent, StyleNoName);
            Register(simplex, parent, dialog);
        } else if (wxSizer* holder = simplex->GetContainingSizer()) {
            holder->Detach(simplex);
        }
        row->Add(simplex, 0, wxALL, 10);
    }
    box->Add(row);
    return box;
}

// A sizer is returned even when the model has no subset key. It then holds only the frame or the
// separating line, so callers may add the result without a null test.
wxSizer* BmGroupControlBase::CreateSubSetSizeUI(long session, wxWindow* parent, bool boxed)
{
    wxSizer* sizer = nullptr;
    if (boxed) {
        sizer =
            new wxStaticBoxSizer(wxVERTICAL, parent, UILanguageManager::Localize1("Subset Size"));
    } else {
        sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticLine(parent), 0, wxEXPAND);
    }
    const CStdStr<wchar_t> subsetKey = Model().GetBookSubsetKey();
    if (subsetKey.empty())
        return sizer;
    auto* combo = new JPUIComboBox(session, parent, subsetKey, 0);
    AddUIBase(combo, /*inDialog=*/false);
    sizer->Add(combo, 0, boxed ? wxLEFT : wxTOP, 10);
    return sizer;
}

// --- The combined block ---

wxSizer* BmGroupControlBase::CreateCombinedUIs(long session, wxWindow* parent, bool wizard,
                                               bool dialog)
{
    wxSizer* paperSize = CreatePaperSizeUI(session, parent, wizard, dialog);
    wxSizer* alignment = CreatePageAlignmentUI(session, parent, wizard, dialog);
    // Needs both blocks complete, as their widths depend on the controls inside them.
    JPUIContainer::SetSameWidth(paperSize, alignment);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(paperSize, 0, wxEXPAND);
    left->Add(alignment, 0, wxEXPAND | wxTOP, 10);

    auto* right = new wxBoxSizer(wxVERTICAL);
    // The label shows no mnemonic: nothing on the page takes the key.
    right->Add(UIBase::CreateStaticUI(
        parent, WithoutMnemonic(Tr("Previe&w")), /*useUIFace=*/false));
    // Sizes the preview so that both columns end at the same height. The first 10 is the gap
    // between the left blocks, the 4 is the gap above the picture, and the right column holds only
    // its label at this point. With blocks 120 and 200 high and a label of 16, the picture gets
    // 120 + 200 + 10 - 16 - 4 = 310. Adding the picture before this line would spoil the sum.
    const int pictureHeight = paperSize->GetMinSize().GetHeight() +
                              alignment->GetMinSize().GetHeight() + 10 -
                              right->GetMinSize().GetHeight() - 4;
    // Starts without a bitmap but with a fixed size, which reserves the space. The lower limit of
    // 1 keeps the height positive when the left column is very short.
    m_firstBitmap = new wxStaticBitmap(parent, wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                       wxSize(PreviewWidth, std::max(pictureHeight, 1)));
    right->Add(m_firstBitmap, 0, wxTOP, 4);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left);
    row->Add(right, 0, wxLEFT, 10);
    return row;
}
