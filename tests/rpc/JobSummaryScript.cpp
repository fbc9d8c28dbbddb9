/*
 * Turns a script file into a scenario for the simulated server and a list of steps. The file is
 * first cut into numbered lines with their indents, without blank lines and comments; one loop
 * then takes each line's first word as its kind and reads the words behind it. Job and event lines
 * pass the loop's position on to a recursive reader, which takes the deeper lines below and leaves
 * the position at the next line of the script. Lines take effect in file order, so a preview
 * reaches jobs listed above it.
 */
#include "JobSummaryScript.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

struct Line
{
    // Counted from 1 over the whole file, skipped lines included, so that an error names the line
    // an editor shows.
    int number = 0;
    int indent = 0;
    std::string text;
};

std::vector<Line> ReadLines(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        // Blanks alone count as indent: a line that starts with a tab has indent 0 and keeps the
        // tab in its text.
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos || text[first] == '#')
            continue;
        lines.push_back({number, static_cast<int>(first), text.substr(first)});
    }
    return lines;
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

printsim::Attribute ParseAttribute(const std::string& text)
{
    printsim::Attribute attribute;
    // The first '=' splits, so "a = b=c" gives the name "a" and the value "b=c". Without one the
    // value keeps its default.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        attribute.name = Trim(text);
        return attribute;
    }
    attribute.name = Trim(text.substr(0, equals));
    attribute.value = Trim(text.substr(equals + 1));
    return attribute;
}

// The attributes indented deeper than `indent` from lines[at] on; at ends behind them.
std::vector<printsim::Attribute> ReadAttributes(const std::vector<Line>& lines, std::size_t& at,
                                                int indent)
{
    std::vector<printsim::Attribute> attributes;
    while (at < lines.size() && lines[at].indent > indent) {
        const int own = lines[at].indent;
        printsim::Attribute attribute = ParseAttribute(lines[at].text);
        ++at;
        // With "rip 0" at indent 2 and "rip index = 0" at 4, the inner call takes the line at 4;
        // the next line at 2 ends it and becomes a sibling of "rip 0".
        attribute.subAttributes = ReadAttributes(lines, at, own);
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

std::string Image(const std::string& word)
{
    return word == "-" ? "" : word;
}

} // namespace

JobSummaryScript ReadJobSummaryScript(const std::string& path)
{
    JobSummaryScript script;
    // A connection made without a user keeps c10's "guest", which the engine's connect passes on.
    script.scenario.AddUser("guest", "");
    const std::vector<Line> lines = ReadLines(path);
    std::size_t at = 0;
    while (at < lines.size()) {
        // The position moves on before the line is handled, so ReadAttributes starts at the line
        // below.
        const Line& line = lines[at++];
        std::istringstream words(line.text);
        std::string word;
        words >> word;
        if (word == "server") {
            int32_t major = 0, minor = 0;
            words >> major >> minor;
            script.scenario.SetJobManagerVersion(major, minor);
        } else if (word == "form") {
            words >> script.form;
        } else if (word == "utf8") {
            script.utf8 = true;
        } else if (word == "feature") {
            std::string name, value;
            words >> name >> value;
            script.scenario.AddFeature(name, value);
        } else if (word == "job") {
            std::string id;
            words >> id;
            script.scenario.AddJob(id, ReadAttributes(lines, at, line.indent));
        } else if (word == "preview") {
            std::string id, path, image;
            int32_t number = 0;
            words >> id >> number >> path >> image;
            // The page's path goes to the jobs with this id. With no such job the file is still
            // added below.
            for (printsim::Job& job : script.scenario.jobs) {
                if (job.id == id)
                    job.previewPaths[number] = path;
            }
            script.scenario.AddFile(path, Image(image));
        } else if (word == "event") {
            printsim::JobEvent event;
            std::string page;
            // Without "page 7" the last two reads find nothing, and pageNumber keeps its default.
            words >> event.type >> event.jobId >> page >> event.pageNumber;
            event.attributes = ReadAttributes(lines, at, line.indent);
            script.steps.push_back({line.text, event});
        } else if (word == "payload") {
            printsim::ThumbnailEvent payload;
            words >> payload.number >> payload.image;
            // The word is taken as it stands: "-" is a payload of one dash here.
            script.steps.push_back({line.text, RawPayload{payload.number, payload.image}});
        } else if (word == "thumbnail") {
            printsim::ThumbnailEvent thumbnail;
            std::string image;
            words >> thumbnail.jobId >> thumbnail.number >> image;
            thumbnail.image = Image(image);
            script.steps.push_back({line.text, thumbnail});
        } else {
            throw std::runtime_error(path + ":" + std::to_string(line.number) + ": unknown line");
        }
        // Running out of words sets eof as well and is accepted: "server 3" means 3.0. In "server
        // x 20" the number fails before the end, which is an error.
        if (words.fail() && !words.eof())
            throw std::runtime_error(path + ":" + std::to_string(line.number) + ": bad line");
    }
    return script;
}
