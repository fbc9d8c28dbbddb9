// The model's own constraint rules: what it derives from its knowledge of the maker's devices
// beyond the description file's constraint lines (N-up and scale to fit, booklet covers and
// trays, simplex, halftone screens, the print size that follows the page size, mixed media), and
// the small queries that go with them. A rule that misses a control or an option does less,
// never fails.

#include "QnControlInfo.h"

#include "QnConstraint.h"
#include "QnMixedMediaInfo.h"
#include "QnOptionControl.h"
#include "QnPaperCatalogInfo.h"
#include "QnRuntimeServices.h"
#include "QnTintwellExpertInfo.h"
#include "QnUnknownSetting.h"
#include "StrUtl.h"
#include "propdeck.h"

#include <cwchar>

namespace {

const wchar_t* const DuplexKeyword = L"*QnDuplex";
const wchar_t* const SimplexKeyword = L"*DummySimplexKey";
const wchar_t* const NUpKeyword = L"*QnNUpOption";
const wchar_t* const RipBookletKeyword = L"*QnRIPBooklet";
const wchar_t* const CoverInTypeKeyword = L"*QnBookCoverInType";
const wchar_t* const CoverTrayKeyword = L"*QnBookCoverTray";
const wchar_t* const PageSizeKeyword = L"*PageSize";
const wchar_t* const PrintSizeKeyword = L"*QnPrintSize";
const wchar_t* const HalftoneSwitchKeyword = L"*QnHTScreenCustom";
const wchar_t* const MixedMediaInUseKeyword = L"*QnMMInUse";

using Keys = std::vector<CStdStr<wchar_t>>;

bool StartsWith(const std::wstring& text, const wchar_t* head)
{
    return text.compare(0, std::wcslen(head), head) == 0;
}

// A constraint like `original`, held by no option yet, with its auto-solved flag clear.
QnConstraint* CopyConstraint(const QnConstraint& original)
{
    return new QnConstraint(original.GetControl(), original.GetOption(), original.GetEnabledFlag(),
                            original.IsAutoSolveAllowed(), original.IsOwnedByRecord());
}

// Enabled option keys of a control; none for a keyword that names no option control.
Keys EnabledKeys(const QnControlInfo& model, const std::wstring& keyword)
{
    Keys keys;
    (void)model.GetControlOptionKeys(keyword, keys);
    return keys;
}

} // namespace

void QnControlInfo::InitTintwellConstraint()
{
    if (m_tintwellExpertInfo != nullptr)
        m_tintwellExpertInfo->InitConstraints(m_convertPPD);
}

void QnControlInfo::InitRangeConstraints()
{
    QnSettingControl* halftoneSwitch = FindSettingControl(HalftoneSwitchKeyword);
    if (halftoneSwitch == nullptr)
        return;
    for (const wchar_t* keyword : {L"*QnHTScreenAngle", L"*QnHTScreenFreq"}) {
        QnSettingControl* screen = FindSettingControl(keyword);
        if (screen == nullptr)
            continue;
        screen->AddDisablingCondition(KeyValue(HalftoneSwitchKeyword, L"False"));
        halftoneSwitch->AddUpdateKeyValue(KeyValue(keyword, GetUnknownSetting()));
    }
}

int32_t QnControlInfo::InitSimplexControlInfo()
{
    if (!IsBookletPBVer3_1())
        return kModelResultOk;
    const KeyValue keywordAndName(SimplexKeyword, QnLocalize(L"Simplex"));
    if (CreateControl(L"FPBookletMaker", UITypeBoolean, L"", keywordAndName, /*atFront=*/true) !=
        nullptr) {
        m_addedControls.push_back(keywordAndName);
        (void)CreateControlOptions(SimplexKeyword, {{L"OFF", L"Off"}, {L"ON", L"On"}}, false);
    }
    AddConstraintsToSimplexFromDuplex();
    return kModelResultOk;
}

void QnControlInfo::AddConstraintsToSimplexFromDuplex()
{
    const QnOptionControl* duplex = FindOptionControl(DuplexKeyword);
    const QnOptionControl* simplex = FindOptionControl(SimplexKeyword);
    const QnOption* duplexOff =
        duplex != nullptr ? duplex->GetOptionByOptionKeyword(L"False") : nullptr;
    QnOption* simplexOn = simplex != nullptr ? simplex->GetOptionByOptionKeyword(L"ON") : nullptr;
    if (duplexOff == nullptr || simplexOn == nullptr)
        return;
    const std::vector<QnConstraint*> shared = duplexOff->GetConstraintList();
    (void)simplexOn->AddConstraints(shared);
}

