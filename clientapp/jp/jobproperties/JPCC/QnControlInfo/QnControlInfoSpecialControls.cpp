// Special controls and UI types: what the model adds to or changes in a loaded description file's
// controls, the UI types that choose a control's editor, and the keyword choices between
// alternative controls.

#include "QnControlInfo.h"

#include "QnGroupControl.h"
#include "QnOptionControl.h"
#include "QnPageRangeControl.h"
#include "QnValueControl.h"

#include <initializer_list>

namespace {

// Keywords and option keys are matched as whole strings, so the leading '*' is part of the name.
const wchar_t* const PageSizeKeyword = L"*PageSize";
const wchar_t* const PrintSizeKeyword = L"*QnPrintSize";
const wchar_t* const CustomPrintSizeOptionKey = L"CustomPrintSize";
const wchar_t* const ScaleKeyword = L"*QnScale";
const wchar_t* const BookMarginMMKeyword = L"*QnBookMargin";
const wchar_t* const BookSpineMMKeyword = L"*QnBookSpine";
// Must be constexpr, not just a const pointer: the constexpr table TabAndNUpUITypes reads it, and
// a plain const pointer cannot be used in a constant expression.
constexpr const wchar_t* PointUnit = L"Point";
constexpr const wchar_t* MMUnit = L"MM";

// UI types given whenever the control exists.
struct FixedUIType
{
    const wchar_t* keyword;
    CTRL_UITYPE uiType;
    // Handed to SetControlUIType with the type. An empty unit leaves the control's values
    // unconverted.
    const wchar_t* unit;
};
constexpr FixedUIType TimeAndMasterUITypes[] = {
    {L"*QuarnPrintTime", UITypeDateTime, L""},
    {L"*QnVDPFilePath", UITypeFilePath, L""},
    {L"*QnUseMaster", UITypeMasterChooser, L""},
    {L"*QnMailboxNum", UITypeMailboxNumber, L""},
};
constexpr FixedUIType TabAndNUpUITypes[] = {
    {L"*QnMMTabIndent", UITypeUnitValue, PointUnit},
    {L"*QnMMTabImageX", UITypeUnitValue, PointUnit},
    {L"*QnNUpOption", UITypeNUp, L""},
};

// The first of the keywords that names a control of the model, else empty.
CStdStr<wchar_t> FirstControlOf(const QnControlInfo& model,
                                std::initializer_list<const wchar_t*> keywords)
{
    // The order of the list is the order of preference: with {"*QnPageRange", "*QnPrange"} a model
    // that has both controls gives "*QnPageRange".
    for (const wchar_t* keyword : keywords) {
        if (model.FindQnControlFromKeyword(keyword) != nullptr)
            return keyword;
    }
    return CStdStr<wchar_t>();
}

} // namespace

// Changes controls that are already loaded, so it must run after the description file has been
// read. The page size, print size, scale and page range steps each do nothing when their control
// is not an option control of the model.
void QnControlInfo::InitSpecialControls()
{
    if (QnOptionControl* pageSize = FindOptionControl(PageSizeKeyword))
        pageSize->AddOption(KeyValue(GetCustomPageSizeOptionKey(), L""), /*atFront=*/false);
    if (QnOptionControl* printSize = FindOptionControl(PrintSizeKeyword)) {
        // A negative result means that the option could not be named, and it is then added. An
        // option the file already declares gets the empty name instead of a second entry with the
        // same key.
        if (printSize->SetOptionName(CustomPrintSizeOptionKey, L"") < 0)
            printSize->AddOption(KeyValue(CustomPrintSizeOptionKey, L""), /*atFront=*/false);
    }
    (void)CreateNumCopiesControl();
    // The looseleaf options are created in the scopes other than the driver's.
    if (m_scope != ScopeDriver)
        (void)CreateLooseleafOptions();
    ReplaceWithScaleRangeControl();
    ReplaceWithPageRangeControl();
}

void QnControlInfo::ReplaceWithScaleRangeControl()
{
    // The new control is built from the old one. Arguments are evaluated before the call, so the
    // old control is still in the model while its replacement is made.
    if (QnOptionControl* scale = FindOptionControl(ScaleKeyword))
        (void)m_groupControl->ReplaceControl(scale, CreateScaleRangeControl(*scale));
}

