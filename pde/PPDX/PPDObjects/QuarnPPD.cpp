/*
 * Builds a printer model from a PPD file or a settings store, then answers queries on its controls
 * by keyword. Building makes empty collections first and then parses the file into them; missing
 * pages, groups or controls are recorded as errors. Preset values pass in and out singly or as a
 * dictionary, while constraint checks work on current values. Popup menus can also be added or
 * rebuilt after parsing.
 */
#include "QuarnPPD.h"

#include "FileRef.h"
#include "PPDFile.h"
#include "PPDXControl.h"
#include "PPDXControls.h"
#include "PPDXErrors.h"
#include "PPDXGroup.h"
#include "PPDXGroups.h"
#include "PPDXProperties.h"
#include "PPDXResultCodes.h"
#include "PPDXRollDown.h"
#include "PPDXShortcuts.h"
#include "TextConverter.h"
#include "UIConstraints.h"

#include <cstring>

_DISPLAY_OPTIONS_ QuarnPPD::sDisplayOptions = 0;
_EXTENSIONS_SUPPORT_ QuarnPPD::sExtensionsSupport = 0xFFFFFFFF;
// While true, IsKVConstrained takes CustomPrintSize as the page size instead of asking the
// *PageSize control.
bool gCustomPageSizeSelectedInPageSetup = false;

namespace {

constexpr std::size_t MaxKeyCharacters = 40;
constexpr char PrintSizeKeyword[] = "*QnPrintSize";
constexpr char SameAsPageSize[] = "SameAsPageSize";

} // namespace

QuarnPPD::QuarnPPD(const std::filesystem::path& url, _PARSE_OPTIONS_ options,
                   const std::vector<CFString>* acceptedNames)
    : PPDX(url, acceptedNames)
{
    InitializeMembers(options);
}

QuarnPPD::QuarnPPD(const FileRef& reference, _PARSE_OPTIONS_ options,
                   const std::vector<CFString>* acceptedNames)
    : PPDX(reference, acceptedNames)
{
    InitializeMembers(options);
}

QuarnPPD::QuarnPPD(_PARSE_OPTIONS_ options)
{
    m_parseOptions = options;
    Build();
}

QuarnPPD::QuarnPPD(Settings& store, const std::filesystem::path& url,
                   const std::vector<CFString>* acceptedNames)
    : PPDX(store, url, acceptedNames)
{
    // The base constructor has to leave a valid printer name and an error list before anything is
    // restored.
    if (IsValidPrinterName() && GetErrors() != nullptr)
        BuildFromSettings(store);
}

QuarnPPD::~QuarnPPD() = default;

void QuarnPPD::InitializeMembers(_PARSE_OPTIONS_ options)
{
    m_parseOptions = options;
    // Without a valid printer name nothing is built and the collections stay null, which is why
    // the methods below test them before use.
    if (IsValidPrinterName())
        Build();
}

void QuarnPPD::Build()
{
    m_constraints = std::make_unique<UIConstraints>();
    m_properties = std::make_unique<PPDXProperties>();
    m_groups = std::make_unique<PPDXGroups>();
    m_controls = std::make_unique<PPDXControls>();
    // A model without a file ends here with empty collections and none of the errors below, ready
    // for PPDCreatePopupMenu.
    if (!m_file)
        return;
    Parse();
    // The three checks are independent, so a file that yields nothing records all three errors.
    if (m_properties->Empty())
        Record(PPDErr_NoPropertyPages);
    if (m_groups->Empty())
        Record(PPDErr_NoGroups);
    if (m_controls->Empty())
        Record(PPDErr_NoControls);
}

bool QuarnPPD::GetFileSpec(FileRef& reference) const
{
    return m_file && m_file->getFileInfo(reference);
}

char* QuarnPPD::GetPPDFileName(char* buffer, std::size_t size) const
{
    if (buffer == nullptr || size == 0)
        return buffer;
    // Terminated up front, so a model without a file returns an empty string.
    buffer[0] = '\0';
    return m_file ? m_file->getFileName(buffer, size) : buffer;
}

const char* QuarnPPD::QnVersion() const
{
    // A version held by this class takes precedence over the one the base class reports.
    return m_qnVersion.Empty() ? PPDX::QnVersion() : static_cast<const char*>(m_qnVersion);
}

PPDXControl* QuarnPPD::GetPPDXControlForKey(const CFString& key) const
{
    const std::wstring& text = key.Text();
    if (!m_controls || text.empty() || text.size() > MaxKeyCharacters)
        return nullptr;
    std::string keyword;
    for (wchar_t c : text) {
        // Only ASCII is narrowed to char, so no character changes its meaning. The unsigned cast
        // also turns a negative wchar_t into a large value, which is refused here.
        if (static_cast<uint32_t>(c) >= 0x80)
            return nullptr;
        keyword += static_cast<char>(c);
    }
    return m_controls->Find(keyword.c_str(), nullptr, /*exact=*/true);
}

void QuarnPPD::SetValueForKey(const CFString& key, const CFString& value)
{
    if (PPDXControl* control = GetPPDXControlForKey(key))
        control->SetPresetValueString(value);
}

CFString QuarnPPD::CopyValueForKey(const CFString& key) const
{
    const PPDXControl* control = GetPPDXControlForKey(key);
    return control ? control->CopyPresetValueString() : CFString();
}

