// Job keys of QnMixedMediaInfo: the flat form in which a job's mixed media is stored among the
// job's key/values on the print server, and the two conversions between it and the window form
// (MMSettingData's key/value form). Jobs already stored carry this form: every key, separator and
// counter below is part of it.
//
//   RangeNum<n>            range string of setting n ("1" front cover, "-1" back cover)
//   RangeProp<n>_<p>       "<key without its first character>:<value>", property p of setting n
//   MM_A<t>_<name>         property of tab annotation t (a tab's text and its text attributes)
//   ChaptersOn, Chapters, SubsetFinishing

#include "QnMixedMediaInfo.h"

#include "QnControlInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"
#include "propdeck.h"

#include <algorithm>
#include <cwchar>

namespace {

const wchar_t* const RangeNumPrefix = L"RangeNum";
const wchar_t* const RangePropPrefix = L"RangeProp";
const wchar_t* const TabAnnotationPrefix = L"MM_A";
const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const PrintSizeKey = L"*QnPrintSize";
const wchar_t* const CustomPrintSizeKey = L"*CustomPrintSize";
const wchar_t* const CustomPrintSizeOption = L"CustomPrintSize";

CStdStr<wchar_t> Number(int32_t number)
{
    return StrFmt::GetTxt(static_cast<int>(number));
}

// Returns a pointer into the vector, or null if the key is absent. It is valid only until the
// vector grows, so callers use it before they add a pair.
KeyValue* FindPair(std::vector<KeyValue>& pairs, const wchar_t* key)
{
    const int index = StrUtl::FindKey(pairs, key, /*byValue=*/false);
    return index >= 0 ? &pairs[static_cast<std::size_t>(index)] : nullptr;
}

// The writer's state while it walks one window-form list.
class JobKeyWriter
{
public:
    // Keeps references to the feature and its model, so both must outlive the writer.
    JobKeyWriter(const QnMixedMediaInfo& feature, bool printSizeMode)
        : m_feature(feature), m_model(*feature.GetModel()), m_printSizeMode(printSizeMode)
    {}

    // Use a writer for one list only: the output is moved out at the end, but the range, tab and
    // annotation counters are not reset.
    std::vector<KeyValue> Write(const std::vector<KeyValue>& settings)
    {
        // The unconverted pair travels along with the converted value, because chapters, finishing
        // subsets and the paper catalog name need the window form.
        for (const KeyValue& pair : settings) {
            CStdStr<wchar_t> converted = pair.value;
            (void)m_model.ConvertSettingFromUI(pair.key, converted);
            WritePair(pair, converted);
        }
        return std::move(m_output);
    }

private:
    // The order of the tests matters. Once "*Text" has opened an annotation, keys without a branch
    // of their own become annotation attributes until the next header. A tab's ordinary properties
    // must therefore come before its "*Text" in the list.
    void WritePair(const KeyValue& input, const CStdStr<wchar_t>& converted)
    {
        const CStdStr<wchar_t>& key = input.key;
        if (key == L"PageRange")
            StartSetting(converted);
        else if (key == L"Front")
            StartSetting(L"1");
        else if (key == L"Back")
            StartSetting(L"-1");
        else if (key == L"Chapters")
            WriteChapters(input);
        else if (key == L"SubsetFinishing")
            WriteFinishingSubset(input);
        else if (key == L"*TabNum")
            return; // tab numbers are written anew before each tab's insertion type
        else if (key == L"*QnPCMID")
            WritePaperCatalog(input, converted);
        else if (key == L"*Text")
            StartAnnotation(input, converted);
        else if (m_inAnnotation)
            m_output.emplace_back(QnMixedMediaInfo::GetTabAnnoPropKey(key, m_annotation),
                                  converted);
        else
            WriteProperty(key, converted);
    }

    // The range number goes up with each header while the property number starts again, so the
    // second setting gives RangeNum1, then RangeProp1_0 and RangeProp1_1. Tab and annotation
    // numbers run on across settings.
    void StartSetting(const CStdStr<wchar_t>& range)
    {
        m_output.emplace_back(QnMixedMediaInfo::GetRangeKey(m_range), range);
        m_property = 0;
        m_inAnnotation = false;
    }

    // Writes a switch and the value together. An empty value still writes both keys, with
    // ChaptersOn empty, whereas an unknown value writes neither.
    void WriteChapters(const KeyValue& input)
    {
        if (!m_feature.IsChapterEnabled() || IsUnknownSetting(input.value))
            return;
        m_output.emplace_back(L"ChaptersOn", input.value.empty() ? L"" : L"True");
        m_output.push_back(input);
    }

