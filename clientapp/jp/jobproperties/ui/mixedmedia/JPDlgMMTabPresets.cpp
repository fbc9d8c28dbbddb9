// The tab dialog's presets: the cut count, the tab-stock properties and the first row's text
// attributes, kept as job templates of the tab presets file.
#include "JPDlgMMTab.h"

#include "JPUITabText.h"
#include "TabTextGeometry.h"

#include "JPTabPresets.h"

#include "QnControlInfo.h"
#include "StrUtl.h"

#include <wx/choice.h>
#include <wx/filefn.h>

#include <algorithm>
#include <string>

namespace {

// The cut count is no option of the model, so the preset carries it under a key of its own beside
// the property pairs.
const wchar_t* const CutCountKey = L"TotalCuts";

bool HasKey(const std::vector<KeyValue>& settings, const wchar_t* key)
{
    return std::any_of(settings.begin(), settings.end(),
                       [key](const KeyValue& pair) { return pair.key == key; });
}

} // namespace

// Fills the chooser from the presets file and hands it to the tab-text table, so both must exist
// before this runs. Without a chooser or model nothing changes.
void JPDlgMMTab::LoadTabPresets()
{
    QnControlInfo* model = Model();
    if (m_pPresets == nullptr || model == nullptr)
        return;
    (void)model->InitTemplateInfo();
    // Raised before the file test, so it is set even when no presets file exists yet.
    m_bTemplatesSetAside = true;
    if (wxFileExists(wxString(m_strPresetsFile.c_str())))
        (void)model->LoadFile(m_strPresetsFile);
    m_pPresets->InitPresetsUI(wxEmptyString);
    m_pTabText->m_pPresets = m_pPresets.get();
}

void JPDlgMMTab::OnPresetsSel(int selection)
{
    if (m_pPresets == nullptr)
        return;
    std::vector<KeyValue> list;
    GetTabPreset(list);
    // The chooser gets the values shown now before it handles the selection.
    m_pPresets->m_settings = list;
    m_pPresets->OnPresetsSel(this, selection);
    // Entries up to and including ManageEntry are commands, so only a later one is read back into
    // the controls.
    if (selection > JPPresetBase::ManageEntry)
        ApplyPreset();
}

// Appends to the list without clearing it. Text attributes come from row 0, or are asked for with
// -1 when the table has no rows.
void JPDlgMMTab::GetTabPreset(std::vector<KeyValue>& list)
{
    list.emplace_back(CutCountKey, std::to_wstring(GetNumCuts()));
    GetUIPropertiesSettings(list, FirstPropertyId());
    m_pTabText->GetTextAttrSettings(m_pTabText->GetCount() > 0 ? 0 : -1, list);
}

void JPDlgMMTab::ApplyPreset()
{
    QnControlInfo* model = Model();
    if (m_pPresets == nullptr || model == nullptr)
        return;
    std::vector<KeyValue> settings;
    (void)model->GetJobTemplateSettings(m_pPresets->GetSelectName().ToStdWstring(), settings,
                                        TemplatePreset);
    // Nothing returns between here and the reset below, so the flag cannot stay raised.
    m_pPresets->m_applying = true;
    int cuts = 0;
    // A cut count other than 1 to 32 can only come from an edited file: the dialog keeps its own.
    if (HasKey(settings, CutCountKey) &&
        TabTextGeometry::ParseCutCount(StrUtl::GetValue(settings, CutCountKey), cuts)) {
        SetNumCuts(cuts);
        m_pTabText->SetNumCuts(cuts);
    }
    SetUIPropertiesSettings(settings, FirstPropertyId());
    // The controls were written directly, without an event, so their values have to be collected
    // again and their items marked anew.
    UpdatePropertiesUI(false);
    // Pending edits in the shown rows are stored before the attributes of all rows change and the
    // table is refreshed.
    m_pTabText->StoreShownEdits();
    m_pTabText->SetAllTextAttr(settings);
    m_pTabText->UpdateUISettings();
    m_pPresets->m_applying = false;
}

void JPDlgMMTab::ResetPreset()
{
    if (m_pPresets != nullptr)
        m_pPresets->ResetPreset();
}
