/*
 * Reads a jobs file line by line into jobs, locked keys and watermarks. The last section header
 * decides where a line goes, and the first line that does not fit ends the load with its line
 * number in the message. Results are appended as they are read, so a failed load can leave some
 * behind.
 */
#include "SampleJobs.h"

#include "StrFmt.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::wstring Wide(const std::string& text)
{
    return StrFmt::string2String(text);
}

} // namespace

bool SampleJobs::Load(const std::string& path, std::string& error)
{
    // A folder opens as a stream that reads nothing.
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    enum class Section { None, Job, Locked, Watermarks } section = Section::None;
    int lineNumber = 0;
    for (std::string line; std::getline(file, line);) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNumber;
        line = Trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "[job]") {
            section = Section::Job;
            // The job is added at its header, so a section without settings still counts as an
            // empty job, and jobs.back() below is valid whenever section is Job.
            jobs.emplace_back();
            continue;
        }
        if (line == "[locked]") {
            section = Section::Locked;
            continue;
        }
        if (line == "[watermarks]") {
            section = Section::Watermarks;
            continue;
        }
        // The line is known not to be empty here, so an empty conversion means that it could not
        // be decoded.
        if (!line.empty() && Wide(line).empty()) {
            error = path + ":" + std::to_string(lineNumber) + ": not UTF-8 text";
            return false;
        }
        const std::size_t equals = line.find('=');
        if (section == Section::Locked) {
            lockedKeys.push_back(Wide(line));
        } else if (section == Section::Watermarks) {
            watermarks.push_back(Wide(line));
        } else if (section == Section::Job && equals != std::string::npos) {
            // Split at the first '=': "a = b=c" gives key "a" and value "b=c".
            jobs.back().emplace_back(Wide(Trimmed(line.substr(0, equals))),
                                     Wide(Trimmed(line.substr(equals + 1))));
        } else {
            error = path + ":" + std::to_string(lineNumber) + ": not a job setting";
            return false;
        }
    }
    return true;
}