void QnControlInfo::ReplaceWithPageRangeControl()
{
    const CStdStr<wchar_t> keyword = GetPageRangeKey();
    // GetPageRangeKey is empty when the model has neither page range keyword; the lookup is then
    // skipped and nothing is replaced.
    if (QnOptionControl* pageRange = keyword.empty() ? nullptr : FindOptionControl(keyword))
        (void)m_groupControl->ReplaceControl(pageRange,
                                             std::make_unique<QnPageRangeControl>(*pageRange));
}

// Results of SetControlUIType are ignored on purpose: it fails for a keyword without a control,
// and a description file need not declare all the controls named here.
void QnControlInfo::InitSpecialUITypes()
{
    const CStdStr<wchar_t> scaleToFit = GetScaleToFitKey();
    // The scale type is given to both controls or to neither. If one is missing or hidden, the
    // other keeps the type it had, and the printer default option of the scale-to-fit control is
    // not disabled.
    if (FindQnControlFromKeyword(scaleToFit) != nullptr &&
        FindQnControlFromKeyword(ScaleKeyword) != nullptr && !IsControlHidden(scaleToFit) &&
        !IsControlHidden(ScaleKeyword)) {
        (void)EnableControlPrinterDefault(scaleToFit, false);
        (void)SetControlUIType(scaleToFit, UITypeScale, L"");
        (void)SetControlUIType(ScaleKeyword, UITypeScale, L"");
    }
    // One keyword is tried for the page size type, not both: the print size when the driver scope
    // has that control, else "*PageSize".
    if (m_scope == ScopeDriver && FindQnControlFromKeyword(PrintSizeKeyword) != nullptr)
        (void)SetControlUIType(PrintSizeKeyword, UITypePageSize, L"");
    else
        (void)SetControlUIType(PageSizeKeyword, UITypePageSize, L"");
    (void)SetControlUIType(L"*QnPCMID", UITypePaperCatalog, L"");
    if (!IsCorvane())
        (void)SetControlUIType(GetColorModeKey(), UITypeColorMode, L"");
    (void)SetControlUIType(GetPageRangeKey(), UITypePageRange, L"");
    for (const FixedUIType& fixed : TimeAndMasterUITypes)
        (void)SetControlUIType(fixed.keyword, fixed.uiType, fixed.unit);
    // The unit follows from the keyword that was found: "*QnBookMargin" is measured in MM,
    // "*QnBookMarginFloatPoints" in Point. The spine below works the same way, so a new keyword in
    // GetBookMarginKey or GetBookSpineKey needs its unit decided here too.
    const CStdStr<wchar_t> margin = GetBookMarginKey();
    (void)SetControlUIType(margin, UITypeUnitValue,
                           margin == BookMarginMMKeyword ? MMUnit : PointUnit);
    const CStdStr<wchar_t> spine = GetBookSpineKey();
    (void)SetControlUIType(spine, UITypeUnitValue,
                           spine == BookSpineMMKeyword ? MMUnit : PointUnit);
    for (const FixedUIType& fixed : TabAndNUpUITypes)
        (void)SetControlUIType(fixed.keyword, fixed.uiType, fixed.unit);
}

// A unit is given to value controls only: a description file may declare a measurement keyword
// as a pick list, which then just takes the UI type.
int32_t QnControlInfo::SetControlUIType(const std::wstring& keyword, CTRL_UITYPE uiType,
                                        const CStdStr<wchar_t>& unit)
{
    QnControl* control = FindQnControlFromKeyword(keyword);
    // Nothing is created for an unknown keyword. The failure lets a caller tell a missing control
    // from one whose type was set.
    if (control == nullptr)
        return kModelResultFailed;
    control->SetUIType(uiType);
    if (uiType == UITypeUnitValue && !unit.empty() &&
        control->GetSettingType() == kSettingTypeValue) {
        // The setting type tested above is what makes this cast valid; a pick list is a different
        // class and must not get here.
        auto* value = static_cast<QnValueControl*>(control);
        value->SetPrecision(3);
        value->ConvertUnits(unit, PointUnit);
    }
    return kModelResultOk;
}

CStdStr<wchar_t> QnControlInfo::GetControlFlags(const std::wstring& keyword) const
{
    // An unknown keyword and a control without flags both give an empty string, so the result
    // cannot be used to test whether a control exists.
    const QnSettingControl* control = FindSettingControl(keyword);
    return control != nullptr ? control->GetFlags() : CStdStr<wchar_t>();
}

