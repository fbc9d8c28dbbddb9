/*
 * Connects the drop-down list to the job templates of the session's model. OnPresetsSel is the
 * entry point for a user's choice: it saves, manages or applies, then puts the list back on the
 * remembered preset when a command was picked. The model is looked up through the session id on
 * each use, and without one queries yield nothing and changes are refused. Saving and managing
 * change the model first, then write the file, then refill the list. m_selection remembers a row
 * apart from what the control shows.
 */
#include "JPPresetBase.h"

#include "DlgPresetName.h"
#include "FittingChoice.h"
#include "JPDlgPresets.h"
#include "MessageBox.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "UILanguageManager.h"

#include <wx/choice.h>
#include <wx/datetime.h>

#include <climits>

namespace {

} // namespace

JPPresetBase::JPPresetBase(long session, const wxString& presetsFile, bool withDefault)
    : m_presetsFile(presetsFile), m_withDefault(withDefault), m_sessionId(session)
{}

JPPresetBase::~JPPresetBase() = default;

JPUISession* JPPresetBase::Session() const
{
    return GetControlData(static_cast<int32_t>(m_sessionId));
}

QnControlInfo* JPPresetBase::Model() const
{
    const JPUISession* session = Session();
    return session != nullptr ? session->GetControlInfo() : nullptr;
}

wxString JPPresetBase::EntryText(int index) const
{
    if (m_choice == nullptr || index < 0 || index >= static_cast<int>(m_choice->GetCount()))
        return wxString();
    return m_choice->GetString(static_cast<unsigned>(index));
}

// --- The list ---

wxChoice* JPPresetBase::CreateUI(wxWindow* parent, int id, const wxPoint& position,
                                 const wxSize& size)
{
    m_choice = new FittingChoice(parent, id, position, size);
    return m_choice;
}

void JPPresetBase::InitPresetsUI(const wxString& name)
{
    if (m_choice == nullptr)
        return;
    // Read before Clear, which drops the selection. When no entry matches the name, this row
    // number is used again in the refilled list.
    m_selection = m_choice->GetSelection();
    m_choice->Clear();
    wxArrayString entries;
    entries.Add(Tr(L"Save Preset") + "...");
    entries.Add(Tr(L"Manage Presets") + "...");
    if (m_withDefault)
        entries.Add(Tr(L"Printer's Default"));
    // GetPresets appends, so the fixed entries keep the indexes 0, 1 and, if present, 2, which
    // SaveEntry, ManageEntry and DefaultEntry stand for.
    GetPresets(entries, TemplatePreset);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        m_choice->Append(entries[i]);
        if (entries[i].CmpNoCase(name) == 0)
            m_selection = static_cast<int>(i);
    }
    m_choice->SetSelection(m_selection);
}

bool JPPresetBase::IsPresetSelected(int index) const
{
    // The first preset is at 3 with the default entry and at 2 without it. The -1 of an empty
    // selection is never a preset.
    return index >= (m_withDefault ? DefaultEntry + 1 : DefaultEntry);
}

wxString JPPresetBase::GetSelectName() const
{
    return m_choice != nullptr ? m_choice->GetStringSelection() : wxString();
}

void JPPresetBase::SetSelection(const wxString& name)
{
    if (!name.empty() || m_choice == nullptr)
        return;
    // Clearing m_selection as well makes ChosenName forget the preset; ResetPreset leaves it
    // alone.
    if (IsPresetSelected(m_choice->GetSelection())) {
        m_choice->SetSelection(wxNOT_FOUND);
        m_selection = -1;
    }
}

void JPPresetBase::ResetPreset()
{
    // While an owner applies a preset its own setting changes must not take the preset's entry off
    // the list, hence the m_applying test.
    if (m_applying || m_choice == nullptr)
        return;
    const int shown = m_choice->GetSelection();
    // m_selection is kept, so after a setting was edited the save dialog still proposes the preset
    // last chosen.
    if (IsPresetSelected(shown) || EntryText(shown) == Tr(L"Printer's Default"))
        m_choice->SetSelection(wxNOT_FOUND);
}

// --- Choosing an entry ---

wxString JPPresetBase::ChosenName(int index) const
{
    if (IsPresetSelected(index))
        return EntryText(index);
    // Serves the commands: with m_selection at 4 and "Save Preset..." picked, the text of entry 4
    // becomes the proposed name.
    if (IsPresetSelected(m_selection))
        return EntryText(m_selection);
    return wxString();
}

void JPPresetBase::OnPresetsSel(wxWindow* parent, int index)
{
    wxString name = ChosenName(index);
    if (index == SaveEntry) {
        // On success `name` holds what the user entered, and the refill both shows that preset and
        // remembers its row. The refill does not depend on the file being written, because the
        // preset is in the model either way.
        if (SavePreset(parent, Tr(L"Save Preset"), name)) {
            SavePresetsToFile(parent);
            InitPresetsUI(name);
        }
    } else if (index == ManageEntry) {
        ManagePresets(parent, name);
    } else {
        ApplyPreset(name, TemplatePreset);
    }
    // A command is not a state to rest on: after it, or after a cancelled dialog, the list returns
    // to the remembered preset if there is one.
    if (IsPresetSelected(index))
        m_selection = index;
    else if (IsPresetSelected(m_selection) && m_choice != nullptr)
        m_choice->SetSelection(m_selection);
}

