/*
 * Builds, owns and takes down the model of a printer's settings. The group control owns the
 * controls and exists from constructor to destructor; helper objects for jobs, mixed media,
 * templates, watermarks and the like sit beside it and may be null, so their callers check first.
 * Controls go in through CreateControl or AddControl, then InitControls sets up what depends on
 * them, and later calls find controls by keyword. The scope and the server flag, both given at
 * construction, decide what is hidden or left out.
 */
#include "QnControlInfo.h"

#include "QnConstraint.h"
#include "QnCustomPageSizeInfo.h"
#include "QnGroupControl.h"
#include "QnIconInfo.h"
#include "QnJobTemplateInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnMultiJobInfo.h"
#include "QnNoteControl.h"
#include "QnOptionControl.h"
#include "QnPaperCatalogInfo.h"
#include "QnTintwellExpertInfo.h"
#include "QnUnknownSetting.h"
#include "QnValueControl.h"
#include "QnWatermarkInfo.h"
#include "StrUtl.h"

#include <algorithm>
#include <string_view>

namespace {

const wchar_t* const InstallableOptionsGroup = L"QnPPInstallableOptions";
const wchar_t* const PreferredPrinterKeyword = L"*QnVVPreference";
constexpr int32_t NoteCharLimit = 1024;

} // namespace

QnControlInfo::QnControlInfo(bool convertPPD, bool hasServer, CTRL_SCOPE scope, Qn_PDL pdl,
                             eLanguage language)
    : m_pdl(pdl), m_scope(scope), m_language(language), m_convertPPD(convertPPD),
      m_hasServer(hasServer), m_manufacturer(L"Quarn")
{
    MarkUnknownSettingInUse();
    m_defaultFont = m_pdl == PdlPcl ? L"Arial" : L"Helvetica";
    m_groupControl = std::make_unique<QnGroupControl>(m_convertPPD && m_pdl != PdlPcl);
    // Built from the group control's list of new controls, so the group control has to be created
    // first.
    m_iconInfo = std::make_unique<QnIconInfo>(m_groupControl->GetNewControls());
}

QnControlInfo::~QnControlInfo()
{
    // Set before anything is released, so that code running during the teardown already sees it.
    m_destroying = true;
    ReleaseIconInfo();
    ClearConstraintRecord();
    m_multiJobInfo.reset();
    m_templateInfo.reset();
    m_savedTemplateInfo.reset();
    m_mixedMediaInfo.reset();
    m_paperCatalogInfo.reset();
    m_tintwellExpertInfo.reset();
    m_customPageSizeInfo.reset();
    m_watermarkInfo.reset();
    m_sameAsPageSizeConstraints.Release();
    // Released after the helpers, so the controls still exist while the helpers are destroyed.
    m_groupControl.reset();
}

// The text after the last dot decides, in any letter case: "printer.PPD" gives 1, "a.pdd" 2 and
// "a.xml" 3. A path without a dot, or with another extension, gives 0.
int32_t QnControlInfo::GetFileType(const std::wstring& path)
{
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos)
        return 0;
    const CStdStr<wchar_t> extension = path.substr(dot + 1);
    if (extension.CompareNoCase(L"ppd") == 0)
        return 1;
    if (extension.CompareNoCase(L"pdd") == 0)
        return 2;
    if (extension.CompareNoCase(L"xml") == 0)
        return 3;
    return 0;
}

// The results of the steps are dropped, so a step that reports failure does not stop those after
// it, and the return value is OK either way.
int32_t QnControlInfo::InitControls(CTRL_SCOPE)
{
    // Works on the controls already in the group control, so they have to be registered before
    // this call.
    InitInstallableOptions();
    (void)InitCustomPageSizeInfo();
    (void)InitPaperCatalogInfo();
    (void)InitVDPControls();
    InitImageShiftSizeKeys();
    (void)InitTintwellExpertInfo();
    // Other scopes get no watermark info here, which is why ResetControls tests that pointer for
    // null.
    if (m_scope == ScopeDriver)
        InitWatermarkInfo();
    InitSpecialUITypes();
    (void)InitMixedMediaInfo();
    (void)InitTemplateInfo();
    InitSplitRecControls();
    InitBookletControls();
    (void)InitGroups();
    // After the mixed media, which the job bookkeeping keeps as it finds it.
    InitMultiJobInfo();
    InitTintwellConstraint();
    InitRangeConstraints();
    (void)InitSimplexControlInfo();
    // Controls created from here on get no option icons.
    ReleaseIconInfo();
    return kModelResultOk;
}

