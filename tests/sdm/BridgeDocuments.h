/*
 * Builds the XML texts that a host would hand over, by joining strings. Callers make attribute
 * strings with Attribute and pass them to SessionDocument or JobDocument; the latter adds the jobs
 * and locked keys written by JobsAndKeys. No XML parser or writer is involved, so the texts are
 * only as well formed as the values passed in.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Host documents for the bridge tests.
namespace bridge_documents {

using Setting = std::pair<const wchar_t*, const wchar_t*>;

// The id, file name and flags are copies, but settings holds bare pointers, so those texts must
// outlive the Job. String literals do.
struct Job
{
    Job(std::wstring jobId, std::vector<Setting> jobSettings, std::wstring ppd = L"",
        std::wstring jobFlags = L"")
        : id(std::move(jobId)), settings(std::move(jobSettings)), ppdFileName(std::move(ppd)),
          flags(std::move(jobFlags))
    {}

    std::wstring id;
    std::vector<Setting> settings;
    std::wstring ppdFileName;
    std::wstring flags;
};

// The leading space lets results be chained straight after an element name: UserID and user give `
// UserID="user"`. The value goes in verbatim, so markup characters in it must already be escaped.
inline std::wstring Attribute(const wchar_t* name, const std::wstring& value)
{
    return std::wstring(L" ") + name + L"=\"" + value + L"\"";
}

inline std::wstring SessionDocument(const std::wstring& attributes)
{
    return L"<JPData version=\"1.1\"><Configuration" + attributes + L"/></JPData>";
}

inline std::wstring DefaultSessionDocument()
{
    return SessionDocument(Attribute(L"ServerIPAddress", L"printsim") +
                           Attribute(L"UserID", L"user") + Attribute(L"Pswd", L"pw") +
                           Attribute(L"Locale", L"en") + Attribute(L"Encoding", L"UTF8") +
                           Attribute(L"TemporaryPath", L"/tmp/jpw"));
}

// Returns two sibling elements without a common root, which JobDocument supplies. Both appear even
// when their lists are empty.
inline std::wstring JobsAndKeys(std::initializer_list<Job> jobs,
                                std::initializer_list<const wchar_t*> lockedKeys)
{
    std::wstring text = L"<ListOfJobs>";
    for (const Job& job : jobs) {
        text += L"<JobProperties" + Attribute(L"JobID", job.id);
        // An empty file name or flags text leaves the attribute out altogether instead of writing
        // an empty one.
        if (!job.ppdFileName.empty())
            text += Attribute(L"PPDFileName", job.ppdFileName);
        if (!job.flags.empty())
            text += Attribute(L"Flags", job.flags);
        text += L">";
        for (const Setting& setting : job.settings)
            text += L"<KeyValue" + Attribute(L"key", setting.first) +
                    Attribute(L"value", setting.second) + L"/>";
        text += L"</JobProperties>";
    }
    text += L"</ListOfJobs><ListOfLockedVPkeys>";
    // A locked key is carried in the value attribute, with no key attribute, unlike a job's
    // settings above.
    for (const wchar_t* key : lockedKeys)
        text += L"<KeyValue" + Attribute(L"value", key) + L"/>";
    return text + L"</ListOfLockedVPkeys>";
}

// A job document: `configuration` holds the JobConfiguration attributes.
inline std::wstring JobDocument(const std::wstring& configuration,
                                std::initializer_list<Job> jobs = {},
                                std::initializer_list<const wchar_t*> lockedKeys = {})
{
    // As in SessionDocument, the configuration text must be empty or start with a space, or it
    // would run into the element name.
    return L"<JPData><JobConfiguration" + configuration + L"/>" + JobsAndKeys(jobs, lockedKeys) +
           L"</JPData>";
}

} // namespace bridge_documents