void QnControlInfo::CreateNupScaleFitConstraints()
{
    QnOptionControl* nUp = FindOptionControl(NUpKeyword);
    QnOptionControl* scaleToFit = FindOptionControl(GetScaleToFitKey());
    if (nUp == nullptr || scaleToFit == nullptr)
        return;
    // Without "False", any real option of scale to fit stands in its place.
    QnOption* scaleOff = scaleToFit->GetOptionByOptionKeyword(L"False");
    for (const auto& option : nUp->GetOptions()) {
        if (!option->HasKeyword(L"1UP"))
            (void)AddConstraint(nUp, option.get(), scaleToFit, scaleOff, /*bothWays=*/true,
                                /*autoSolved=*/true);
    }
}

void QnControlInfo::SetBMDuplexConstraintAutoSolve()
{
    const QnOptionControl* booklet = FindOptionControl(RipBookletKeyword);
    if (booklet == nullptr)
        return;
    for (const auto& option : booklet->GetOptions()) {
        for (QnConstraint* constraint : option->GetConstraintList()) {
            if (constraint->GetControlKeyword() == DuplexKeyword)
                constraint->SetAutoSolved(true);
        }
    }
}

void QnControlInfo::CreateBookletCoverTrayConstraints()
{
    QnOptionControl* coverTray = FindOptionControl(CoverTrayKeyword);
    if (coverTray != nullptr) {
        // A cover tray inherits the installed-accessory constraints of the input tray (or the
        // output bin) of the same name.
        auto inheritInstallable = [this, coverTray](const QnOption& source, QnOption& target) {
            for (const QnConstraint* constraint : source.GetConstraintList()) {
                if (constraint->GetControl() != coverTray &&
                    IsInstallableInfoControl(constraint->GetControlKeyword()))
                    target.AddConstraint(CopyConstraint(*constraint));
            }
        };
        if (const QnOptionControl* inputSlot = FindOptionControl(L"*InputSlot")) {
            for (const auto& slot : inputSlot->GetOptions()) {
                if (QnOption* tray = coverTray->GetOptionByOptionKeyword(slot->GetKey()))
                    inheritInstallable(*slot, *tray);
            }
        }
        const QnOptionControl* outputBin = FindOptionControl(L"*QnOutputBin");
        const QnOption* bin =
            outputBin != nullptr ? outputBin->GetOptionByOptionKeyword(L"Outbin12") : nullptr;
        QnOption* perfectBinderTray = coverTray->GetOptionByOptionKeyword(L"PBTray");
        if (bin != nullptr && perfectBinderTray != nullptr)
            inheritInstallable(*bin, *perfectBinderTray);
    }
    (void)DisableConstraints(CoverTrayKeyword, PageSizeKeyword, /*disable=*/true);
}

void QnControlInfo::CreateBookletCoverInTypeConstraints()
{
    if (FindQnControlFromKeyword(CoverInTypeKeyword) == nullptr)
        return;
    // The input type and the other option forbid each other, unless the input type already is.
    auto tie = [this](const CStdStr<wchar_t>& inputType, const KeyValue& other) {
        const KeyValue typePair(CoverInTypeKeyword, inputType);
        bool constrained = false;
        (void)IsControlOptionConstrainedByOption(typePair, other, constrained);
        if (!constrained)
            (void)AddConstraint(typePair, other, /*bothWays=*/true, /*autoSolved=*/false);
    };
    const Keys inputTypes = EnabledKeys(*this, CoverInTypeKeyword);

    // A post-fuser tray can feed only a pre-printed cover.
    const Keys trays = EnabledKeys(*this, CoverTrayKeyword);
    Keys postFuserTrays;
    for (auto tray = trays.rbegin(); tray != trays.rend(); ++tray) {
        if (StartsWith(*tray, L"PostFuserTray") || *tray == L"PBTray" || *tray == L"Interposer")
            postFuserTrays.push_back(*tray);
    }
    for (const CStdStr<wchar_t>& inputType : inputTypes) {
        if (inputType == L"PrePrinted")
            continue;
        for (const CStdStr<wchar_t>& tray : postFuserTrays)
            tie(inputType, KeyValue(CoverTrayKeyword, tray));
    }

    Keys coverKeywords;
    GetBookletCoverKeys(coverKeywords);
    for (const CStdStr<wchar_t>& coverKeyword : coverKeywords) {
        for (const CStdStr<wchar_t>& cover : EnabledKeys(*this, coverKeyword)) {
            if (cover == L"None")
                continue;
            for (auto inputType = inputTypes.rbegin(); inputType != inputTypes.rend();
                 ++inputType) {
                if (*inputType != L"MultiPageNoSpine")
                    tie(*inputType, KeyValue(coverKeyword, cover));
            }
        }
    }

    for (const CStdStr<wchar_t>& booklet : EnabledKeys(*this, RipBookletKeyword)) {
        if (booklet.find(L"TwoUp") == std::wstring::npos)
            continue;
        for (const CStdStr<wchar_t>& inputType : inputTypes) {
            if (inputType != L"PrePrinted" && inputType != L"MultiPageNoSpine")
                tie(inputType, KeyValue(RipBookletKeyword, booklet));
        }
    }
}

