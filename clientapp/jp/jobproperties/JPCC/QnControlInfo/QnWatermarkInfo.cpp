/*
 * Keeps a model's list of watermarks in step with the options of the control that picks them. The
 * constructor builds the group or sub-group and the controls, with "None" as the first option.
 * From then on AddWatermark appends to both sides and DeleteWatermark removes from both, so number
 * n means option index n and list element n - 1. WatermarkChoiceControl relies on this pairing
 * when it turns option keys into numbers for jobs and back. The factor kept here is given to new
 * watermarks and passed on to listed ones.
 */
#include "QnWatermarkInfo.h"

#include "QnControlInfo.h"
#include "QnOptionControl.h"
#include "QnWatermark.h"
#include "StrUtl.h"
#include "propdeck.h"

#include <wx/intl.h>

#include <algorithm>
#include <string>

namespace {

const wchar_t* const StampingGroup = L"FPStamping";
const wchar_t* const WatermarkSubGroup = L"FPWatermark";
const wchar_t* const WatermarkKeyword = L"*Qn_WATERMARK";
const wchar_t* const FirstPageOnlyKeyword = L"*Qn_WATERMARK_FIRSTPAGEONLY";
const wchar_t* const TransparentKeyword = L"*Qn_WATERMARK_TRANSPARENT";
const wchar_t* const WatermarkFlag = L"Watermark";
const wchar_t* const NoneOptionKey = L"0";
constexpr int32_t ColorDefault = 0x787878;
constexpr int32_t GrayDefault = 0x404040;

// "*Qn_WATERMARK". Its options after "None" follow the watermark list, so a watermark's number
// is its option's index. Jobs keep the number (the outside form): it is what the list of
// settings strings saved with them gives back when they are loaded again, while the option keys
// (the form the controls use) outlive deletions.
class WatermarkChoiceControl : public QnOptionControl
{
public:
    using QnOptionControl::QnOptionControl;

    // With the option keys "0", "1" and "3", the key "3" has index 2 and is stored as "2". "None"
    // and unknown keys are left as they are, and the result is still kModelResultOk.
    int32_t ConvertFromUI(CStdStr<wchar_t>& setting) const override
    {
        const QnOption* option = GetOptionByOptionKeyword(setting);
        int32_t number = 0;
        if (option != nullptr && GetOptionIndex(option, number) == kModelResultOk && number > 0)
            setting = std::to_wstring(number);
        return kModelResultOk;
    }

    int32_t ConvertToUI(CStdStr<wchar_t>& setting) const override
    {
        const int32_t number = ATOI(setting.c_str());
        // Comparing with the number written out again accepts only its plain form: "02" or "2x" is
        // not taken for the number 2 and stays unchanged.
        if (number > 0 && setting == std::to_wstring(number))
            (void)GetOptionByIndex(number, setting);
        return kModelResultOk;
    }
};

// The translation of the module's catalog "jp" when a toolkit locale is set up, else the
// English text; callers mark the text for the text extraction with wxTRANSLATE. Only "jp" is
// asked: other catalogs of the process are in the desktop's language.
CStdStr<wchar_t> CatalogText(const wchar_t* english)
{
    if (wxGetLocale() == nullptr)
        return english;
    return wxGetTranslation(english, "jp").ToStdWstring();
}

// `defaultKey` has to be "False" or "True", the keys of the two options created here. Only the
// option names go through the catalog; `name` is passed on as given.
void AddSwitchControl(QnControlInfo* model, const wchar_t* keyword, const wchar_t* name,
                      const wchar_t* defaultKey, const CStdStr<wchar_t>& subGroup)
{
    QnControl* control = model->CreateControl(StampingGroup, UITypeBoolean, WatermarkFlag,
                                              KeyValue(keyword, name), /*atFront=*/false);
    auto* switchControl = QnControlInfo::ToOptionControl(control);
    if (switchControl == nullptr)
        return;
    (void)switchControl->CreateOptions(
        {KeyValue(L"False", CatalogText(wxTRANSLATE(L"No"))),
         KeyValue(L"True", CatalogText(wxTRANSLATE(L"Yes")))});
    switchControl->SetSubGroupKeyword(subGroup);
    (void)switchControl->SetPPDDefault(defaultKey, L"");
}

// One more than the highest number among the option keys, so that no two options share a key.
CStdStr<wchar_t> NextWatermarkKey(const QnOptionControl& control)
{
    // Starting at 0 gives the first watermark the key "1". Keys 0, 1 and 3 give "4", while a key
    // freed by deleting the highest option is given out again.
    int32_t highest = 0;
    for (const auto& option : control.GetOptions())
        highest = std::max(highest, ATOI(option->GetKey().c_str()));
    return std::to_wstring(highest + 1);
}

} // namespace

// `model` must not be null: its default font is read before the body runs.
QnWatermarkInfo::QnWatermarkInfo(QnControlInfo* model, bool colorSupported,
                                 bool positionSupported)
    : m_bColorSupported(colorSupported), m_bPositionSupported(positionSupported),
      m_strFontName(model->GetDefaultFont())
{
    InitControls(model);
}

QnWatermarkInfo::~QnWatermarkInfo() = default;

