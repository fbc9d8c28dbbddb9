#pragma once

#include "CStdString.h"
#include "StrFmt.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Whether xmllint accepts `document` once its declaration names the UTF-8 the file is written in.
inline bool XmlLintAccepts(CStdStr<wchar_t> document)
{
    document.Replace(L"encoding=\"UTF-16\"", L"encoding=\"UTF-8\"");
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sdm-lint-" + std::to_string(getpid()) + ".xml");
    std::ofstream(file, std::ios::binary) << StrFmt::String2string(document, false);
    const std::string command = "xmllint --noout '" + file.string() + "'";
    const int status = std::system(command.c_str());
    std::filesystem::remove(file);
    return status == 0;
}
