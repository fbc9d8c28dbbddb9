#pragma once
// A script of the job-summary tests: the simulated server's jobs, version, features and preview
// files, the subscription's form, then the steps (job events and thumbnails) sent one at a time.
//
//     # what the script shows (comment lines start with '#')
//     server 3 20                  job-manager version
//     form ex2                     plain, ex or ex2 (default ex2)
//     utf8                         the caller's connection is a UTF-8 one
//     feature UTF8_VERSION 2
//     job 1001                     a job of the server's list; its attributes follow, indented
//       is spooling? = yes         "key = value"; "key =" an empty value; "key" alone a null one
//       rip 0                      a deeper indent: the entry's sub-attributes
//         rip index = 0
//     preview 1001 4 /p/4.jpg IMAGE
//     event 3 1001 [page 7]        a step: a job event, its attributes indented below
//     thumbnail 1001 4 IMAGE       a step: a thumbnail event ("-" for no image bytes)
//     payload 4 BYTES              a step: a thumbnail event of these bytes alone (no NUL)

#include "printsim/Scenario.h"

#include <string>
#include <variant>
#include <vector>

struct RawPayload
{
    int32_t number = 0;
    std::string bytes;
};

struct ScriptStep
{
    std::string text; // the step's line, for the golden record
    std::variant<printsim::JobEvent, printsim::ThumbnailEvent, RawPayload> event;
};

struct JobSummaryScript
{
    printsim::Scenario scenario;
    std::string form = "ex2";
    bool utf8 = false;
    std::vector<ScriptStep> steps;
};

// Throws std::runtime_error naming the line of a fault.
JobSummaryScript ReadJobSummaryScript(const std::string& path);
