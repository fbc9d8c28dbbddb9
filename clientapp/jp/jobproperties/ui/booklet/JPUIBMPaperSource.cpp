/*
 * Turns the paper-size combo box into a tray list by switching off its special entries and
 * filtering the option names. The constructor builds the list from the filtered names, and the
 * overrides returning -1 keep a selection from being taken for a leading entry.
 */
#include "JPUIBMPaperSource.h"

#include "JPUIControlType.h"

#include "QnControlInfo.h"

namespace {

const wchar_t* const InputSlotKey = L"*InputSlot";

} // namespace

JPUIBMPaperSource::JPUIBMPaperSource(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                     int style)
    : JPUIBMPaperSize(session, parent, key, style | JPStyleNoComboBox)
{
    // The base constructor is told not to build the list, since a virtual call made there would
    // not reach this class's GetControlOptionNames. The flag is removed again for the real build.
    std::vector<CStdStr<wchar_t>> names;
    GetControlOptionNames(key, names, /*withUnknown=*/false);
    CreateUIs(session, style & ~JPStyleNoComboBox, names);
}

int JPUIBMPaperSource::GetUIType() const
{
    return JPUIControlType::BMPaperSource;
}

void JPUIBMPaperSource::GetControlOptionNames(const CStdStr<wchar_t>& key,
                                              std::vector<CStdStr<wchar_t>>& names,
                                              bool withUnknown)
{
    JPUIBaseControl::GetControlOptionNames(key, names, withUnknown);
    QnControlInfo& model = Model();
    // Runs backwards so that an erase moves only names already checked. A name without an option
    // key stays in the list.
    for (std::size_t i = names.size(); i-- > 0;) {
        CStdStr<wchar_t> tray;
        if (!DisplayStringToOptionKey(names[i], tray))
            continue;
        bool ruledOut = false;
        model.IsControlOptionConstrainedByInstallableOptions(KeyValue(InputSlotKey, tray),
                                                             ruledOut);
        if (ruledOut)
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

int JPUIBMPaperSource::GetDefaultSelection()
{
    return -1;
}

CStdStr<wchar_t> JPUIBMPaperSource::GetPaperCatalogKey()
{
    return {};
}

int JPUIBMPaperSource::GetPaperCatalogSel()
{
    return -1;
}

void JPUIBMPaperSource::UpdateCustomPageSize() {}
