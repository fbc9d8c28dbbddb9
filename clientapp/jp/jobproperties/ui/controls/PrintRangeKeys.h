#pragma once

#include "CStdString.h"

#include <cstdint>

class QnControlInfo;

// The four print-range options that carry a record or sheet range instead of the page-range
// option: the units ("None", "Records", "Sheets" or empty) and the range text, each for the
// job's input and its output.
struct PrintRangeValues
{
    CStdStr<wchar_t> inputUnits;
    CStdStr<wchar_t> outputUnits;
    CStdStr<wchar_t> inputRange;
    CStdStr<wchar_t> outputRange;
};

// Writes "*QnInpPrintUnits", "*QnOutPrintUnits", "*QnInpPrintRange" and "*QnOutPrintRange" in
// this order. At the first write the model refuses, the options written before it get their
// earlier values back and nothing more is written: the options never hold half a range. The
// refused write's status, else kModelResultOk.
int32_t WritePrintRange(QnControlInfo& model, const PrintRangeValues& values);
