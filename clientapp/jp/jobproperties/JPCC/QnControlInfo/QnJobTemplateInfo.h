#pragma once

// A store of job templates (presets), as far as the option model relies on it. The job-template
// feature model implements these operations; the option model owns the current store.
class QnJobTemplateInfo
{
public:
    virtual ~QnJobTemplateInfo() = default;

    // Back to an empty store (between UI sessions).
    virtual void Reset() = 0;
};
