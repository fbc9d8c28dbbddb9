#pragma once

#include <cstdint>
#include <vector>

class QnControlInfo;

// The jobs of a model: how many the model has created and which of them the user picked. Each
// job is an index (0 for the first job created) into every setting control's per-job lists.
// Owned by the model and used on its thread.
class QnMultiJobInfo
{
public:
    explicit QnMultiJobInfo(QnControlInfo* owner);
    virtual ~QnMultiJobInfo();

    QnMultiJobInfo(const QnMultiJobInfo&) = delete;
    QnMultiJobInfo& operator=(const QnMultiJobInfo&) = delete;

    // Gives every setting control of the model one more job entry and counts the job.
    int32_t CreateJob();
    int32_t GetJobCount() const { return m_jobCount; }

    // The selection is kept as given; an index of a job that does not exist reads as "no such
    // job" wherever it is used.
    void SetSelectedJobs(const std::vector<int32_t>& jobs) { m_selectedJobs = jobs; }
    const std::vector<int32_t>& GetSelectedJobs() const { return m_selectedJobs; }

    // No jobs and no selection (between UI sessions).
    void ResetJobs();

private:
    QnControlInfo* m_owner; // not owned: the model owns this object
    int32_t m_jobCount = 0;
    std::vector<int32_t> m_selectedJobs;
};
