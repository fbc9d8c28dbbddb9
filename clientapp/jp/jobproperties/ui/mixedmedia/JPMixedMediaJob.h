#pragma once

class JPUIMixedMedia;
class wxWindow;

// The mixed-media window of the job-properties API: a mixed-media control that fills the
// parent window, and for the job-wide window only the page-range dialog over all pages of the
// job, run in the constructor. The control is a child window of the parent, which owns it; the
// job only points to it. GUI thread only.
class JPMixedMediaJob
{
public:
    // With `jobWide`, runs the job-wide page-range dialog: the result code is its answer.
    JPMixedMediaJob(long session, wxWindow* parent, bool jobWide);
    virtual ~JPMixedMediaJob() = default;

    JPMixedMediaJob(const JPMixedMediaJob&) = delete;
    JPMixedMediaJob& operator=(const JPMixedMediaJob&) = delete;

    // wxID_OK (5100) when the job-wide dialog stored the job's media, else wxID_CANCEL (5101).
    int GetResultCode() const { return m_nResultCode; }
    // Null for a device without mixed media.
    JPUIMixedMedia* GetMixedMediaUI() const { return m_pMixedMedia; }

private:
    int m_nResultCode;
    JPUIMixedMedia* m_pMixedMedia; // child window of the parent; null without mixed media
};
