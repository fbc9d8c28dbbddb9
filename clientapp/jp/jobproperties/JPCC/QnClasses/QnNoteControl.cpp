/*
 * Keeps a note as two plain texts, a default and a current one, instead of a choice among options.
 * SetCurrentOption goes through SetText, which applies the character limit; construction and Reset
 * both go through Init, which does not.
 */
#include "QnNoteControl.h"

#include "QnUnknownSetting.h"

QnNoteControl::QnNoteControl(QnControlInfo* owner, const CStdStr<wchar_t>& groupKeyword,
                             const KeyValue& keywordAndName, CTRL_UITYPE uiType,
                             const CStdStr<wchar_t>& flags, int32_t charLimit)
    : QnSettingControl(owner, groupKeyword, keywordAndName, uiType, flags),
      m_charLimit(static_cast<uint32_t>(charLimit))
{
    Init();
}

void QnNoteControl::Reset()
{
    Init();
    QnSettingControl::Reset();
}

int32_t QnNoteControl::GetSettingType() const
{
    return kSettingTypeNote;
}

int32_t QnNoteControl::GetDefaultSetting(CStdStr<wchar_t>& setting) const
{
    setting = m_defaultText;
    return kModelResultOk;
}

int32_t QnNoteControl::SetDefaultSetting(const CStdStr<wchar_t>& setting)
{
    m_defaultText = setting;
    return kModelResultOk;
}

int32_t QnNoteControl::SetCurrentOption(const CStdStr<wchar_t>& setting)
{
    SetText(setting);
    return kModelResultOk;
}

int32_t QnNoteControl::GetCurrentOption(CStdStr<wchar_t>& setting) const
{
    setting = m_currentText;
    return kModelResultOk;
}

int32_t QnNoteControl::SetCharLimit(uint32_t charLimit)
{
    // A current text already stored is not cut again; the new limit applies from the next SetText.
    m_charLimit = charLimit;
    return kModelResultOk;
}

void QnNoteControl::SetText(const CStdStr<wchar_t>& text)
{
    // With a limit of 5, "abcdefg" is stored as "abcde", while a text of exactly 5 characters
    // stays whole.
    if (text.size() > m_charLimit)
        m_currentText = text.substr(0, m_charLimit);
    else
        m_currentText = text;
}

void QnNoteControl::Init()
{
    // Assigned directly, so even a small limit leaves the unknown-setting text whole and
    // recognizable.
    m_defaultText = GetUnknownSetting();
    m_currentText = GetUnknownSetting();
}
