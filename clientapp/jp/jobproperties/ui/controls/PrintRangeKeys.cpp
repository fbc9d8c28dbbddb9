/*
 * Writes four linked options one at a time from a table that fixes their order, reading each
 * current value just before overwriting it so that a refusal can be undone.
 */
#include "PrintRangeKeys.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"

#include <iterator>
#include <utility>

int32_t WritePrintRange(QnControlInfo& model, const PrintRangeValues& values)
{
    const std::pair<const wchar_t*, const CStdStr<wchar_t>*> writes[] = {
        {L"*QnInpPrintUnits", &values.inputUnits},
        {L"*QnOutPrintUnits", &values.outputUnits},
        {L"*QnInpPrintRange", &values.inputRange},
        {L"*QnOutPrintRange", &values.outputRange},
    };
    CStdStr<wchar_t> earlier[std::size(writes)];
    for (std::size_t i = 0; i < std::size(writes); ++i) {
        model.GetControlCurrentSetting(writes[i].first, earlier[i]);
        const int32_t status = model.SetControlSetting(writes[i].first, *writes[i].second);
        if (status >= 0)
            continue;
        // Entry i itself was not written, so only lower entries go back; the restoring writes' own
        // statuses are dropped.
        for (std::size_t back = 0; back < i; ++back)
            model.SetControlSetting(writes[back].first, earlier[back]);
        return status;
    }
    return kModelResultOk;
}