    // Finishing subsets exist only within chapters written before them.
    void WriteFinishingSubset(const KeyValue& input)
    {
        if (!m_feature.IsFinishingSubsetEnabled() || IsUnknownSetting(input.value))
            return;
        // Looks in the output, not the input, so chapters that were dropped as unknown or disabled
        // count as absent. The subset is then written empty instead of being left out.
        const KeyValue* chapters = FindPair(m_output, L"Chapters");
        if (chapters != nullptr && !chapters->value.empty())
            m_output.push_back(input);
        else
            m_output.emplace_back(L"SubsetFinishing", L"");
    }

    // Stores the catalog as two properties, the converted id and the display name. The name lookup
    // needs the window-form value, not the converted one.
    void WritePaperCatalog(const KeyValue& input, const CStdStr<wchar_t>& converted)
    {
        CStdStr<wchar_t> name;
        (void)m_model.GetControlOptionName(input.key, input.value, name);
        AppendProperty(L"QnPCMID:" + converted);
        AppendProperty(L"QnPCName:" + name);
    }

    // Links a tab to its annotation with a marker property such as "MM_A2", which has no colon, so
    // the reader passes over it. An empty text writes no text key but still uses up a number. The
    // reader finds the owner by counting tabs, so the numbers agree only if every tab setting has
    // exactly one "*Text" entry.
    void StartAnnotation(const KeyValue& input, const CStdStr<wchar_t>& converted)
    {
        ++m_annotation;
        AppendProperty(QnMixedMediaInfo::GetTabAnnoKey(m_annotation));
        if (!input.value.empty())
            m_output.emplace_back(QnMixedMediaInfo::GetTabAnnoPropKey(input.key, m_annotation),
                                  converted);
        m_inAnnotation = true;
    }

    // A document default is expressed by leaving the property out. Takes the value as a copy
    // because the decimal point may be rewritten.
    void WriteProperty(const CStdStr<wchar_t>& key, CStdStr<wchar_t> value)
    {
        if (QnMMSetting::IsDocumentDefaultSetting(value))
            return;
        // The number is written just ahead of the insertion type it belongs to, counted from 1 in
        // list order; incoming "*TabNum" values were dropped by WritePair.
        if (key == L"*QnMMInsType" && value == L"Tab")
            AppendProperty(L"TabNum:" + Number(m_tab++));
        // The stored form uses a dot as decimal point whatever the local format. In print size
        // mode the size is stored twice, as print size and as page size.
        if (key == QnControlInfo::GetCustomPageSizeKey()) {
            StrFmt::UseDotDecimalPoint(value);
            if (m_printSizeMode)
                AppendProperty(L"CustomPrintSize:" + value);
        } else if (key == PageSizeKey && m_printSizeMode) {
            // Print size has its own name for the custom option, so the page size name is
            // translated. An ordinary value is repeated as it is: *PageSize with A4 gives
            // "QnPrintSize:A4" and then "PageSize:A4".
            const bool isCustom = value == QnControlInfo::GetCustomPageSizeOptionKey();
            AppendProperty(L"QnPrintSize:" +
                           (isCustom ? CStdStr<wchar_t>(CustomPrintSizeOption) : value));
        }
        AppendProperty(QnMixedMediaInfo::GetPropValue(key, value));
        m_inAnnotation = false;
    }

    void AppendProperty(const CStdStr<wchar_t>& value)
    {
        m_output.emplace_back(QnMixedMediaInfo::GetPropKey(m_range, m_property), value);
    }

    const QnMixedMediaInfo& m_feature;
    const QnControlInfo& m_model;
    const bool m_printSizeMode;
    std::vector<KeyValue> m_output;
    // Starts at -1 because GetRangeKey counts up before use, which makes the first key RangeNum0.
    // A list must open with a header, or its properties would be numbered under range -1.
    int32_t m_range = -1;
    int32_t m_property = 0;
    int32_t m_tab = 1;         // tabs counted from 1 over the whole list
    int32_t m_annotation = -1; // "*Text" entries counted from 0 over the whole list
    // True from a "*Text" entry until the next setting header.
    bool m_inAnnotation = false;
};

} // namespace

// Without a print size control of its own, the page size of a mixed media setting also has to
// serve as the print size. This governs writing only; ConvertMMSettings checks just for the
// missing control and ignores the booklet version.
bool QnMixedMediaInfo::IsPrintSizeMode() const
{
    return m_pModel->GetBookletVersion() >= 30 &&
           m_pModel->FindQnControlFromKeyword(PrintSizeKey) == nullptr;
}

