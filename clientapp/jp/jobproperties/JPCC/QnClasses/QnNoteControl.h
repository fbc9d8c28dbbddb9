#pragma once

#include "QnSettingControl.h"

// A free-text setting (a job note) whose current text is cut to a character limit.
class QnNoteControl : public QnSettingControl
{
public:
    QnNoteControl(QnControlInfo* owner, const CStdStr<wchar_t>& groupKeyword,
                  const KeyValue& keywordAndName, CTRL_UITYPE uiType, const CStdStr<wchar_t>& flags,
                  int32_t charLimit);

    // Both texts back to kUnknownSetting, then QnSettingControl::Reset.
    void Reset() override;
    int32_t GetSettingType() const override;
    int32_t GetDefaultSetting(CStdStr<wchar_t>& setting) const override;
    // The default text is kept whole; only the current text is cut to the limit.
    int32_t SetDefaultSetting(const CStdStr<wchar_t>& setting) override;
    int32_t SetCurrentOption(const CStdStr<wchar_t>& setting) override;
    int32_t GetCurrentOption(CStdStr<wchar_t>& setting) const override;

    uint32_t GetCharLimit() const { return m_charLimit; }
    int32_t SetCharLimit(uint32_t charLimit);
    // The current text becomes `text`, cut to its first `charLimit` characters.
    void SetText(const CStdStr<wchar_t>& text);
    void Init();

private:
    CStdStr<wchar_t> m_defaultText;
    CStdStr<wchar_t> m_currentText;
    uint32_t m_charLimit;
};
