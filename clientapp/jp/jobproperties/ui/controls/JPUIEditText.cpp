/*
 * Builds a text field for an option and checks what is typed into it. The model's length limit and
 * flags decide the field's size, style and character filter when it is created. Text comes from
 * typing or, through OnButton, from a folder chooser, and is then handed on with SetControlFromUI.
 * ValidateSetting compares the entry with a minimum length, taking each job's default into
 * account.
 */
#include "JPUIEditText.h"

#include "CNTextCtrl.h"
#include "EditTextRules.h"
#include "MessageBox.h"
#include "TextEntryRules.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/valtext.h>

namespace {

constexpr int UnchangedByDefaultUIType = 1; // an entry equal to the job's default is unchanged

} // namespace

JPUIEditText::JPUIEditText(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                           const CStdStr<wchar_t>& name, int style)
    : JPUIBaseControl(session, parent, key, name, style)
{
    CreateUI(session, style);
}

JPUIEditText::JPUIEditText(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
    : JPUIBaseControl(session, parent, key, style)
{
    CreateUI(session, style);
}

// Runs from both constructors, so GetFilter resolves to this class's version even when a derived
// control is being built. It sets m_pText, which the other methods use without a null test.
void JPUIEditText::CreateUI(long session, int style)
{
    QnControlInfo& model = Model();
    const int limit = model.GetTextControlMaxLength(Key());
    const bool password = model.ControlHasFlag(Key(), L"Password");
    const EditTextField field =
        ChooseEditTextField(limit, password, style, GetUICharWidth(this), GetUICharHeight(this),
                            wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    const long filter = GetFilter(session);

    m_pText = new CNTextCtrl(this, m_nUIId, wxDefaultPosition, field.size, field.style);
    m_pText->m_bMultiLine = (field.style & wxTE_MULTILINE) != 0;
    // The field gets the filter number whatever the language; the wxTextValidator is added only
    // where UsesTextValidator asks for it.
    if (filter != FilterNone) {
        m_pText->m_nFilter = static_cast<unsigned>(filter);
        if (UsesTextValidator(GetGlobalData()->GetLanguage(), filter)) {
            wxTextValidator validator(ToValidatorStyle(filter));
            // The characters must be in place before SetValidator, because wxWidgets keeps a clone
            // of the validator and this local one is gone after the block.
            if (filter == FilterIncludeCharList)
                validator.SetIncludes(LcdCharacterList());
            m_pText->SetValidator(validator);
        }
    }
    // A limit of 0 or less means none: the field stays unlimited and gets no tip.
    if (limit > 0) {
        m_pText->SetMaxLength(static_cast<unsigned long>(limit));
        m_pText->SetToolTip(CNTextCtrl::GetCharAllowedTip(limit));
    }
    wxSizer* row = GetColumnSizer() != nullptr ? GetColumnSizer() : GetSizer();
    row->Add(m_pText, 0, wxRIGHT | wxBOTTOM, 2);
    GetSizer()->Fit(this);
}

long JPUIEditText::GetFilter(long) const
{
    const QnControlInfo& model = Model();
    const std::wstring key = Key();
    return FilterFromFlags([&](const wchar_t* flag) { return model.ControlHasFlag(key, flag); });
}

void JPUIEditText::SetMaxLength(int length)
{
    m_pText->SetMaxLength(static_cast<unsigned long>(length));
}

void JPUIEditText::SetUISelection(const wxString& text)
{
    m_pText->SetValue(text);
}

void JPUIEditText::GetUISelection(wxString& text) const
{
    text = m_pText->GetValue();
}

int JPUIEditText::GetUIType() const
{
    return JPUIControlType::EditText;
}

// --- Folder chooser ---

bool JPUIEditText::OpenFileBrowse(CStdStr<wchar_t>& path)
{
    // An empty path starts the chooser in the home folder.
    const wxString start = path.empty() ? wxGetHomeDir() : wxString(path);
    wxDirDialog chooser(this, GetUIName(wxString()), start,
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The flag is up only while the chooser is open, so GetDialogOn can report it; it must come
    // down on Cancel too, hence before the answer is examined.
    SetDialogOn(true);
    const int answer = chooser.ShowModal();
    SetDialogOn(false);
    const wxString chosen = chooser.GetPath();
    // Only OK with a folder that exists changes path, so on false the caller still has its old
    // text.
    if (answer != wxID_OK || chosen.empty() || !wxDir::Exists(chosen))
        return false;
    path = chosen.ToStdWstring();
    return true;
}

void JPUIEditText::OnButton(wxCommandEvent& event)
{
    // A locked control passes the click to the base class and opens no chooser.
    if (IsLockedUI(event.GetEventObject())) {
        JPUIBase::OnButton(event);
        return;
    }
    wxString text;
    GetUISelection(text);
    CStdStr<wchar_t> path = text.ToStdWstring();
    if (!OpenFileBrowse(path))
        return;
    SetUISelection(wxString(path));
    // Filling the field does not by itself store the choice; this call passes it on, as for a
    // typed entry.
    SetControlFromUI();
}

// --- Minimum length ---

bool JPUIEditText::ValidateSetting(wxControl** failing)
{
    JPUISession& session = Session();
    const CStdStr<wchar_t> token = session.GetMinLengthPPDFlag(Key());
    // An option without the flag has no minimum, and any entry passes.
    if (token.empty())
        return true;
    const int minimum = MinimumLengthOf(wxString(token));
    const int32_t jobs = session.GetJobManager().GetJobCount();
    const bool uiTypeOne = session.GetUIType() == UnchangedByDefaultUIType;
    const QnControlInfo& model = Model();
    for (int32_t job = 0; job < jobs; ++job) {
        // Starts as the unknown value, so a job for which the model fills in nothing is compared
        // with that.
        KeyValue jobDefault(Key(), GetUnknownSetting());
        model.GetJobControlDefaultSetting(job, jobDefault);
        wxString text;
        GetUISelection(text);
        // The entry is the same on every pass; only the default differs. An unknown or unchanged
        // entry is exempt for that job, whatever its length, but may still be tested against the
        // next job's default.
        if (IsUnknownSetting(text.ToStdWstring()) ||
            IsUnchangedEntry(text, wxString(jobDefault.value), uiTypeOne))
            continue;
        // Set before the length test, so the return value alone tells whether the entry failed.
        if (failing != nullptr)
            *failing = m_pText;
        // With a minimum of 4, "1234" goes on to the next job, while "123" brings up the message
        // and returns false. The first failing job ends the loop, so the user sees one message at
        // most.
        if (static_cast<int>(text.length()) >= minimum)
            continue;
        const wxString message = wxString::Format(
            UILanguageManager::Localize1("Password must be between %d - %d digits."), minimum,
            static_cast<int>(model.GetTextControlMaxLength(Key())));
        SetDialogOn(true);
        (void)ShowMessageBox(message,
                             UILanguageManager::Localize1("Error") + ": " + GetUIName(wxString()),
                             wxOK | wxICON_ERROR, this);
        SetDialogOn(false);
        return false;
    }
    return true;
}
