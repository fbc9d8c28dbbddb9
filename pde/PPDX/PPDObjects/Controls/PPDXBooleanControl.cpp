/*
 * Holds a two-way option whose state picks one of two sides, each a display text with its own
 * code. Changes of state go through SetValue, which also informs the constraint store, so
 * construction, reset, text input and Restore are all recorded alike. PostScript wraps the chosen
 * side's code in a feature block. Save writes the state, the default and both sides under one id,
 * from which the second constructor rebuilds the control.
 */
#include "PPDXBooleanControl.h"

#include "MacStatus.h"
#include "Settings.h"

#include <cwctype>

namespace {

const CFString& TrueString()
{
    static const CFString text(L"True");
    return text;
}

const CFString& FalseString()
{
    static const CFString text(L"False");
    return text;
}

bool BeginsWithTrue(const std::wstring& text)
{
    static const wchar_t word[] = L"true";
    // Keeps the loop below within the text: "TRUE" and "Truest" pass, "tru" does not.
    if (text.size() < 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::towlower(static_cast<wint_t>(text[i])) != static_cast<wint_t>(word[i]))
            return false;
    }
    return true;
}

PPDXBooleanControl::Side ReadSide(Settings& store, uint32_t textTag, uint32_t codeTag, int32_t id)
{
    PPDXBooleanControl::Side side;
    if (std::unique_ptr<CString> text = GetSettingsString(store, textTag, id))
        side.text = *text;
    side.code = GetSettingsBytes(store, codeTag, id);
    return side;
}

int32_t SaveSide(Settings& store, const PPDXBooleanControl::Side& side, uint32_t textTag,
                 uint32_t codeTag, int32_t id)
{
    // Empty parts are not written, so a side with neither text nor code counts as success. If
    // writing the text fails, the code is not tried.
    int32_t status = MacStatus::NoErr;
    if (!side.text.Empty())
        status = store.Add(textTag, id, static_cast<const char*>(side.text), side.text.Size());
    if (status == MacStatus::NoErr && !side.code.empty())
        status = store.Add(codeTag, id, side.code.data(), side.code.size());
    return status;
}

} // namespace

PPDXBooleanControl::PPDXBooleanControl(const char* keyword, const CFString& displayName,
                                       ControlFlags flags, bool visible, Side trueSide,
                                       Side falseSide, bool defaultState,
                                       UIConstraints* constraints)
    : PPDXControl(keyword, displayName, std::move(flags), {}, visible, constraints),
      m_state(defaultState), m_default(defaultState), m_true(std::move(trueSide)),
      m_false(std::move(falseSide))
{
    SetType(kCntlBoolean);
    // The state already equals the default here; this call is what records it in the constraint
    // store.
    ResetToDefaultValue();
}

PPDXBooleanControl::PPDXBooleanControl(Settings& store, int32_t id, UIConstraints* constraints)
    : PPDXControl(store, id, constraints),
      m_true(ReadSide(store, tagBooleanTrueText, tagBooleanTruePostScript, id)),
      m_false(ReadSide(store, tagBooleanFalseText, tagBooleanFalsePostScript, id))
{
    SetType(kCntlBoolean);
    int32_t state = 0;
    int32_t defaultState = 0;
    GetSettingsNumber(store, tagBooleanCurrent, id, state);
    GetSettingsNumber(store, tagBooleanDefault, id, defaultState);
    m_default = defaultState != 0;
    // Goes through SetValue instead of assigning m_state, so that a loaded state is recorded too.
    SetValue(state != 0);
}

void PPDXBooleanControl::Initialize()
{
    m_true = Side();
    m_false = Side();
    SetType(kCntlBoolean);
    // Clearing the sides leaves m_default alone, so the control returns to the default it was
    // built with.
    ResetToDefaultValue();
}

void PPDXBooleanControl::SetValue(bool state)
{
    m_state = state;
    // Recorded even when the state is unchanged. The words are fixed option keywords, not the
    // side's display text.
    UpdateKVCache(Keyword(), state ? "True" : "False");
}

CFString PPDXBooleanControl::CopyCurrentControlValueString() const
{
    return m_state ? TrueString() : FalseString();
}

void PPDXBooleanControl::SetCurrentControlWithCFString(const CFString& value)
{
    SetValue(BeginsWithTrue(value.Text()));
}

std::size_t PPDXBooleanControl::PostScript(char* buffer)
{
    const Side& side = m_state ? m_true : m_false;
    // A side without code still yields a block, with a line feed in place of the code. The state
    // must stay the same between the length pass and the filling pass, because the two sides can
    // differ in length.
    return GeneratePSOutputData(buffer, side.code.data(), side.code.size(),
                                m_state ? "True" : "False", /*bracket=*/true);
}

int32_t PPDXBooleanControl::Save(Settings& store, int32_t id) const
{
    // Each step runs only if the one before succeeded, so the first error is returned. Items
    // written before it are not taken back here.
    int32_t status = PPDXControl::Save(store, id);
    if (status == MacStatus::NoErr)
        status = AddSettingsMarker(store, tagBooleanControl, id);
    if (status == MacStatus::NoErr)
        status = AddSettingsNumber<int32_t>(store, tagBooleanCurrent, id, m_state ? 1 : 0);
    if (status == MacStatus::NoErr)
        status = AddSettingsNumber<int32_t>(store, tagBooleanDefault, id, m_default ? 1 : 0);
    if (status == MacStatus::NoErr)
        status = SaveSide(store, m_true, tagBooleanTrueText, tagBooleanTruePostScript, id);
    if (status == MacStatus::NoErr)
        status = SaveSide(store, m_false, tagBooleanFalseText, tagBooleanFalsePostScript, id);
    return status;
}

int32_t PPDXBooleanControl::Restore(Settings& store, int32_t id)
{
    int32_t state = 0;
    // Only the current state is read; the default and both sides stay as they are. A failed read
    // changes and records nothing.
    const int32_t status = ReadSettingsNumber(store, tagBooleanCurrent, id, state);
    if (status == MacStatus::NoErr)
        SetValue(state != 0);
    return status;
}