bool QnMixedMediaInfo::IsPropKey(const std::wstring& key, const std::wstring& prefix)
{
    return key.compare(0, prefix.size(), prefix) == 0;
}

// Recognises the numbered keys only; ChaptersOn, Chapters and SubsetFinishing are not matched.
bool QnMixedMediaInfo::IsPropertyKey(const std::wstring& key)
{
    return IsPropKey(key, RangeNumPrefix) || IsPropKey(key, RangePropPrefix) ||
           IsPropKey(key, TabAnnotationPrefix);
}

// Advances the counter before using it, unlike GetPropKey, which uses it first. That is why the
// writer starts one at -1 and the other at 0.
CStdStr<wchar_t> QnMixedMediaInfo::GetRangeKey(int32_t& counter)
{
    ++counter;
    return RangeNumPrefix + Number(counter);
}

CStdStr<wchar_t> QnMixedMediaInfo::GetPropKey(int32_t range, int32_t& counter)
{
    return RangePropPrefix + Number(range) + L"_" + Number(counter++);
}

// Drops the leading star: "*PageSize" and "A4" give "PageSize:A4". The check for an empty key is
// needed because substr(1) throws on an empty string.
CStdStr<wchar_t> QnMixedMediaInfo::GetPropValue(const std::wstring& key, const std::wstring& value)
{
    return CStdStr<wchar_t>(key.substr(key.empty() ? 0 : 1) + L":" + value);
}

CStdStr<wchar_t> QnMixedMediaInfo::GetTabAnnoKey(int32_t annotation)
{
    return TabAnnotationPrefix + Number(annotation);
}

// Turns "*Text" and annotation 2 into "MM_A2_Text". The key must not be empty, since its first
// character is cut off unchecked.
CStdStr<wchar_t> QnMixedMediaInfo::GetTabAnnoPropKey(const std::wstring& key, int32_t annotation)
{
    return GetTabAnnoKey(annotation) + L"_" + key.substr(1);
}

// The list can be replaced in place because the writer builds a separate one and the assignment
// happens after it has finished reading.
void QnMixedMediaInfo::ConvertSettingsFromUI(std::vector<KeyValue>& settings) const
{
    settings = JobKeyWriter(*this, IsPrintSizeMode()).Write(settings);
}

// Sorts the job keys into records by range number, then writes the records out. Properties may
// arrive before their RangeNum header, as either one creates the record. All results are appended,
// and chapters and finishing subsets go into mixedMedia ahead of the settings.
void QnMixedMediaInfo::ConvertSettingsToUI(const std::vector<KeyValue>& jobKeys,
                                           std::vector<KeyValue>& mixedMedia,
                                           std::vector<KeyValue>& others) const
{
    SettingMap settings;
    std::vector<KeyValue> annotations;
    for (const KeyValue& pair : jobKeys) {
        if (IsPropKey(pair.key, RangeNumPrefix)) {
            const int32_t range = ATOI(pair.key.c_str() + wcslen(RangeNumPrefix));
            settings[range].header = KeyValue(L"PageRange", pair.value);
        } else if (IsPropKey(pair.key, RangePropPrefix)) {
            // Splits at the first colon, so a value may contain more of them.
            const std::size_t colon = pair.value.find(L':');
            if (colon == std::wstring::npos)
                continue; // the MM_A<t> marker, or a value that is no property
            // Only the range number is read. The property number after the underscore is ignored,
            // so properties keep the order in which the job keys list them.
            const int32_t range = ATOI(pair.key.c_str() + wcslen(RangePropPrefix));
            const CStdStr<wchar_t> key = StrUtl::WithStar(pair.value.substr(0, colon));
            CStdStr<wchar_t> value = pair.value.substr(colon + 1);
            (void)m_pModel->ConvertSettingToUI(key, value);
            settings[range].properties.emplace_back(key, value);
        } else if (IsPropKey(pair.key, TabAnnotationPrefix)) {
            // Set aside until all records are complete, because the owning tab is found by
            // counting tabs in the whole map.
            annotations.push_back(pair);
        } else if (pair.key == L"Chapters" || pair.key == L"SubsetFinishing") {
            mixedMedia.push_back(pair);
        } else {
            others.push_back(pair);
        }
    }
    // Annotations must be attached first, as ConvertMMSettings copies the records out.
    ConvertTabAnnotations(settings, annotations);
    ConvertMMSettings(settings, mixedMedia);
}

