#pragma once

#include "ThreadInfo.h"

#include "CStdString.h"

#include <atomic>
#include <string>
#include <vector>

class JPServer;
class PageControl;

// The page fetcher of a preview: asks the print server, through the host (JPServer's
// GetJobPageBitmap), for the image of each page of the job that is not on disk yet, one page per
// step, writes it as "<n>.jpg" into the job's temporary folder and hands the file to the page
// list. Its worker runs with the once flag: it ends when every page is fetched or a fetch fails.
//
// Threads: made and ended on the GUI thread; SetIndex may run on any thread (the loader's) and
// only hands the cursor over; the worker alone touches the cursor and the page numbers.
class JobThread : public ThreadInfo
{
public:
    // Starts the worker paused. `pageNums` count from 0; `folder` has no trailing separator.
    // The server session is looked up here, on the GUI thread.
    JobThread(int uiSession, PageControl* pageControl, const std::string& folder,
              const std::vector<int>& pageNums);
    ~JobThread() override;

    // The next page fetched is `value` (a page number from 0) when it is still to be fetched;
    // the worker takes the new cursor before its next page.
    void SetIndex(int value);
    bool ThreadCall() override;

private:
    static constexpr int NoIndex = -1;

    // Moves the cursor to the page handed over by SetIndex, if any.
    void TakeIndex();

    int m_iCursor = 0;            // worker only
    std::vector<int> m_vPageNums; // worker only, once started
    std::string m_strFolder;
    PageControl* m_pPageControl;  // not owned
    JPServer* m_pServer;          // not owned; null without a server session
    std::atomic<int> m_iNextIndex{NoIndex};
};