int32_t QnControlInfo::ResetControls()
{
    // Keywords are collected first and each control is looked up again just before its reset, so
    // no control pointer is held from one reset to the next. With a server the list has no
    // installable options, so they are not reset here.
    std::vector<CStdStr<wchar_t>> keywords;
    GetSettingControls(keywords);
    for (const CStdStr<wchar_t>& keyword : keywords) {
        if (QnSettingControl* control = FindSettingControl(keyword))
            control->Reset();
    }
    (void)ResetLooseleafMasters();
    if (m_multiJobInfo != nullptr)
        m_multiJobInfo->ResetJobs();
    if (m_mixedMediaInfo != nullptr)
        m_mixedMediaInfo->Reset();
    if (m_templateInfo != nullptr)
        m_templateInfo->Reset();
    if (m_watermarkInfo != nullptr)
        m_watermarkInfo->Reset();
    SetSelectedJobs({});
    return kModelResultOk;
}

// Ownership passes to the group control; the returned pointer only refers to the control. The
// flags are tested through that pointer because the argument has been moved from by then. In
// driver scope either of the two flags is enough to hide the control.
QnControl* QnControlInfo::AddControl(std::unique_ptr<QnControl> control, bool atFront)
{
    QnControl* registered = m_groupControl->AddControl(std::move(control), atFront);
    if (registered != nullptr && m_scope == ScopeDriver &&
        (registered->HasFlags(L"NoCalderDriverUI") ||
         registered->HasFlags(L"DriverUserDisplayHidden")))
        registered->SetHidden(true);
    return registered;
}

// The UI type picks the class: the four choice types share the option control, and both range
// types share the value control.
QnControl* QnControlInfo::CreateControl(const CStdStr<wchar_t>& groupKeyword, CTRL_UITYPE uiType,
                                        const CStdStr<wchar_t>& flags,
                                        const KeyValue& keywordAndName, bool atFront)
{
    std::unique_ptr<QnControl> control;
    switch (uiType) {
    case UITypePickOne:
    case UITypeBoolean:
    case UITypeList:
    case UITypeRadio:
        control =
            std::make_unique<QnOptionControl>(this, groupKeyword, keywordAndName, uiType, flags);
        break;
    case UITypeIntegerRange:
    case UITypeFloatRange:
        control =
            std::make_unique<QnValueControl>(this, groupKeyword, keywordAndName, uiType, flags);
        break;
    case UITypeNote:
        control = std::make_unique<QnNoteControl>(this, groupKeyword, keywordAndName, uiType, flags,
                                                  NoteCharLimit);
        break;
    default:
        // Nothing has been registered at this point, so a type without a class leaves the model
        // unchanged.
        return nullptr;
    }
    return AddControl(std::move(control), atFront);
}

int32_t QnControlInfo::CreateControlOptions(const std::wstring& keyword,
                                            const std::vector<KeyValue>& options, bool)
{
    // The option control has to be created before its options; without one the call fails and the
    // options are not used.
    QnOptionControl* control = FindOptionControl(keyword);
    if (control == nullptr)
        return kModelResultFailed;
    return control->CreateOptions(options);
}

CTRL_UITYPE QnControlInfo::GetControlUIType(const std::wstring& keyword) const
{
    const QnControl* control = FindQnControlFromKeyword(keyword);
    return control != nullptr ? control->GetUIType() : UITypeNone;
}

// Erases the first match only, in any letter case; a name that is not listed changes nothing.
void QnControlInfo::RemoveUnnecessaryFont(const std::wstring& name)
{
    auto font = std::find_if(m_fonts.begin(), m_fonts.end(), [&name](const CStdStr<wchar_t>& f) {
        return f.CompareNoCase(name.c_str()) == 0;
    });
    if (font != m_fonts.end())
        m_fonts.erase(font);
}

CStdStr<wchar_t> QnControlInfo::GetScopeKey() const
{
    switch (m_scope) {
    case ScopeDriver:
        return L"driver";
    case ScopeJobManagement:
        return L"KRD";
    default:
        return CStdStr<wchar_t>();
    }
}