void QnControlInfo::CreateSameAsPageSizeConstraints(const CStdStr<wchar_t>& pageSizeKey)
{
    QnOptionControl* printSize = FindOptionControl(PrintSizeKeyword);
    QnOptionControl* pageSize = FindOptionControl(PageSizeKeyword);
    QnOption* sameAsPageSize =
        printSize != nullptr ? printSize->GetOptionByOptionKeyword(L"SameAsPageSize") : nullptr;
    const QnOption* page =
        pageSize != nullptr ? pageSize->GetOptionByOptionKeyword(pageSizeKey) : nullptr;
    m_sameAsPageSizeConstraints.TakeBack();
    if (sameAsPageSize == nullptr || page == nullptr)
        return;

    std::vector<QnConstraint*> taken = page->GetConstraintList();
    if (taken.empty()) {
        const CStdStr<wchar_t> printKey = pageSizeKey.CompareNoCase(L"CustomPageSize0") == 0
                                              ? CStdStr<wchar_t>(L"CustomPrintSize")
                                              : pageSizeKey;
        if (const QnOption* print = printSize->GetOptionByOptionKeyword(printKey))
            taken = print->GetConstraintList();
    }
    for (const QnConstraint* constraint : taken) {
        m_sameAsPageSizeConstraints.Lend(*sameAsPageSize, CopyConstraint(*constraint));
        // The reverse: whatever forbids the page size is forbidden by "SameAsPageSize".
        std::vector<QnOption*> reverse;
        if (constraint->GetOption() != nullptr) {
            reverse.push_back(constraint->GetOption());
        } else if (const QnOptionControl* whole = ToOptionControl(constraint->GetControl())) {
            for (const auto& option : whole->GetOptions()) {
                if (!option->IsNoneOrFalse())
                    reverse.push_back(option.get());
            }
        }
        for (QnOption* option : reverse)
            m_sameAsPageSizeConstraints.Lend(
                *option, new QnConstraint(printSize, sameAsPageSize, /*enabled=*/true,
                                          /*autoSolveAllowed=*/true, /*ownedByRecord=*/false));
    }
}

void QnControlInfo::CreateMixedMediaConstraints(int32_t job, bool useDefaults)
{
    if (m_mixedMediaInfo == nullptr)
        return;
    // What an earlier call lent goes back first, so only this job's mixed media forbid values.
    RestoreMixedMediaConstraints();
    // The feature remembers the count only for a job that has mixed media; remembering it here
    // too keeps the next restore from taking back more than was lent.
    (void)SaveControlOptoinConstraints(MixedMediaInUseKeyword, L"True");
    m_mixedMediaInfo->CreateSettingsConstraints(job, useDefaults);
    m_mixedMediaConstraintsLent = true;
}

void QnControlInfo::RestoreMixedMediaConstraints()
{
    // Without a loan the option holds only its own constraints, and they stay.
    if (m_mixedMediaInfo == nullptr || !m_mixedMediaConstraintsLent)
        return;
    m_mixedMediaInfo->RestoreSettingsConstraints();
    m_mixedMediaConstraintsLent = false;
}

bool QnControlInfo::IsPaperCatalogItemConstrained(int32_t item) const
{
    return m_paperCatalogInfo == nullptr || m_paperCatalogInfo->IsItemConstrained(item);
}

bool QnControlInfo::GetConstraintTextColor(int32_t& colour) const
{
    CStdStr<wchar_t> value = StrUtl::GetValue(m_specialOptions, L"*QnConstraintTextRGB");
    if (value.empty())
        return false;
    // "RGB(r,g,b)": the text up to '(' is skipped; a missing part and every part after it read
    // as 0. The tokenizer keeps its position here, not in the process-wide continuation.
    wchar_t* position = nullptr;
    int32_t parts[3] = {0, 0, 0};
    if (std::wcstok(&value[0], L"(", &position) != nullptr) {
        const wchar_t* const delimiters[3] = {L",", L",", L")"};
        for (int part = 0; part < 3; ++part) {
            const wchar_t* token = std::wcstok(nullptr, delimiters[part], &position);
            if (token == nullptr)
                break;
            parts[part] = ATOI(token);
        }
    }
    colour = static_cast<int32_t>((static_cast<uint32_t>(parts[0]) & 0xFFu) |
                                  (static_cast<uint32_t>(parts[1]) & 0xFFu) << 8 |
                                  (static_cast<uint32_t>(parts[2]) & 0xFFu) << 16);
    return true;
}

bool QnControlInfo::GetValidDuplexOptionKey(CStdStr<wchar_t>& key) const
{
    const Keys keys = EnabledKeys(*this, DuplexKeyword);
    if (keys.size() < 2)
        return false;
    key = keys[1];
    return true;
}