void QnControlInfo::SetLocalizeString(const CStdStr<wchar_t>& firstKey,
                                      const CStdStr<wchar_t>& secondKey,
                                      const CStdStr<wchar_t>& text)
{
    // The two keys have different meanings by case. With an empty first key, the second names a
    // control or, failing that, a group. Otherwise the first key is a control and the second its
    // option, or, when no such option can be named, a group and its subgroup. Watermark names are
    // put in brackets, "Draft" becoming "[Draft]", and have no subgroup fallback.
    if (firstKey.empty()) {
        if (SetControlName(secondKey, text) < 0)
            (void)SetGroupName(secondKey, text);
    } else if (firstKey == L"*Qn_WATERMARK") {
        (void)SetControlOptionName(firstKey, secondKey, L"[" + text + L"]");
    } else if (SetControlOptionName(firstKey, secondKey, text) < 0) {
        (void)SetSubGroupName(firstKey, secondKey, text);
    }
}

void QnControlInfo::AddOptionNameToTranslate(const CStdStr<wchar_t>& keyword,
                                             const KeyValue& option)
{
    // Adds two entries that belong together: the keyword with an empty value, then the option.
    // Three options of one control therefore make six entries, with the keyword repeated before
    // each option, and the order must be kept for a reader to know whose option it is.
    m_addedControls.emplace_back(keyword, L"");
    m_addedControls.push_back(option);
}

int32_t QnControlInfo::EnableControlPrinterDefault(const std::wstring& keyword, bool enabled)
{
    // The key of the printer default option is asked for by keyword, since it belongs to the
    // control and is not one constant here.
    return SetControlOptionEnabled(keyword, GetPrinterDefaultOption(keyword), enabled);
}

// --- Keyword choices ---

CStdStr<wchar_t> QnControlInfo::GetPageRangeKey() const
{
    return FirstControlOf(*this, {L"*QnPageRange", L"*QnPrange"});
}

bool QnControlInfo::IsPageRangeControl(const std::wstring& keyword) const
{
    // True for the keyword that GetPageRangeKey prefers: in a model that has both controls,
    // "*QnPrange" gives false.
    return keyword == GetPageRangeKey();
}

CStdStr<wchar_t> QnControlInfo::GetScaleToFitKey() const
{
    // Unlike the choices made by FirstControlOf, this one is never empty: "*QnFitToPrint" is
    // returned without checking that it exists. Callers must look the control up themselves, as
    // InitSpecialUITypes does.
    return FindQnControlFromKeyword(L"*QnAutoScaling") != nullptr ? L"*QnAutoScaling"
                                                                  : L"*QnFitToPrint";
}

CStdStr<wchar_t> QnControlInfo::GetBookMarginKey() const
{
    // The millimetre keyword wins when both exist. InitSpecialUITypes compares the result with it
    // to choose the unit.
    return FirstControlOf(*this, {BookMarginMMKeyword, L"*QnBookMarginFloatPoints"});
}

CStdStr<wchar_t> QnControlInfo::GetBookSpineKey() const
{
    return FirstControlOf(*this, {BookSpineMMKeyword, L"*QnBookSpineFloatPoints"});
}

CStdStr<wchar_t> QnControlInfo::GetBookSubsetKey() const
{
    return FirstControlOf(*this, {L"*QnBMNumPage", L"*QnBookNumSheetPerSubset"});
}

CStdStr<wchar_t> QnControlInfo::GetBookCenteringKey() const
{
    return FirstControlOf(*this, {L"*QnCentering", L"*QnBookCentering"});
}

void QnControlInfo::GetBookletCoverKeys(std::vector<CStdStr<wchar_t>>& keywords) const
{
    // Appends to the caller's list without clearing it, and without checking that the model has
    // the controls.
    keywords.emplace_back(L"*QnBookFrCover");
    keywords.emplace_back(L"*QnBookBkCover");
}

CStdStr<wchar_t> QnControlInfo::GetColorModeKey() const
{
    // Empty without the expert info, whether or not the model has the color mode control.
    return m_tintwellExpertInfo != nullptr ? L"*QnColorMode" : L"";
}

bool QnControlInfo::IsBalanceControls(const std::wstring& keyword) const
{
    // Membership is decided by the group the control is in, not by its keyword; an unknown keyword
    // gives false.
    const QnControl* control = FindQnControlFromKeyword(keyword);
    return control != nullptr && control->GetGroupKeyword() == L"FPTundra";
}
