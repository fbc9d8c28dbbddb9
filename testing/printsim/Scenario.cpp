/*
 * Fills a Scenario step by step: each builder call stores its arguments and returns the same
 * object, so calls can be chained. The With... calls work on the last device or the last job, so
 * AddDevice or AddJob has to come first; the asserts check this only in builds without NDEBUG.
 * Entries kept in maps replace an earlier one of the same key, while entries kept in vectors are
 * appended in call order, duplicates included.
 */
#include "printsim/Scenario.h"

#include <cassert>

namespace printsim {

Scenario& Scenario::AddUser(std::string name, std::string password)
{
    passwords[std::move(name)] = std::move(password);
    return *this;
}

Scenario& Scenario::AddDevice(std::string name, std::string prettyName)
{
    // The empty braces stand for defaults, keyValues and files; the fields after them take their
    // own initializers.
    devices.push_back(Device{std::move(name), std::move(prettyName), {}, {}, {}});
    return *this;
}

Scenario& Scenario::WithDefault(std::string key, std::string value)
{
    assert(!devices.empty() && "WithDefault follows AddDevice");
    devices.back().defaults[std::move(key)] = std::move(value);
    return *this;
}

Scenario& Scenario::WithAttributeKey(std::string key, AttributeKey attributeKey)
{
    assert(!devices.empty() && "WithAttributeKey follows AddDevice");
    devices.back().attributeKeys[std::move(key)] = std::move(attributeKey);
    return *this;
}

Scenario& Scenario::WithKeyValues(std::string key, std::vector<KeyValue> values)
{
    assert(!devices.empty() && "WithKeyValues follows AddDevice");
    devices.back().keyValues[std::move(key)] = std::move(values);
    return *this;
}

Scenario& Scenario::WithFile(std::string fileName, std::string contents)
{
    assert(!devices.empty() && "WithFile follows AddDevice");
    devices.back().files[std::move(fileName)] = std::move(contents);
    return *this;
}

Scenario& Scenario::AddJob(std::string id, std::vector<Attribute> attributes)
{
    jobs.push_back(Job{std::move(id), std::move(attributes), {}, std::nullopt});
    return *this;
}

Scenario& Scenario::WithPreview(int32_t thumbnail, std::string serverPath, std::string contents)
{
    assert(!jobs.empty() && "WithPreview follows AddJob");
    // The path is copied here because the next line moves it into the file map. The job keeps the
    // path, the scenario's files the contents.
    jobs.back().previewPaths[thumbnail] = serverPath;
    files[std::move(serverPath)] = std::move(contents);
    return *this;
}

Scenario& Scenario::WithPreflightResult(std::string fileName)
{
    assert(!jobs.empty() && "WithPreflightResult follows AddJob");
    jobs.back().preflightResultFile = std::move(fileName);
    return *this;
}

Scenario& Scenario::AddFeature(std::string name, std::string value)
{
    features.emplace_back(std::move(name), std::move(value));
    return *this;
}

Scenario& Scenario::AddFile(std::string serverPath, std::string contents)
{
    files[std::move(serverPath)] = std::move(contents);
    return *this;
}

Scenario& Scenario::AddJobEvent(JobEvent event)
{
    jobEvents.push_back(std::move(event));
    return *this;
}

Scenario& Scenario::AddThumbnail(ThumbnailEvent event)
{
    thumbnails.push_back(std::move(event));
    return *this;
}

Scenario& Scenario::SetJobManagerVersion(int32_t major, int32_t minor)
{
    jobManagerMajor = major;
    jobManagerMinor = minor;
    return *this;
}

Scenario& Scenario::MakeUnavailable(std::string operation)
{
    // Lands in the same list as other failures, with -100 as its status.
    return MakeFail(std::move(operation), -100);
}

Scenario& Scenario::MakeFail(std::string operation, int32_t status)
{
    switches.push_back(Switch{std::move(operation), status});
    return *this;
}

Scenario& Scenario::Delay(std::string operation, int32_t latencyMs)
{
    latenciesMs[std::move(operation)] = latencyMs;
    return *this;
}

std::string DeviceDirectory(std::size_t index)
{
    // The index is the device's position in the devices vector, so the first device gets
    // "/not-scsi0/dev0".
    return "/not-scsi0/dev" + std::to_string(index);
}

} // namespace printsim
