/*
 * Loads page images on a worker thread and delivers them as thumbnails to the views that asked.
 * Requests fill two lists: m_vOrder says what to load next, m_vQueue says who waits for it.
 * ThreadCall takes the front index, and DistributeBitmap moves its entry to m_vInFlight, loads the
 * image and posts the result. Deliver then runs on the GUI thread and calls the views. Methods
 * ending in Locked expect m_listLock to be held already, as the mutex is not recursive.
 */
#include "BitmapSource.h"

#include "BitmapView.h"
#include "PageControl.h"

#include <algorithm>
#include <memory>
#include <optional>

BitmapSource::BitmapSource(PageControl* pageControl) : m_pPageControl(pageControl) {}

BitmapSource::~BitmapSource()
{
    // Must happen here: once the base destructor runs, the lists, the mutex and this class's
    // ThreadCall no longer exist.
    ExitThread();
}

void BitmapSource::ResumeRequest()
{
    bool hasWork = false;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        hasWork = !m_vOrder.empty();
    }
    if (hasWork)
        ResumeThread();
}

bool BitmapSource::RequestBitmaps(BitmapView* view, const wxArrayInt& shown,
                                  const wxArrayInt& buffered, bool reset)
{
    std::lock_guard<std::mutex> lock(m_listLock);
    if (reset)
        ResetLocked(view);
    for (size_t i = 0; i < shown.size(); ++i) {
        // Inserting at position i keeps the order of the shown indexes: with 7, 8 waiting, a
        // request for 3, 4 gives 3, 4, 7, 8. An index may thus stand in the order twice;
        // ThreadCall drops the later one if its queue entry is gone by then.
        m_vOrder.insert(m_vOrder.begin() + static_cast<std::ptrdiff_t>(i), shown[i]);
        SetQueueLocked(view, shown[i]);
    }
    for (const int index : buffered) {
        m_vOrder.push_back(index);
        SetQueueLocked(view, index);
    }
    return true;
}

void BitmapSource::Reset(BitmapView* view)
{
    const bool wasRunning = PauseThread();
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        ResetLocked(view);
    }
    // A worker that was already paused stays paused, so a pause set by the caller is not ended
    // here.
    if (wasRunning)
        ResumeRequest();
}

void BitmapSource::ResetLocked(BitmapView* view)
{
    if (view == nullptr) {
        m_vOrder.clear();
        m_vQueue.clear();
        // Deliveries already posted no longer find their id and do nothing.
        m_vInFlight.clear();
        return;
    }
    std::vector<int> withdrawn;
    for (auto entry = m_vQueue.rbegin(); entry != m_vQueue.rend();) {
        entry->RemoveUI(view);
        if (entry->IsEmpty()) {
            withdrawn.push_back(entry->GetIndex());
            // Erases through the matching forward iterator and goes on with the entry before it:
            // in 2, 5, 9, erasing 5 yields the iterator to 9, whose reverse form refers to 2.
            entry = std::make_reverse_iterator(m_vQueue.erase(std::next(entry).base()));
        } else {
            ++entry;
        }
    }
    RemoveIndexLocked(withdrawn);
    // These entries have left the queue, but their delivery is still to come. Without this the
    // view would be called after its withdrawal.
    for (InFlight& loaded : m_vInFlight)
        loaded.entry.RemoveUI(view);
}

void BitmapSource::RemoveIndex(const std::vector<int>& indexes)
{
    std::lock_guard<std::mutex> lock(m_listLock);
    RemoveIndexLocked(indexes);
}

void BitmapSource::RemoveIndexLocked(const std::vector<int>& indexes)
{
    for (const int index : indexes) {
        // Searches from the back, so an earlier occurrence stays: removing 3 from 3, 4, 7, 3
        // leaves 3, 4, 7.
        const auto last = std::find(m_vOrder.rbegin(), m_vOrder.rend(), index);
        if (last != m_vOrder.rend())
            m_vOrder.erase(std::next(last).base());
    }
}

void BitmapSource::SetQueue(BitmapView* view, int index)
{
    std::lock_guard<std::mutex> lock(m_listLock);
    SetQueueLocked(view, index);
}

void BitmapSource::SetQueueLocked(BitmapView* view, int index)
{
    int position = 0;
    // Inserting at the position the search answers keeps the queue sorted, which the binary search
    // depends on. Either way `position` then points at the index's entry.
    if (!FindEntryLocked(index, position))
        m_vQueue.insert(m_vQueue.begin() + position, BitmapQueue(index));
    m_vQueue[static_cast<size_t>(position)].SetUI(view);
}

