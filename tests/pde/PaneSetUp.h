#pragma once

#include "EnvironmentVariable.h"
#include "FileContents.h"
#include "ParsedModel.h"
#include "StandInPrintHost.h"
#include "TempFolder.h"
#include "TestPaths.h"

#include <plist/plist.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// What a pane's model needs around it: a private configuration folder for the per-printer file
// (XDG_CONFIG_HOME points there for the object's life), a private runtime folder for message
// ports (XDG_RUNTIME_DIR), a print host whose shared temporary folder is private too, and a
// parsed PPD.
struct PaneSetUp
{
    explicit PaneSetUp(const std::string& ppdText) : model(ppdText)
    {
        host.SetSharedTemporaryFolder(shared.Path());
    }

    static std::string ReadFixture(const std::string& name)
    {
        return FileContents(FixturesDir() + "/pde/" + name);
    }

    TempFolder config;
    EnvironmentVariable configHome{"XDG_CONFIG_HOME", config.Path().string()};
    TempFolder runtime;
    EnvironmentVariable runtimeDir{"XDG_RUNTIME_DIR", runtime.Path().string()};
    TempFolder shared;
    StandInPrintHost host;
    ParsedModel model;
};

// The paper information the dialog gives: the paper's name (none: no name) and its rectangle
// (top, left, bottom, right, in points).
inline plist_t PaperInfo(const char* name, std::vector<double> rectangle)
{
    plist_t info = plist_new_dict();
    if (name != nullptr)
        plist_dict_set_item(info, "com.apple.print.PaperInfo.ppd.PMPaperName",
                            plist_new_string(name));
    plist_t numbers = plist_new_array();
    for (const double number : rectangle)
        plist_array_append_item(numbers, plist_new_real(number));
    plist_dict_set_item(info, "com.apple.print.PaperInfo.PMUnadjustedPaperRect", numbers);
    return info;
}
