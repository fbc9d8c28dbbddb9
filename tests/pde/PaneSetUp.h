#pragma once

#include "EnvironmentVariable.h"
#include "ParsedModel.h"
#include "StandInPrintHost.h"
#include "TempFolder.h"
#include "TestPaths.h"

#include <fstream>
#include <sstream>
#include <string>

// What a pane's model needs around it: a private configuration folder for the per-printer file
// (XDG_CONFIG_HOME points there for the object's life), a print host, and a parsed PPD.
struct PaneSetUp
{
    explicit PaneSetUp(const std::string& ppdText) : model(ppdText) {}

    static std::string ReadFixture(const std::string& name)
    {
        std::ifstream file(FixturesDir() + "/pde/" + name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempFolder config;
    EnvironmentVariable configHome{"XDG_CONFIG_HOME", config.Path().string()};
    StandInPrintHost host;
    ParsedModel model;
};
