#pragma once

#include "CStdString.h"
#include "QnModelResult.h"

#include <cstdint>
#include <string_view>

// Control scope of a model: which application shows the options.
enum CTRL_SCOPE : int32_t
{
    ScopeOther = 0,
    ScopeDriver = 1,        // scope key "driver"
    ScopeJobManagement = 2, // scope key "KRD"
};

// Kind of user-interface item of a control. The model builds controls for the types 1 to 6 and 16;
// the others are given to existing controls and tell the user interface which editor to build.
enum CTRL_UITYPE : int32_t
{
    UITypeNone = 0,
    UITypePickOne = 1,
    UITypeBoolean = 2,
    UITypeIntegerRange = 3,
    UITypeList = 4,
    UITypeFloatRange = 5,
    UITypeNote = 6,
    UITypeFilePath = 7,
    UITypeMasterChooser = 8,
    UITypeMailboxNumber = 9,
    UITypeDateTime = 10,
    UITypeScale = 11,
    UITypePageSize = 12,
    UITypePaperCatalog = 13,
    UITypeColorMode = 14,
    UITypePageRange = 15,
    UITypeRadio = 16,
    UITypeUnitValue = 17,
    UITypeNUp = 18,
};

// Page-description language of a model.
enum Qn_PDL : int32_t
{
    PdlPostScript = 0, // read from a PPD file
    PdlPcl = 1,        // read from a PDD file
};

// Language of a model's display strings (the runtime's language code); the values the model
// distinguishes are named.
enum eLanguage : int32_t
{
    LanguageDefault = 0,
    LanguageJapanese = 7,
    LanguageSimplifiedChinese = 8,
    LanguageTraditionalChinese = 9,
    LanguageRussian = 14,
};

// Which chooser a job template belongs to; presets read from a file are TemplatePreset.
enum TMPLT_TYPE : int32_t
{
    TemplateNone = 0,
    TemplatePreset = 2,
};

// Kinds of setting a control holds (QnControl::GetSettingType).
constexpr int32_t kSettingTypeNone = 0;
constexpr int32_t kSettingTypeOption = 1;
constexpr int32_t kSettingTypeValue = 2;
constexpr int32_t kSettingTypeNote = 3;

// One side of a constraint line: a control's keyword and one of its options (empty for the whole
// control). Views into the text read, or into literals.
struct QnConstraintSide
{
    std::wstring_view keyword;
    std::wstring_view option;
};

// One option icon of a control: the option key ("*" matches every option) and the icon id, a key
// of the module's image table.
struct ICON_INFO
{
    CStdStr<wchar_t> optionKey;
    int32_t iconId = 0;
};