CFDictionary QuarnPPD::CopyAllValues()
{
    CFDictionary values;
    if (!m_controls)
        return values;
    // The walk uses the collection's own First and Next, so it disturbs any other iteration over
    // the controls.
    for (PPDXControl* control = m_controls->First(nullptr); control != nullptr;
         control = m_controls->Next(nullptr)) {
        CFString value = control->CopyPresetValueString();
        // Controls without keyword or with a null preset value get no entry, so the dictionary may
        // hold fewer entries than there are controls.
        if (control->Keyword() != nullptr && !value.IsNull())
            values[CFString::FromBytes(control->Keyword(), TextEncodings::System).Text()] =
                std::move(value);
    }
    return values;
}

void QuarnPPD::SetAllValues(const CFDictionary& values)
{
    if (!m_controls)
        return;
    for (PPDXControl* control = m_controls->First(nullptr); control != nullptr;
         control = m_controls->Next(nullptr)) {
        // Installable options are passed over here although CopyAllValues includes them, so
        // feeding its result back does not set them.
        if (control->Keyword() == nullptr || control->IsInstallableOption())
            continue;
        const auto entry =
            values.find(CFString::FromBytes(control->Keyword(), TextEncodings::System).Text());
        // A control the dictionary does not mention keeps its preset value.
        if (entry != values.end())
            control->SetPresetValueString(entry->second);
    }
}

bool QuarnPPD::IsKVConstrained(const char* keyword, const char* option)
{
    if (!m_constraints)
        return false;
    PPDXControl* printSize =
        m_controls ? m_controls->Find(PrintSizeKeyword, nullptr, /*exact=*/true) : nullptr;
    const CFString sameAsPageSize = CFString::FromUtf8(SameAsPageSize);
    // Only the value SameAsPageSize needs special care, since constraints are to be checked
    // against a real size. In any other case the question goes straight to the constraints.
    if (printSize == nullptr || printSize->CopyCurrentControlValueString() != sameAsPageSize)
        return m_constraints->IsKVConstrained(keyword, option);

    CFString pageSize;
    if (gCustomPageSizeSelectedInPageSetup) {
        pageSize = CFString(L"CustomPrintSize");
    } else if (PPDXControl* pageSizeControl = m_controls->Find("*PageSize", nullptr, true)) {
        pageSize = pageSizeControl->CopyCurrentControlValueString();
    }
    // With no page size to put in its place, the check runs with SameAsPageSize still set.
    if (pageSize.IsNull())
        return m_constraints->IsKVConstrained(keyword, option);
    // The print size takes the page size just for the check. With *PageSize at Letter,
    // *QnPrintSize reads Letter during the call and SameAsPageSize again afterwards. The result is
    // held in a local so that the old value is back before returning.
    printSize->SetCurrentControlWithCFString(pageSize);
    const bool constrained = m_constraints->IsKVConstrained(keyword, option);
    printSize->SetCurrentControlWithCFString(sameAsPageSize);
    return constrained;
}

bool QuarnPPD::IsKVConstrained(int64_t keyId, int64_t optionId)
{
    return m_constraints && m_constraints->IsKVConstrained(keyId, optionId);
}

bool QuarnPPD::operator==(const QuarnPPD& other) const
{
    // Models without a file are equal to nothing, not even to themselves.
    if (!m_file || !other.m_file)
        return false;
    const std::optional<FileRef>& mine = m_file->getFileInfo();
    const std::optional<FileRef>& theirs = other.m_file->getFileInfo();
    // Both file references must be present and agree in themselves and in name, and m_pcFileName
    // must match as well. Parsed content plays no part.
    return mine && theirs && *mine == *theirs && mine->Name() == theirs->Name() &&
           m_pcFileName == other.m_pcFileName;
}

PPDXPopupControl* QuarnPPD::PPDCreatePopupMenu(const char* groupKeyword, const char* controlKeyword,
                                               const char* displayName, PopupItems items,
                                               CString defaultOption)
{
    // Checked before anything changes, so a refused call leaves the model as it was. A null
    // controlKeyword is not refused.
    if (groupKeyword == nullptr || displayName == nullptr || GetTextConverter() == nullptr ||
        !m_controls)
        return nullptr;
    m_groupNames.push_back({CString(groupKeyword), ConvertName(groupKeyword), /*visible=*/true});
    PPDXGroup* group = FindAndCreateParent(groupKeyword);
    // The popup gets a plain pointer to the constraints, which the model keeps owning.
    auto popup = std::make_unique<PPDXPopupControl>(
        controlKeyword, ConvertName(displayName), ControlFlags(), /*visible=*/true,
        /*multiple=*/false, /*installable=*/false, std::move(items), std::move(defaultOption),
        m_constraints.get());
    return static_cast<PPDXPopupControl*>(SetupControl(group, std::move(popup), true));
}

bool QuarnPPD::PPDReconcilePopupMenu(const char* keyword, const char* text, PopupItems items,
                                     CString defaultKeyword)
{
    PPDXControl* control = m_controls ? m_controls->Find(keyword, nullptr, true) : nullptr;
    // The type test is what makes the cast to PPDXPopupControl below valid; a control of another
    // type is left untouched.
    if (control == nullptr || control->Type() != kCntlPopup)
        return false;
    return static_cast<PPDXPopupControl*>(control)->Rebuild(text, std::move(items),
                                                            std::move(defaultKeyword));
}
