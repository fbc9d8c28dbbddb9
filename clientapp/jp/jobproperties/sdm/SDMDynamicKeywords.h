#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "SDMDeviceData.h"

#include <map>
#include <vector>

// How a device's dynamic keywords and server defaults take what the server reports: keyword to
// option list, and keyword to default value, each in keyword order.
using DynamicKeywordOptions = std::map<CStdStr<wchar_t>, std::vector<KeyValue>>;
using DynamicKeywordDefaults = std::map<CStdStr<wchar_t>, CStdStr<wchar_t>>;

// Each default replaces the value of the first server default of its keyword, in its place, or
// is appended.
void MergeDynamicDefaults(SDMDeviceData& device, const DynamicKeywordDefaults& defaults);
// The Tintwell refresh: each reported keyword's list replaces or joins the device's, empty
// lists too; keywords the server did not report stay.
void MergeTintwellKeywords(SDMDeviceData& device, const DynamicKeywordOptions& keywords);
// The initial load: the device keeps exactly the reported keywords that have options.
void ReplaceDynamicKeywords(SDMDeviceData& device, const DynamicKeywordOptions& keywords);
