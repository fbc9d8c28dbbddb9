// The rows of one job in the printout of the jobs' settings.
#include "JPGroupContainer.h"

#include "JPFrameServices.h"
#include "JPGroupPanelBase.h"
#include "PasswordText.h"
#include "PrintoutRows.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnUnknownSetting.h"
#include "UILanguageManager.h"

#include <vector>

namespace {

const wchar_t* const SubsetFinishingKey = L"SubsetFinishing";

} // namespace

// Walks the panels in their list order and prints each as a group of rows. The details panel adds
// nothing to the printout.
void JPGroupContainer::BuildHTML(wxString& html, int32_t job)
{
    for (const JPGroupPanelBase* panel : m_panels) {
        if (!panel->IsDetailsPanel())
            AppendPanelRows(html, *panel, job);
    }
}

// Prints one group title, then walks the flat key list of GetUIGroupControlKeys, in which option
// keys and sub-header entries are mixed. The order of that list is the order of the rows.
void JPGroupContainer::AppendPanelRows(wxString& html, const JPGroupPanelBase& panel, int32_t job)
{
    PrintoutRows::AppendGroup(html, wxString(panel.GetTitle())); // translated by the panel
    std::vector<CStdStr<wchar_t>> keys;
    GetUIGroupControlKeys(panel.GetGroup().key, keys, /*withSubHeaders=*/true);
    const wxString mixedMediaTitle = UILanguageManager::Localize1("Mixed Media");
    bool belowSubHeader = false;
    for (const CStdStr<wchar_t>& entry : keys) {
        // A leading blank marks a sub-header, so " Covers" becomes the sub-header "Covers", while
        // any other entry is an option key. The empty test must come first because entry[0] is
        // read after it.
        if (entry.empty() || entry[0] != L' ') {
            AppendOptionRow(html, entry, job, belowSubHeader);
            continue;
        }
        const wxString name(entry.substr(1));
        PrintoutRows::AppendSubHeader(html, name);
        // The match is on display text, so it depends on the sub-header's name and this
        // translation being in the same language.
        if (name == mixedMediaTitle)
            AppendMixedMediaRows(html, job);
        // Stays set for the rest of the panel: options listed after the first sub-header are all
        // printed deep, those before it are not.
        belowSubHeader = true;
    }
}

void JPGroupContainer::AppendOptionRow(wxString& html, const CStdStr<wchar_t>& key, int32_t job,
                                       bool deep)
{
    const QnControlInfo& model =
        *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
    KeyValue setting(key, L"");
    // A setting the model cannot answer for this job gives no row at all, not an empty one.
    if (model.GetJobControlSetting(job, setting) < 0)
        return;
    CStdStr<wchar_t> name;
    (void)GetControlUIName(key, name); // the model's display text when no control names it
    CStdStr<wchar_t> text;
    const bool customSize =
        model.GetCustomPageSizeDisplayString(setting, text, CStdStr<wchar_t>(), job);
    // The text is chosen in order: a custom page size, the small "Preserve Document Setting" text
    // for an unknown value, then the display text of the value. If the last lookup fails, the row
    // is printed with an empty value.
    const bool small = !customSize && IsUnknownSetting(setting.value);
    if (small)
        text = UILanguageManager::Localize1("Preserve Document Setting").ToStdWstring();
    else if (!customSize && OptionKeyToDisplayStringUIFormat(key, setting.value, text, job) < 0)
        text.clear();
    // Masking comes last so that it covers the final text. The small placeholder is no secret and
    // stays readable.
    if (!small && model.ControlHasFlag(key, L"Password"))
        text = MaskedPasswordText(text);
    PrintoutRows::AppendOption(html, PrintoutRows::WithColon(wxString(name)), wxString(text), deep,
                               small);
}

void JPGroupContainer::AppendMixedMediaRows(wxString& html, int32_t job) const
{
    const QnControlInfo& model =
        *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
    // The result is dropped because an empty list, for whatever reason, prints the "none defined"
    // row.
    std::vector<KeyValue> entries;
    (void)model.GetJobMixedMediaSettings(job, entries);
    if (entries.empty()) {
        PrintoutRows::AppendNoneDefined(html);
        return;
    }
    JPFrameServices* frame = GetFrameServices(m_nSession);
    for (std::size_t position = 0; position < entries.size(); ++position) {
        // Taken before the index can move: a custom size at position 0 advances it to 1 further
        // down.
        const bool first = position == 0;
        const KeyValue& entry = entries[position];
        CStdStr<wchar_t> name;
        bool opensItem = false;
        // A name from the frame marks the entry as the start of a new item, except for subset
        // finishing, which stays with the item before it. A name that comes only from a control
        // never starts an item.
        if (frame != nullptr && frame->GetMixedMediaUIName(entry.key, name))
            opensItem = entry.key != SubsetFinishingKey;
        else
            (void)GetControlUIName(entry.key, name);
        if (name.empty())
            continue;
        CStdStr<wchar_t> text;
        const bool hasNext = position + 1 < entries.size();
        // A custom page size takes two neighbouring entries. With the size at position 3, the
        // value at 4 goes into the same text, the index moves to 4 and the loop goes on at 5, so
        // the second half gets no row of its own.
        if (hasNext &&
            model.GetCustomPageSizeDisplayString(entry, text, entries[position + 1].value, -1)) {
            ++position;
        } else if (frame == nullptr ||
                   frame->GetMixedMediaValueName(m_nSession, entry.key, entry.value, text) < 0) {
            (void)model.GetControlOptionNameFromKey(entry.key, entry.value, text, -1);
        }
        if (opensItem && !first)
            PrintoutRows::AppendSeparator(html);
        PrintoutRows::AppendOption(html, PrintoutRows::WithColon(wxString(name)), wxString(text),
                                   /*deep=*/true, /*small=*/false);
    }
}
