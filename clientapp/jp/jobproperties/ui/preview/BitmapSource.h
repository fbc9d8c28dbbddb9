#pragma once

#include "BitmapQueue.h"
#include "SizeInfo.h"
#include "ThreadInfo.h"

#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/image.h>

#include <mutex>
#include <vector>

class BitmapView;
class PageControl;

// The bitmap loader of a preview: loads page images for the thumbnail views that asked for them,
// on a worker of its own (once flag clear). It keeps one queue entry per requested index with
// the views that wait for it, sorted by index, and a load order in which shown indexes stand
// before buffered ones. Each step loads the first index of the order once for all its views,
// has each view finish its thumbnail there, and hands the thumbnails to the GUI thread, where the
// views store them and repaint. While the first index's file is not on disk the loader steers
// the page fetcher to it and sleeps until a page arrives or a request wakes it.
//
// Threads: made, asked and ended on the GUI thread; the views pause it (PauseRequest) around
// their paints and request changes. The lists are guarded by m_listLock. A loaded entry is in
// flight until the GUI thread delivers it; Reset withdraws a view from those entries too, so a
// view that has withdrawn its requests is never called again.
class BitmapSource : public ThreadInfo
{
public:
    // The page list then starts the worker paused.
    explicit BitmapSource(PageControl* pageControl);
    ~BitmapSource() override;

    bool PauseRequest() { return PauseThread(); }
    // Resumes the worker when there is something to load.
    void ResumeRequest();
    // Puts the shown indexes, in their order, at the front of the load order and appends the
    // buffered ones; with `reset` the view's earlier requests are withdrawn first. True.
    bool RequestBitmaps(BitmapView* view, const wxArrayInt& shown, const wxArrayInt& buffered,
                        bool reset);
    // Null: forgets every request. A view: withdraws its requests; entries other views wait for
    // stay. Pauses a running worker meanwhile.
    void Reset(BitmapView* view);
    // Removes the last occurrence of each index from the load order.
    void RemoveIndex(const std::vector<int>& indexes);
    // Registers the view for the index.
    void SetQueue(BitmapView* view, int index);
    // Binary search of the queue: true with the entry's position, else false with the position
    // where an entry for the index belongs.
    bool FindQueueEntry(int index, int& position) const;
    // Worker thread: the page image through the page list, decoded at a reduced scale not below
    // `atLeast` when that is fully specified.
    wxImage GetBitmap(int index, SizeInfo& size, const wxSize& atLeast = wxDefaultSize);

    bool ThreadCall() override;

private:
    // An entry taken from the queue on its way to the GUI thread.
    struct InFlight
    {
        unsigned id;
        BitmapQueue entry;
    };

    bool FindEntryLocked(int index, int& position) const;
    // The largest thumbnail size the views ask of the index; wxDefaultSize when one of them
    // wants the image at its full size.
    static wxSize GetThumbnailSize(const std::vector<BitmapView*>& views, int index);
    void SetQueueLocked(BitmapView* view, int index);
    void RemoveIndexLocked(const std::vector<int>& indexes);
    void ResetLocked(BitmapView* view);
    // Worker thread: loads the entry at the position, has its views finish their thumbnails and
    // posts them to the GUI thread; the entry leaves the queue.
    void DistributeBitmap(int position);
    // GUI thread: hands a loaded entry's thumbnails to the views that still wait for it.
    void Deliver(unsigned id, const std::vector<Thumbnail>& thumbnails, const SizeInfo& size);

    mutable std::mutex m_listLock;
    std::vector<BitmapQueue> m_vQueue; // guarded by m_listLock
    std::vector<int> m_vOrder;         // guarded by m_listLock
    std::vector<InFlight> m_vInFlight; // guarded by m_listLock
    unsigned m_lastDelivery = 0;       // guarded by m_listLock
    PageControl* m_pPageControl;       // not owned
    wxEvtHandler m_gui; // runs deliveries on the GUI thread; pending ones go with it
};