bool BitmapSource::FindQueueEntry(int index, int& position) const
{
    std::lock_guard<std::mutex> lock(m_listLock);
    return FindEntryLocked(index, position);
}

bool BitmapSource::FindEntryLocked(int index, int& position) const
{
    int low = 0;
    int high = static_cast<int>(m_vQueue.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int found = m_vQueue[static_cast<size_t>(middle)].GetIndex();
        if (found == index) {
            position = middle;
            return true;
        }
        if (found < index)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // The search ends with `low` at the insertion point: for 6 in 2, 5, 9 that is position 2, and
    // 0 for an empty queue.
    position = low;
    return false;
}

wxImage BitmapSource::GetBitmap(int index, SizeInfo& size, const wxSize& atLeast)
{
    return m_pPageControl->GetBitmap(index, size, atLeast);
}

wxSize BitmapSource::GetThumbnailSize(const std::vector<BitmapView*>& views, int index)
{
    wxSize largest(0, 0);
    for (const BitmapView* view : views) {
        const wxSize size = view->GetThumbnailSize(index);
        if (!size.IsFullySpecified() || size.x <= 0 || size.y <= 0)
            return wxDefaultSize;
        // Width and height grow separately: 100 by 150 and 120 by 90 give 120 by 150, large enough
        // for both views.
        largest.IncTo(size);
    }
    return largest;
}

// One step of the worker: true when an index was taken from the order, false when there is nothing
// to load or the file is not there yet.
bool BitmapSource::ThreadCall()
{
    int index = 0;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        if (m_vQueue.empty()) {
            m_vOrder.clear();
            return false;
        }
        if (m_vOrder.empty())
            return false;
        index = m_vOrder.front();
    }
    // Checked without the lock. The index stays at the front of the order, so the next step tries
    // it again.
    if (!m_pPageControl->IsBitmapFileReady(index)) {
        m_pPageControl->SetJobPageIndex(index);
        return false;
    }
    int position = 0;
    {
        // The views change the lists only while the worker is paused: the front is `index`.
        std::lock_guard<std::mutex> lock(m_listLock);
        m_vOrder.erase(m_vOrder.begin());
        // No view waits for this index any more, or an earlier duplicate has already served it. It
        // has left the order, and the worker goes on.
        if (!FindEntryLocked(index, position))
            return true;
    }
    DistributeBitmap(position);
    return true;
}

void BitmapSource::DistributeBitmap(int position)
{
    std::vector<BitmapView*> views;
    unsigned id = 0;
    int index = 0;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        BitmapQueue& entry = m_vQueue[static_cast<size_t>(position)];
        index = entry.GetIndex();
        views = entry.GetViews();
        // The id tells this delivery from another of the same index. Copying the entry to the
        // in-flight list and erasing it from the queue happen under one lock, so Reset finds the
        // view in one list or the other. The copy must come first, as `entry` refers into the
        // queue.
        id = ++m_lastDelivery;
        m_vInFlight.push_back({id, entry});
        m_vQueue.erase(m_vQueue.begin() + position);
    }
    SizeInfo size;
    auto thumbnails = std::make_shared<std::vector<Thumbnail>>();
    {
        // Loading and finishing run without the lock. The inner scope releases this thread's own
        // image before the post: wxImage copies share their data through a count that is not
        // atomic.
        const wxImage image = GetBitmap(index, size, GetThumbnailSize(views, index));
        for (BitmapView* view : views)
            thumbnails->push_back(
                {view, image.IsOk() ? view->FinishImage(index, image, size) : wxImage()});
    }
    // The images are not touched here again: the GUI thread may copy them from now on.
    m_gui.CallAfter([this, id, thumbnails = std::move(thumbnails), size] { Deliver(id, *thumbnails, size); });
}

void BitmapSource::Deliver(unsigned id, const std::vector<Thumbnail>& thumbnails,
                           const SizeInfo& size)
{
    std::optional<BitmapQueue> delivered;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        const auto found = std::find_if(m_vInFlight.begin(), m_vInFlight.end(),
                                        [id](const InFlight& loaded) { return loaded.id == id; });
        // The request was forgotten by a Reset of all views after the image was posted.
        if (found == m_vInFlight.end())
            return;
        delivered = found->entry;
        m_vInFlight.erase(found);
    }
    // Called on a copy after the lock is released, so a view may make new requests from its
    // callback without a deadlock.
    delivered->Distribute(thumbnails, size);
}
