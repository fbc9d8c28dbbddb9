/*
 * Sets up the gateway with its sixteen server encoding names, which IsSupportedEncoding compares
 * exactly, so "utf8" does not match "UTF8".
 */
#include "CApplicationProcessor.h"

namespace quarn_ap_internal_framework {

CApplicationProcessor::CApplicationProcessor()
    : m_setEncodings{"UTF8",      "MacCentralEurope", "MacCyrillic", "MacRoman",
                     "Cp1250",    "Cp1251",           "Cp1252",      "ISO8859_1",
                     "ISO8859_2", "ISO8859_5",        "ISO8859_15",  "SJIS",
                     "Cp932",     "Big5",             "GBK",         "UHC"}
{}

} // namespace quarn_ap_internal_framework
