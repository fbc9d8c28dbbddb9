/*
 * Converts the look of a tab's text between its fields, which hold rotation and alignment as
 * integer codes, and a key/value list, which holds them in stored form. Both directions go through
 * the QnMMSetting converters, and the default constructor uses the same setters as SetSettings.
 */
#include "QUARN_TEXT_ATTRIBUTES.h"

#include "StrUtl.h"
#include "propdeck.h"

QUARN_TEXT_ATTRIBUTES::QUARN_TEXT_ATTRIBUTES() : font(L"Helvetica"), size(L"12")
{
    SetRotation(L"270");
    SetAlignment(L"center");
}

QUARN_TEXT_ATTRIBUTES::QUARN_TEXT_ATTRIBUTES(const CStdStr<wchar_t>& fontName,
                                             const CStdStr<wchar_t>& fontSize, int32_t rotationCode,
                                             int32_t alignmentCode)
    : font(fontName), size(fontSize), rotation(rotationCode), alignment(alignmentCode)
{}

void QUARN_TEXT_ATTRIBUTES::GetSettings(std::vector<KeyValue>& settings) const
{
    settings.emplace_back(L"*Font", font);
    settings.emplace_back(L"*Fontsize", size);
    // An empty colour is left out rather than written as an empty pair; SetSettings reads the
    // missing key back as empty.
    if (!color.empty())
        settings.emplace_back(L"*Color", color);
    if (!colorSpace.empty())
        settings.emplace_back(L"*CSpace", colorSpace);
    settings.emplace_back(L"*Rotation", QnMMSetting::TabTextRotationFromUI(rotation));
    settings.emplace_back(L"*Align", QnMMSetting::TabTextAlignmentFromUI(alignment));
}

void QUARN_TEXT_ATTRIBUTES::SetSettings(const std::vector<KeyValue>& settings)
{
    // Nothing is merged: a list with only "*Font" also empties the size and both colour fields.
    font = StrUtl::GetValue(settings, L"*Font");
    size = StrUtl::GetValue(settings, L"*Fontsize");
    color = StrUtl::GetValue(settings, L"*Color");
    colorSpace = StrUtl::GetValue(settings, L"*CSpace");
    SetRotation(StrUtl::GetValue(settings, L"*Rotation"));
    SetAlignment(StrUtl::GetValue(settings, L"*Align"));
}

void QUARN_TEXT_ATTRIBUTES::SetRotation(const std::wstring& text)
{
    rotation = ATOI(QnMMSetting::TabTextRotationToUI(text).c_str());
}

void QUARN_TEXT_ATTRIBUTES::SetAlignment(const std::wstring& text)
{
    alignment = ATOI(QnMMSetting::TabTextAlignmentToUI(text).c_str());
}