void QnWatermarkInfo::InitControls(QnControlInfo* model)
{
    // Stays empty when the stamping group is created here, so the controls then belong to no
    // sub-group; in a group that already exists they go under "FPWatermark".
    CStdStr<wchar_t> subGroup;
    if (model->FindGroup(StampingGroup)) {
        std::vector<KeyValue> subGroups;
        model->GetSubGroups(StampingGroup, subGroups);
        if (StrUtl::FindKey(subGroups, WatermarkSubGroup, /*byValue=*/false) < 0)
            (void)model->CreateSubGroup(StampingGroup, KeyValue(WatermarkSubGroup, L"Watermark"),
                                        L"");
        subGroup = WatermarkSubGroup;
    } else {
        (void)model->CreateGroup(KeyValue(StampingGroup, L"Stamping"), /*atFront=*/false);
    }

    QnControl* choice = model->AddControl(
        std::make_unique<WatermarkChoiceControl>(model, StampingGroup,
                                                 KeyValue(WatermarkKeyword, L"Watermark"),
                                                 UITypeList, WatermarkFlag),
        /*atFront=*/false);
    m_pWatermarkControl = QnControlInfo::ToOptionControl(choice);
    // "None" has to be the first option added: it takes index 0, which makes the index of each
    // later option equal to its watermark's number.
    if (m_pWatermarkControl != nullptr) {
        (void)m_pWatermarkControl->AddOption(KeyValue(NoneOptionKey, L"None"), /*atFront=*/false);
        m_pWatermarkControl->SetSubGroupKeyword(subGroup);
        (void)m_pWatermarkControl->SetPPDDefault(NoneOptionKey, L"");
    }

    AddSwitchControl(model, FirstPageOnlyKeyword, L"First Page Only", L"False", subGroup);
    // Only a PCL model gets this switch, and its default is "True", unlike the first-page switch.
    if (model->GetPdl() == PdlPcl)
        AddSwitchControl(model, TransparentKeyword, L"Transparent", L"True", subGroup);
}

bool QnWatermarkInfo::CheckIndex(int32_t number) const
{
    return number >= 1 && number <= GetWatermarkCount();
}

// The list keeps ownership, so the pointer is valid only until that watermark is deleted.
QnWatermark* QnWatermarkInfo::GetWatermark(int32_t number) const
{
    return CheckIndex(number) ? m_watermarks[number - 1].get() : nullptr;
}

int32_t QnWatermarkInfo::GetWatermark(int32_t number, CStdStr<wchar_t>& settings) const
{
    const QnWatermark* watermark = GetWatermark(number);
    if (watermark == nullptr)
        return kModelResultFailed;
    settings = watermark->GetSettings();
    return kModelResultOk;
}

std::unique_ptr<QnWatermark> QnWatermarkInfo::GetNewWatermark() const
{
    // Passing the list's current factor matters because SetFactor below reaches only watermarks
    // already in the list.
    return std::make_unique<QnWatermark>(m_strFontName,
                                         m_bColorSupported ? ColorDefault : GrayDefault, m_nFactor);
}

void QnWatermarkInfo::AddWatermark(std::unique_ptr<QnWatermark> watermark)
{
    if (watermark == nullptr)
        return;
    // The option is added first because it needs the watermark's text, and the pointer is empty
    // once it has been moved into the list.
    if (m_pWatermarkControl != nullptr)
        (void)m_pWatermarkControl->AddOption(
            KeyValue(NextWatermarkKey(*m_pWatermarkControl), watermark->GetText()),
            /*atFront=*/false);
    m_watermarks.push_back(std::move(watermark));
}

void QnWatermarkInfo::AddWatermark(const CStdStr<wchar_t>& settings)
{
    // Starting from a new watermark means that fields missing from a short string keep the list's
    // defaults, such as font and colour.
    std::unique_ptr<QnWatermark> watermark = GetNewWatermark();
    watermark->SetSettings(settings);
    AddWatermark(std::move(watermark));
}

void QnWatermarkInfo::AddWatermarks(const std::vector<CStdStr<wchar_t>>& settings)
{
    for (const CStdStr<wchar_t>& one : settings)
        AddWatermark(one);
}

void QnWatermarkInfo::DeleteWatermark(int32_t number)
{
    if (!CheckIndex(number))
        return;
    // The option index is `number` itself because "None" holds index 0, while the list element is
    // number - 1. Deleting number 2 of three removes option 2 and element 1; the third watermark
    // becomes number 2 but keeps its key.
    if (m_pWatermarkControl != nullptr)
        (void)m_pWatermarkControl->DeleteOption(number, /*removeConstraints=*/true);
    m_watermarks.erase(m_watermarks.begin() + (number - 1));
}

void QnWatermarkInfo::Reset()
{
    // Counting down removes the last entry each time, so no remaining number shifts. Counting up
    // would skip entries: after deleting 1, the former 2 is the new 1.
    for (int32_t number = GetWatermarkCount(); number >= 1; --number)
        DeleteWatermark(number);
}

void QnWatermarkInfo::SetFactor(int32_t factor)
{
    if (factor == m_nFactor)
        return;
    // Watermarks added later start with this factor; each listed one converts its positions from
    // its own old factor, so from 1 to 100 a position of 72 becomes 7200.
    m_nFactor = factor;
    for (const auto& watermark : m_watermarks)
        watermark->SetFactor(factor);
}
