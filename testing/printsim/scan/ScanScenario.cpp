/*
 * Builds the simulated scan service's data and answers the lookups made on it. The builder methods
 * return the scenario so that calls can be chained, and those that refine a job change the one
 * added last, so they must follow its AddJob. A mailbox has to be added before a job is put into
 * it. The lookups search in insertion order and return pointers into the vectors, valid only until
 * those change.
 */
#include "printsim/scan/ScanScenario.h"

#include <algorithm>
#include <cassert>

namespace printsim {

namespace {

// The same values as the constants in ScanServices.h, which this file does not include; the two
// sets have to agree.
constexpr int32_t AccessDenied = -2;
constexpr int32_t ItemNotFound = -15;

} // namespace

ScanScenario& ScanScenario::AddJob(int32_t number, std::size_t dataBytes,
                                   std::vector<ScanPair> attributes)
{
    ScanJobEntry job;
    job.number = number;
    job.text1 = "Scan " + std::to_string(number);
    job.dataBytes = dataBytes;
    job.attributes = std::move(attributes);
    jobs.push_back(std::move(job));
    // Keeps the next number above each one added. From the initial 1000, adding job 7 leaves it at
    // 1000, and adding job 1200 moves it to 1201.
    nextJobNumber = std::max(nextJobNumber, number + 1);
    return *this;
}

ScanScenario& ScanScenario::WithPages(int32_t pages)
{
    assert(!jobs.empty() && "WithPages follows AddJob");
    jobs.back().pages = pages;
    return *this;
}

ScanScenario& ScanScenario::WithData(std::string bytes)
{
    assert(!jobs.empty() && "WithData follows AddJob");
    // The size must be taken before the move empties the string. It replaces the count given to
    // AddJob, so that reads stay within the given bytes.
    jobs.back().dataBytes = bytes.size();
    jobs.back().data = std::move(bytes);
    return *this;
}

ScanScenario& ScanScenario::InMailbox(std::string mailbox)
{
    // The lookup comes before the move below, while the name is still intact.
    assert(!jobs.empty() && FindMailbox(mailbox) != nullptr && "a job goes into a known mailbox");
    jobs.back().mailbox = std::move(mailbox);
    return *this;
}

ScanScenario& ScanScenario::InEngineBox(std::string engineBox, std::string box)
{
    assert(!jobs.empty() && "InEngineBox follows AddJob");
    jobs.back().engineBox = std::move(engineBox);
    jobs.back().box = std::move(box);
    return *this;
}

ScanScenario& ScanScenario::AddMailbox(std::string name, std::string password)
{
    mailboxes.push_back({std::move(name), std::move(password)});
    return *this;
}

ScanScenario& ScanScenario::AddEngineBox(std::string engineBox, std::string box)
{
    engineBoxes.push_back({std::move(engineBox), std::move(box)});
    return *this;
}

ScanScenario& ScanScenario::WithServerAttribute(std::string key, std::string value)
{
    serverAttributes.emplace_back(std::move(key), std::move(value));
    return *this;
}

ScanJobEntry* ScanScenario::FindJob(int32_t number)
{
    // If two jobs share a number, which AddJob does not prevent, the first one added is found.
    auto found = std::find_if(jobs.begin(), jobs.end(),
                              [number](const ScanJobEntry& job) { return job.number == number; });
    return found != jobs.end() ? &*found : nullptr;
}

ScanMailbox* ScanScenario::FindMailbox(const std::optional<std::string>& name)
{
    if (!name)
        return nullptr;
    auto found = std::find_if(mailboxes.begin(), mailboxes.end(),
                              [&name](const ScanMailbox& box) { return box.name == *name; });
    return found != mailboxes.end() ? &*found : nullptr;
}

int32_t ScanScenario::CheckMailbox(const std::optional<std::string>& name,
                                   const std::optional<std::string>& password)
{
    const ScanMailbox* mailbox = FindMailbox(name);
    if (mailbox == nullptr)
        return ItemNotFound;
    // An absent password counts as empty, so a mailbox whose password is empty opens without one.
    return mailbox->password == password.value_or("") ? 0 : AccessDenied;
}

} // namespace printsim
