/*
 * Forwards keyword-addressed requests to the controls of one page. Every keyed call looks its
 * control up again through Find and keeps no pointer to it, so the class holds no state but the
 * page reference. A key without a control is not an error: reads come back empty or false, a write
 * returns 0, and the other calls do nothing.
 */
#include "BmPageControls.h"

#include "JPUIBase.h"
#include "JPUIContainer.h"

BmPageControls::BmPageControls(JPUIContainer& page) : m_page(page) {}

JPUIBase* BmPageControls::Find(const CStdStr<wchar_t>& key) const
{
    return m_page.GetUIBaseFromKeyword(key);
}

bool BmPageControls::HasControl(const CStdStr<wchar_t>& key) const
{
    return Find(key) != nullptr;
}

CStdStr<wchar_t> BmPageControls::GetShownText(const CStdStr<wchar_t>& key) const
{
    wxString text;
    if (const JPUIBase* control = Find(key))
        control->GetUISelection(text);
    return text.ToStdWstring();
}

// False means either that the page lacks the control or that the control itself returned false;
// HasControl tells the two apart. With no control, value is left as the caller passed it.
bool BmPageControls::GetControlSetting(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value) const
{
    const JPUIBase* control = Find(key);
    return control != nullptr && control->GetControlSetting(value);
}

// The 0 for a missing control is the caller's only sign that nothing was written; otherwise the
// control's own result is passed on.
long BmPageControls::WriteControlSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value)
{
    JPUIBase* control = Find(key);
    return control != nullptr ? control->SetControlSetting(value) : 0;
}

void BmPageControls::ReloadControl(const CStdStr<wchar_t>& key)
{
    if (JPUIBase* control = Find(key))
        control->SetUIFromControl();
}

void BmPageControls::ResetControlItems(const CStdStr<wchar_t>& key)
{
    if (JPUIBase* control = Find(key))
        control->ResetItems(false);
}

void BmPageControls::EnableControl(const CStdStr<wchar_t>& key, bool enable)
{
    if (JPUIBase* control = Find(key))
        control->EnableUI(enable);
}

void BmPageControls::SetControlOptions(const CStdStr<wchar_t>& key,
                                       const std::vector<CStdStr<wchar_t>>& options)
{
    if (JPUIBase* control = Find(key))
        control->SetOptions(options);
}

void BmPageControls::ShowControlText(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& text)
{
    if (JPUIBase* control = Find(key))
        control->SetUISelection(wxString(text));
}

void BmPageControls::SelectControl(const CStdStr<wchar_t>& key, long index)
{
    if (JPUIBase* control = Find(key))
        control->SetUISelection(index);
}

bool BmPageControls::ResolveConstraint()
{
    return m_page.OpenConstraintDlg(m_page.GetSession(), &m_page, /*attach=*/true);
}