void QnMixedMediaInfo::ConvertTabAnnotations(SettingMap& settings,
                                             const std::vector<KeyValue>& annotations)
{
    const std::size_t prefixLength = wcslen(TabAnnotationPrefix);
    for (const KeyValue& pair : annotations) {
        // The search starts behind the prefix, which itself contains an underscore. For
        // "MM_A2_Text" it finds the one after the 2, giving annotation 2 and key "*Text".
        const std::size_t separator = pair.key.find(L'_', prefixLength);
        if (separator == std::wstring::npos)
            continue;
        const int32_t annotation = ATOI(pair.key.c_str() + prefixLength);
        // FindTabFromIndex searches onward from the position it is given, so each annotation has
        // to start again at the beginning.
        auto tab = settings.begin();
        FindTabFromIndex(settings, annotation, tab);
        // An annotation whose number exceeds the tabs present is dropped. Otherwise it goes behind
        // the properties the tab already has.
        if (tab != settings.end())
            tab->second.properties.emplace_back(StrUtl::WithStar(pair.key.substr(separator + 1)),
                                                pair.value);
    }
}

// position is both the starting point and the result, and becomes end() when there are too few
// tabs. The index counts tabs from 0, not range numbers: with tabs at ranges 1 and 3, index 1
// leads to range 3.
void QnMixedMediaInfo::FindTabFromIndex(SettingMap& settings, int32_t index,
                                        SettingMap::iterator& position)
{
    const auto holdsTab = [](const SettingMap::value_type& entry) {
        return StrUtl::FindKey(entry.second.properties, L"Tab", /*byValue=*/true) >= 0;
    };
    // Without this check a negative index would skip the loop body and return the first tab.
    if (index < 0) {
        position = settings.end();
        return;
    }
    for (position = std::find_if(position, settings.end(), holdsTab);
         position != settings.end() && index > 0; --index)
        position = std::find_if(std::next(position), settings.end(), holdsTab);
}

// Records are taken in range-number order; a record that never received its RangeNum header is
// not a setting and is left out.
void QnMixedMediaInfo::ConvertMMSettings(const SettingMap& settings,
                                         std::vector<KeyValue>& mixedMedia) const
{
    const bool hasPrintSizeControl = m_pModel->FindQnControlFromKeyword(PrintSizeKey) != nullptr;
    for (const auto& entry : settings) {
        KeyValue header = entry.second.header;
        if (header.key.empty())
            continue;
        // Copied because the keys and values are changed below while the map is const.
        std::vector<KeyValue> properties = entry.second.properties;
        // A cover is stored as a range, "1" for the front; any other value is taken as the back.
        if (QnMixedMediaSettings::IsCoverSetting(properties))
            header.key = header.value == L"1" ? L"Front" : L"Back";
        KeyValue* printSize = FindPair(properties, PrintSizeKey);
        // Reverses the writer's print size mode. Where no print size control exists the value has
        // to show up as page size, and a custom one needs both its option name and its size key
        // renamed.
        if (!hasPrintSizeControl && printSize != nullptr) {
            printSize->key = PageSizeKey;
            if (printSize->value == CustomPrintSizeOption) {
                printSize->value = QnControlInfo::GetCustomPageSizeOptionKey();
                if (KeyValue* customPrintSize = FindPair(properties, CustomPrintSizeKey))
                    customPrintSize->key = QnControlInfo::GetCustomPageSizeKey();
            }
        }
        // Has to follow the renaming, since it looks for the page size keys.
        ConvertCustomPageSizeSettings(properties);
        mixedMedia.push_back(header);
        mixedMedia.insert(mixedMedia.end(), properties.begin(), properties.end());
    }
}

// Brings page size and custom size into agreement, and does nothing if the setting has no page
// size.
void QnMixedMediaInfo::ConvertCustomPageSizeSettings(std::vector<KeyValue>& properties) const
{
    KeyValue* pageSize = FindPair(properties, PageSizeKey);
    if (pageSize == nullptr)
        return;
    const CStdStr<wchar_t> custom =
        StrUtl::GetValue(properties, QnControlInfo::GetCustomPageSizeKey().c_str());
    // A real custom size forces the page size to the custom option. "False" leaves it unchanged.
    // An empty one beside a custom page size has no dimensions to apply, so the page size falls
    // back to "*".
    if (!custom.empty() && custom != L"False")
        pageSize->value = QnControlInfo::GetCustomPageSizeOptionKey();
    else if (custom.empty() && m_pModel->IsCustomPageSizeSetting(*pageSize))
        pageSize->value = L"*";
}
