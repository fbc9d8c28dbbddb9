/*
 * Turns a many-valued option into a two-state one and back. InitControlSettings, which the
 * constructor runs, takes a snapshot: it sets the dummy option and remembers the value for each
 * check state. UpdateDuplex later picks one of the two remembered values and passes it to
 * SetDuplexControl, so a duplex value changed elsewhere in between is not noticed until
 * InitControlSettings runs again.
 */
#include "JPUISimplexCheckBox.h"

#include "JPFrameServices.h"

#include "JPUISession.h"
#include "QnControlInfo.h"

namespace {

const wchar_t* const SimplexKey = L"*DummySimplexKey";
const wchar_t* const DuplexKey = L"*QnDuplex";
const wchar_t* const OneSided = L"False";

} // namespace

JPUISimplexCheckBox::JPUISimplexCheckBox(long session, wxWindow* parent, int style)
    : JPUICheckBox(session, parent, SimplexKey, style)
{
    InitControlSettings();
}

void JPUISimplexCheckBox::InitControlSettings()
{
    m_strSimplexKey = OneSided;
    // Without the duplex option m_strDuplexKey keeps its old value, empty after construction, and
    // the dummy option is left as it is.
    if (Model().FindQnControlFromKeyword(DuplexKey) == nullptr)
        return;
    m_strDuplexKey = ShownDuplexValue();
    if (m_strDuplexKey == OneSided) {
        Model().SetControlSetting(SimplexKey, L"ON");
        m_strDuplexKey = FirstAllowedTwoSidedValue();
        return;
    }
    Model().SetControlSetting(SimplexKey, L"OFF");
}

wxString JPUISimplexCheckBox::ShownDuplexValue() const
{
    wxString value;
    JPFrameServices* frame = GetFrameServices(m_nSession);
    JPUIBase* shown = frame != nullptr ? frame->GetUIBaseFromKeyword(DuplexKey) : nullptr;
    // A control that is found decides the value, even an empty one; the model is asked only when
    // there is no frame or no such control.
    if (shown != nullptr) {
        shown->GetUISetting(value);
        return value;
    }
    CStdStr<wchar_t> current;
    Model().GetControlCurrentSetting(DuplexKey, current);
    return wxString(current);
}

wxString JPUISimplexCheckBox::FirstAllowedTwoSidedValue() const
{
    QnControlInfo& model = Model();
    std::vector<CStdStr<wchar_t>> names;
    model.GetControlOptionNames(DuplexKey, names);
    for (const CStdStr<wchar_t>& name : names) {
        CStdStr<wchar_t> key;
        model.GetControlOptionKeyFromName(DuplexKey, name, key, -1);
        bool constrained = false;
        model.IsControlOptionConstrained(KeyValue(DuplexKey, key), constrained);
        // An option name that yields no key is passed over like a forbidden one.
        if (!constrained && !key.empty() && key != OneSided)
            return wxString(key);
    }
    return OneSided;
}

bool JPUISimplexCheckBox::UpdateDuplex()
{
    const wxString& value = GetUISelection() == 1 ? m_strSimplexKey : m_strDuplexKey;
    if (value.empty())
        return false;
    return SetDuplexControl(value.ToStdWstring());
}

bool JPUISimplexCheckBox::SetDuplexControl(const CStdStr<wchar_t>& value)
{
    if (Model().FindQnControlFromKeyword(DuplexKey) == nullptr)
        return false;
    const int32_t status = Model().SetControlSetting(DuplexKey, value);
    Session().UpdateControlUpdateKeys(DuplexKey);
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->UpdateUIFromControl(DuplexKey, nullptr);
    // A negative status means refusal, reported only after the refresh.
    return status >= 0;
}