void JPPresetBase::ManagePresets(wxWindow* parent, const wxString& name)
{
    JPDlgPresets dialog(m_sessionId, parent, this, Tr(L"Manage Presets").ToStdWstring(), name);
    dialog.ShowModal();
    // Closing the dialog without a change writes no file and leaves the list as it is.
    if (!dialog.m_changed)
        return;
    SavePresetsToFile(parent);
    InitPresetsUI(name);
}

void JPPresetBase::ApplyPreset(const wxString& name, TMPLT_TYPE type)
{
    const JPUISession* session = Session();
    if (session == nullptr)
        return;
    const JP_UI_TYPE ui = session->GetUIType();
    const bool mixedMediaOnly = ui == JPUITypeMixedMedia || ui == JPUITypeImpose;
    (void)session->GetControlInfo()->ApplyJobTemplate(name.ToStdWstring(), mixedMediaOnly, type);
}

// --- Presets in the model ---

void JPPresetBase::GetPresets(wxArrayString& names, TMPLT_TYPE type) const
{
    const QnControlInfo* model = Model();
    if (model == nullptr)
        return;
    std::vector<CStdStr<wchar_t>> found;
    (void)model->GetJobTemplates(found, type);
    for (const CStdStr<wchar_t>& name : found)
        names.Add(wxString(name.c_str()));
}

bool JPPresetBase::IsPreset(const wxString& name) const
{
    const QnControlInfo* model = Model();
    return model != nullptr && model->IsJobTemplate(name.ToStdWstring());
}

bool JPPresetBase::SavePreset(wxWindow* parent, const wxString& title, wxString& name)
{
    if (!GetPresetName(parent, title, name))
        return false;
    // A preset of the same name, ignoring case, is replaced by deleting it and creating a new one.
    // The deletion uses the stored spelling, not the one just typed, and stops at the first match.
    wxArrayString names;
    GetPresets(names, TemplatePreset);
    for (const wxString& existing : names) {
        if (existing.CmpNoCase(name) == 0) {
            DeletePreset(existing, TemplatePreset);
            break;
        }
    }
    CreatePreset(name);
    return true;
}

bool JPPresetBase::GetPresetName(wxWindow* parent, const wxString& title, wxString& name)
{
    wxArrayString names;
    GetPresets(names, TemplatePreset);
    DlgPresetName dialog(parent, title, names, name);
    const int result = dialog.ShowModal();
    // Written on cancel too, so callers must look at the result before they use the name.
    name = dialog.GetName();
    return result == DlgPresetName::IdSave;
}

wxString JPPresetBase::MakeTimeStamp(std::time_t now)
{
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return "-1";
    // The local calendar time is turned back into milliseconds since 1970, then cut to seconds:
    // 1000000000000 gives "1000000000".
    const wxLongLong ms = wxDateTime(local).GetValue();
    const long long seconds = ms.GetValue() / 1000;
    // The largest stamp written is 2147483646; INT_MAX itself already gives "-1".
    if (seconds < 0 || seconds >= INT_MAX)
        return "-1";
    return wxString::Format("%lld", seconds);
}

void JPPresetBase::CreatePreset(const wxString& name)
{
    QnControlInfo* model = Model();
    if (model == nullptr)
        return;
    (void)model->CreateJobTemplate(name.ToStdWstring(),
                                   MakeTimeStamp(std::time(nullptr)).ToStdWstring(), m_settings,
                                   TemplatePreset);
}

bool JPPresetBase::SavePresetsToFile(wxWindow* parent)
{
    const QnControlInfo* model = Model();
    // A missing model counts as a failed save, so the user gets the message in that case too.
    if (model != nullptr &&
        model->SaveJobTemplates(m_presetsFile.ToStdWstring()) == kModelResultOk)
        return true;
    (void)ShowMessageBox(Tr(L"The presets could not be saved."), Tr(L"Error"), wxOK | wxICON_HAND,
                         parent);
    return false;
}

bool JPPresetBase::RenamePreset(const wxString& newName, const wxString& oldName,
                                TMPLT_TYPE type)
{
    QnControlInfo* model = Model();
    return model != nullptr && model->RenameJobTemplate(newName.ToStdWstring(),
                                                        oldName.ToStdWstring(),
                                                        type) == kModelResultOk;
}

bool JPPresetBase::DeletePreset(const wxString& name, TMPLT_TYPE type)
{
    QnControlInfo* model = Model();
    return model != nullptr &&
           model->DeleteJobTemplate(name.ToStdWstring(), type) == kModelResultOk;
}