// Works as a yes/no test: the result is the scope key itself when the attribute is listed with
// that value, otherwise empty. An attribute may be listed several times, so a pair with another
// value does not end the search. In driver scope, ("X", "KRD") followed by ("X", "Driver") gives
// "driver", in the spelling of the scope key.
CStdStr<wchar_t> QnControlInfo::GetScopedAttrValueString(const std::wstring& attribute,
                                                         const CStdStr<wchar_t>& scopeKey) const
{
    for (const KeyValue& pair : m_quarnKeyValues) {
        if (pair.key == attribute && pair.value.CompareNoCase(scopeKey.c_str()) == 0)
            return scopeKey;
    }
    return CStdStr<wchar_t>();
}

CStdStr<wchar_t> QnControlInfo::GetAttrValueString(const std::wstring& attribute) const
{
    // A scope without a key gives an empty result, whatever is listed.
    return GetScopedAttrValueString(attribute, GetScopeKey());
}

void QnControlInfo::InitInstallableOptions()
{
    std::vector<CStdStr<wchar_t>> keywords;
    (void)GetGroupControls(InstallableOptionsGroup, keywords, /*withoutSubGrouped=*/false);
    for (const CStdStr<wchar_t>& keyword : keywords)
        (void)InitInstallableOptionControl(keyword, /*enabled=*/false);
}

// Returns 1 only when the control was found and enabled; 0 means either disabled or not found.
// Hidden, internal and not resettable are set in both cases, so enabling an option does not make
// it visible.
int32_t QnControlInfo::InitInstallableOptionControl(const std::wstring& keyword, bool enabled)
{
    QnControl* control = FindQnControlFromKeyword(keyword);
    if (control == nullptr)
        return 0;
    control->SetInitiallyEnabled(enabled);
    control->SetEnabled(enabled);
    control->SetHidden(true);
    control->SetInternal(true);
    control->SetResettable(false);
    return enabled ? 1 : 0;
}

bool QnControlInfo::IsInstallableInfoControl(const std::wstring& keyword) const
{
    // An unknown keyword arrives at the other overload as null and gives false.
    return IsInstallableInfoControl(FindSettingControl(keyword));
}

bool QnControlInfo::IsInstallableInfoControl(const QnSettingControl* control)
{
    // Compared as views: a group keyword of another length is told apart by its length alone.
    static const std::wstring_view installable(InstallableOptionsGroup);
    return control != nullptr && std::wstring_view(control->GetGroupKeyword()) == installable;
}

bool QnControlInfo::IsCorvane() const
{
    return StrUtl::GetValue(m_specialOptions, L"*Corvane") == L"True";
}

bool QnControlInfo::IsBookletPBVer3_1() const
{
    return StrUtl::GetValue(m_specialOptions, L"*QnBookPBVer") == L"3.1";
}

// Without the preference control the call fails and the index keeps the caller's value.
int32_t QnControlInfo::GetPrinterIndex(int32_t& index) const
{
    const QnOptionControl* preference = FindOptionControl(PreferredPrinterKeyword);
    if (preference == nullptr)
        return kModelResultFailed;
    return preference->GetCurrentOptionIndex(index);
}

CStdStr<wchar_t> QnControlInfo::GetPrinterDefaultOption(const std::wstring& keyword) const
{
    // Replaces the leading character with nothing and adds a suffix: "*PageSize" gives
    // "PageSizeDEF". The test for an empty keyword is needed because substr(1) on an empty string
    // throws; such a keyword gives "DEF".
    return CStdStr<wchar_t>(keyword.substr(keyword.empty() ? 0 : 1) + L"DEF");
}

int32_t QnControlInfo::SetQnSpecialOption(const CStdStr<wchar_t>& keyword,
                                          const CStdStr<wchar_t>& value)
{
    // Appends without looking for an earlier entry, so setting a keyword twice leaves two pairs in
    // the list.
    m_specialOptions.emplace_back(keyword, value);
    return kModelResultOk;
}

