#pragma once

#include "KeyValue.h"

#include <string>
#include <vector>

// Option display names of a real description file, grouped as the file groups them, for tests
// that show names of real length and spelling (the PPD sample, CTest fixture ppd_sample).
struct SampleGroup
{
    std::wstring name;
    std::vector<KeyValue> options; // key "*Keyword", the translation (else the keyword) as value
};

// The options of each "*OpenGroup" of the file in file order, then those outside any group as
// "General"; empty when the file cannot be read.
std::vector<SampleGroup> ReadSampleGroups(const std::string& path);
// The choices of one option as a group named after the option; empty when it is missing.
SampleGroup ReadSampleChoices(const std::string& path, const std::string& keyword);
// A file of the extracted sample, by its path below the sample folder.
std::string SamplePpdPath(const std::string& relative);