int32_t QnControlInfo::AddQuarnKeyValue(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value)
{
    // With PPD conversion this one key is stored under another name, so a later lookup has to use
    // "QnEnableMixedMediaInsertion". Other keys are stored as given, and repeated keys are kept.
    if (m_convertPPD && key == L"QnMixedMediaInsertion")
        m_quarnKeyValues.emplace_back(L"QnEnableMixedMediaInsertion", value);
    else
        m_quarnKeyValues.emplace_back(key, value);
    return kModelResultOk;
}

void QnControlInfo::InitMultiJobInfo()
{
    // A repeated call keeps the existing object and the jobs in it.
    if (m_multiJobInfo == nullptr)
        m_multiJobInfo = std::make_unique<QnMultiJobInfo>(this);
}

int32_t QnControlInfo::CreateJob()
{
    // Jobs can be created only once InitMultiJobInfo has run; until then this fails.
    if (m_multiJobInfo == nullptr)
        return kModelResultFailed;
    return m_multiJobInfo->CreateJob();
}

int32_t QnControlInfo::CreateJobs(int32_t count)
{
    if (m_multiJobInfo == nullptr)
        return kModelResultFailed;
    return m_multiJobInfo->CreateJobs(count);
}

void QnControlInfo::SetJobSelected(const std::vector<int32_t>& jobs)
{
    if (m_multiJobInfo != nullptr)
        m_multiJobInfo->SetSelectedJobs(jobs);
}

void QnControlInfo::GetJobSelected(std::vector<int32_t>& jobs) const
{
    // Without job bookkeeping the caller's list is left as it was, not emptied.
    if (m_multiJobInfo != nullptr)
        jobs = m_multiJobInfo->GetSelectedJobs();
}

void QnControlInfo::GetSettingControls(std::vector<CStdStr<wchar_t>>& keywords) const
{
    // Marks where this call's keywords begin, as an index because appending may move the vector's
    // storage. The filter starts there, so entries the caller already had stay. With 3 entries
    // before, 10 appended and 2 of those installable options, 11 remain.
    const std::size_t first = keywords.size();
    m_groupControl->GetSettingControls(keywords);
    if (!m_hasServer)
        return;
    keywords.erase(std::remove_if(keywords.begin() + static_cast<std::ptrdiff_t>(first),
                                  keywords.end(),
                                  [this](const CStdStr<wchar_t>& keyword) {
                                      return IsInstallableInfoControl(keyword);
                                  }),
                   keywords.end());
}

// Applies the same server rule as the keyword version, but on the controls themselves, so no
// lookup is needed. The pointers still belong to the group control.
void QnControlInfo::GetSettingControlList(std::vector<QnSettingControl*>& controls) const
{
    std::vector<QnControl*> all;
    m_groupControl->GetSettingControlList(all);
    for (QnControl* control : all) {
        QnSettingControl* setting = ToSettingControl(control);
        if (!m_hasServer || !IsInstallableInfoControl(setting))
            controls.push_back(setting);
    }
}

int32_t QnControlInfo::GetControlIconInfo(const std::wstring& keyword,
                                          std::vector<ICON_INFO>& icons) const
{
    // InitControls releases the icon info as its last step, so this succeeds only before that;
    // afterwards it fails and leaves the list alone.
    if (m_iconInfo == nullptr)
        return kModelResultFailed;
    return m_iconInfo->GetControlIconInfo(keyword, icons);
}

int32_t QnControlInfo::ControlHasIcon(const std::wstring& keyword, bool& hasIcon) const
{
    const QnSettingControl* control = FindSettingControl(keyword);
    if (control == nullptr)
        return kModelResultFailed;
    // Written only when the control exists; on failure the caller's value stays.
    hasIcon = control->HasIcons();
    return kModelResultOk;
}

int32_t QnControlInfo::GetControlOptionIconId(const std::wstring& keyword,
                                              const CStdStr<wchar_t>& optionKey,
                                              int32_t& iconId) const
{
    const QnSettingControl* control = FindSettingControl(keyword);
    if (control == nullptr)
        return kModelResultFailed;
    // The control answers this itself, so it does not depend on the icon info still being there.
    return control->GetOptionIconId(optionKey, iconId);
}

void QnControlInfo::ReleaseIconInfo()
{
    // Runs at the end of InitControls and again in the destructor; resetting an empty pointer does
    // nothing.
    m_iconInfo.reset();
}
