// The group's window of bitmap slots: sliding it over the draw range, the requests for unloaded
// slots, the loader's stores, and following inserted, removed, merged and split items.
#include "GroupInfo.h"

#include "BufferInfo.h"
#include "ThumbnailView.h"

#include <algorithm>

namespace {

using Lock = std::lock_guard<std::mutex>;

// A negative slot becomes a huge index, so the size tests in this code reject it.
std::size_t At(int slot)
{
    return static_cast<std::size_t>(slot);
}

} // namespace

int GroupInfo::GetBufferIndex(int item) const
{
    return m_pBuffer->GetBufferIndex(item - m_iFirst);
}

int GroupInfo::GetItemIndex(int slot) const
{
    const int index = m_pBuffer->GetItemIndex(slot);
    // Adding m_iFirst to -1 would turn "no item" into a valid-looking item of the group before.
    return index < 0 ? -1 : index + m_iFirst;
}

int GroupInfo::GetBufferSize() const
{
    return m_pBuffer->GetPara().m_iSize;
}

int GroupInfo::GetBufferStart() const
{
    return m_pBuffer->GetPara().m_iStart;
}

void GroupInfo::SetBufferNumber(int count)
{
    m_pBuffer->SetItems(count);
}

bool GroupInfo::InsideBuffer(int item) const
{
    return GetBufferIndex(item) >= 0;
}

bool GroupInfo::UpdateBuffer(const wxSize& range)
{
    // `para` refers to the live window, so its start and size are copied before the update changes
    // them.
    const BufferPara& para = m_pBuffer->GetPara();
    const int oldStart = para.m_iStart;
    const int oldSize = para.m_iSize;
    if (!m_pBuffer->UpdateBuffer(range))
        return false;
    AddSlotBitmaps(oldStart, oldSize, /*placeholders=*/false);
    return true;
}

void GroupInfo::ExpandBuffer(int n)
{
    const BufferPara& para = m_pBuffer->GetPara();
    const int oldStart = para.m_iStart;
    const int oldSize = para.m_iSize;
    m_pBuffer->ExpandBuffer(n);
    AddSlotBitmaps(oldStart, oldSize, /*placeholders=*/false);
}

// Runs after the window has grown, so GetItemIndex already answers for the new slots. With 4 old
// slots and 2 new ones, a ring start of 0 puts the new bitmaps at 4 and 5; a ring start of 2 puts
// them at 2 and 3 and moves the old bitmaps from there up by two. A window that only slid gets no
// new bitmaps.
void GroupInfo::AddSlotBitmaps(int oldStart, int oldSize, bool placeholders)
{
    // One bitmap per slot of the old window, then one for each slot the window added, where it
    // added them: after the last slot, or before the ring start when the ring had wrapped.
    m_vBitmaps.resize(At(oldSize));
    const int at = oldStart == 0 ? oldSize : oldStart;
    std::vector<wxBitmap> added;
    for (int k = 0; k < GetBufferSize() - oldSize; ++k)
        added.push_back(placeholders ? m_pView->GetBitmap(GetItemIndex(at + k), false)
                                     : wxNullBitmap);
    m_vBitmaps.insert(m_vBitmaps.begin() + at, added.begin(), added.end());
}

void GroupInfo::ResetBuffer()
{
    // The leftover bitmaps go when the window next grows, as AddSlotBitmaps first cuts them to the
    // old size of 0.
    m_pBuffer->InitBuffer(wxSize(0, -1));
}

bool GroupInfo::GetItemLoaded(int slot) const
{
    return m_pBuffer->IsLoaded(slot);
}

void GroupInfo::SetItemLoaded(int slot, bool loaded)
{
    m_pBuffer->SetLoaded(slot, loaded);
}

bool GroupInfo::UpdateBitmaps()
{
    if (m_iDrawStart < 0 || m_iDrawEnd < m_iDrawStart)
        return false; // nothing of the group on screen
    // Window and bitmaps must change under one lock, or SetBitmap could find a slot number that
    // m_vBitmaps does not match yet. The view's GetBitmap is called meanwhile and must not come
    // back to a method that takes this lock.
    Lock lock(m_busyLock);
    const BufferPara& para = m_pBuffer->GetPara();
    const int oldStart = para.m_iStart;
    const int oldSize = para.m_iSize;
    if (!m_pBuffer->UpdateBuffer(wxSize(m_iDrawStart, m_iDrawEnd)))
        return false;
    AddSlotBitmaps(oldStart, oldSize, /*placeholders=*/true);
    return true;
}

void GroupInfo::GetRequestedBitmaps(wxArrayInt& shown, wxArrayInt& buffered)
{
    const int size = GetBufferSize();
    for (int slot = 0; slot < size; ++slot) {
        {
            // Locking per slot lets the loader store between two slots. A slot it fills after its
            // turn here has already been requested.
            Lock lock(m_busyLock);
            if (m_pBuffer->IsLoaded(slot))
                continue;
            // The image of the item that held the slot before is not kept.
            if (At(slot) < m_vBitmaps.size() && m_vBitmaps[At(slot)].IsOk())
                m_vBitmaps[At(slot)] = wxNullBitmap;
        }
        // Needs no lock, since the loader sets flags and bitmaps but does not move the window.
        const int item = GetItemIndex(slot);
        (IsVisible(item) ? shown : buffered).Add(item);
    }
}

void GroupInfo::SetBitmap(int item, const wxBitmap& bitmap)
{
    Lock lock(m_busyLock);
    // Looked up under the lock, because the window may have slid since the item was requested.
    const int slot = GetBufferIndex(item);
    if (slot < 0)
        return; // the window has moved on
    // Set even for a null bitmap, so that GetRequestedBitmaps does not ask for the item again.
    m_pBuffer->SetLoaded(slot, true);
    if (bitmap.IsOk() && At(slot) < m_vBitmaps.size() && !m_vBitmaps[At(slot)].IsSameAs(bitmap))
        m_vBitmaps[At(slot)] = bitmap;
}

wxBitmap GroupInfo::GetBitmap(int item) const
{
    Lock lock(m_busyLock);
    const int slot = GetBufferIndex(item);
    if (slot < 0 || At(slot) >= m_vBitmaps.size())
        return wxNullBitmap;
    return m_vBitmaps[At(slot)];
}

bool GroupInfo::InsertBitmap(int item, const wxBitmap& bitmap)
{
    const int index = item - m_iFirst;
    // An index equal to m_iCount is allowed and appends to the group.
    if (index < 0 || index > m_iCount)
        return false;
    m_iCount += 1;
    SetBufferNumber(m_iCount);
    if (GetBufferSize() == 0)
        return true;
    // The window keeps its slots and follows its items: one over 10 to 19 becomes 11 to 20.
    if (index < m_pBuffer->GetPara().m_iFirst) {
        m_pBuffer->ShiftWindow(1);
        return false;
    }
    const int slot = m_pBuffer->InsertBitmap(index);
    if (slot < 0)
        return false;
    // The slots behind the new one move up by one, and so must their bitmaps. The new slot counts
    // as unloaded, so the next GetRequestedBitmaps drops this bitmap and asks for the item.
    m_vBitmaps.insert(m_vBitmaps.begin() + std::min(At(slot), m_vBitmaps.size()), bitmap);
    return true;
}

bool GroupInfo::DeleteBitmap(int item)
{
    const int index = item - m_iFirst;
    if (index < 0 || index >= m_iCount)
        return false;
    m_iCount -= 1;
    SetBufferNumber(m_iCount);
    if (GetBufferSize() == 0)
        return false;
    // An item removed before the window costs no slot: a window over 10 to 19 becomes 9 to 18.
    if (index < m_pBuffer->GetPara().m_iFirst) {
        m_pBuffer->ShiftWindow(-1);
        return false;
    }
    const int slot = m_pBuffer->DeleteBitmap(index);
    if (slot < 0)
        return false;
    // Closes the gap so that the later bitmaps keep matching their renumbered slots.
    if (At(slot) < m_vBitmaps.size())
        m_vBitmaps.erase(m_vBitmaps.begin() + slot);
    return true;
}

void GroupInfo::SetBitmaps(const std::vector<wxBitmap>& bitmaps, const std::vector<bool>& flags)
{
    AdoptSlots(0, bitmaps, flags);
}

// Expects the bitmaps in item order, the first belonging to relative item `first`. Empty input
// leaves no window, and slots without a flag stay unloaded.
void GroupInfo::AdoptSlots(int first, const std::vector<wxBitmap>& bitmaps,
                           const std::vector<bool>& flags)
{
    ResetBuffer();
    m_vBitmaps = bitmaps;
    const int n = static_cast<int>(bitmaps.size());
    if (n == 0)
        return;
    m_pBuffer->InitBuffer(wxSize(first, first + n - 1));
    for (int slot = 0; slot < n && At(slot) < flags.size(); ++slot)
        m_pBuffer->SetLoaded(slot, flags[At(slot)]);
}

int GroupInfo::GetBufferBitmapInfo(std::vector<wxBitmap>& bitmaps, std::vector<bool>& flags) const
{
    Lock lock(m_busyLock);
    // `bitmaps` is replaced but the flags are appended, so the two match only if the caller passes
    // `flags` empty.
    bitmaps = m_vBitmaps;
    const BufferPara& para = m_pBuffer->GetPara();
    for (int slot = 0; slot < para.m_iSize; ++slot)
        flags.push_back(m_pBuffer->IsLoaded(slot));
    return para.m_iSize > 0 ? m_iFirst + para.m_iFirst : -1;
}

// Unrolls the ring into item order: with 4 slots and a ring start of 2, the slots are read as 2,
// 3, 0, 1. A missing bitmap becomes a null one, which keeps both lists equally long.
void GroupInfo::CollectSlots(std::vector<wxBitmap>& bitmaps, std::vector<bool>& flags) const
{
    const BufferPara& para = m_pBuffer->GetPara();
    for (int index = para.m_iFirst; index < para.m_iFirst + para.m_iSize; ++index) {
        const int slot = m_pBuffer->GetBufferIndex(index);
        bitmaps.push_back(At(slot) < m_vBitmaps.size() ? m_vBitmaps[At(slot)] : wxNullBitmap);
        flags.push_back(m_pBuffer->IsLoaded(slot));
    }
}

void GroupInfo::AppendSlots(const std::vector<wxBitmap>& bitmaps, const std::vector<bool>& flags)
{
    const BufferPara& para = m_pBuffer->GetPara();
    // Worked out before ExpandBuffer changes the window, by the same rule as in AddSlotBitmaps, so
    // the loop fills just the slots added there. `flags` must be at least as long as `bitmaps`.
    const int at = para.m_iStart == 0 ? para.m_iSize : para.m_iStart;
    ExpandBuffer(static_cast<int>(bitmaps.size()));
    for (std::size_t k = 0; k < bitmaps.size(); ++k) {
        m_vBitmaps[At(at) + k] = bitmaps[k];
        m_pBuffer->SetLoaded(at + static_cast<int>(k), flags[k]);
    }
}

void GroupInfo::Merge(GroupInfo* next)
{
    if (next == nullptr || next == this)
        return;
    const BufferPara& mine = m_pBuffer->GetPara();
    const BufferPara& theirs = next->m_pBuffer->GetPara();
    // With 10 items here, this window must end at item 9 and the next group's must start at its
    // item 0. Otherwise the joined window would have a gap, so the next group's bitmaps are not
    // taken over.
    const bool windowsMeet = next->m_iFirst == m_iFirst + m_iCount &&
                             mine.m_iFirst + mine.m_iSize == m_iCount && theirs.m_iSize > 0 &&
                             theirs.m_iFirst == 0;
    if (windowsMeet) {
        std::vector<wxBitmap> bitmaps;
        std::vector<bool> flags;
        next->CollectSlots(bitmaps, flags);
        AppendSlots(bitmaps, flags);
    }
    // Raised only now, as the test above needs the old count. The rows and height stay as they
    // were until the next LayoutUI.
    m_iCount += next->m_iCount;
    SetBufferNumber(m_iCount);
}

// `from` must not lie before the window, where it would have no slot.
void GroupInfo::TakeSlots(int from, std::vector<wxBitmap>& bitmaps, std::vector<bool>& flags)
{
    // A live reference: m_iSize shrinks with each DeleteBitmap, which ends the loop. With a window
    // over 4 to 9 and `from` 7, three slots are taken.
    const BufferPara& para = m_pBuffer->GetPara();
    // Each removal renumbers the items after it: the next one to take is `from` again.
    while (para.m_iSize > 0 && from <= para.m_iFirst + para.m_iSize - 1) {
        const int slot = m_pBuffer->GetBufferIndex(from);
        bitmaps.push_back(At(slot) < m_vBitmaps.size() ? m_vBitmaps[At(slot)] : wxNullBitmap);
        flags.push_back(m_pBuffer->IsLoaded(slot));
        if (At(slot) < m_vBitmaps.size())
            m_vBitmaps.erase(m_vBitmaps.begin() + slot);
        m_pBuffer->DeleteBitmap(from);
    }
}

void GroupInfo::SplitBitmaps(GroupInfo* next)
{
    if (next == nullptr || next == this)
        return;
    const BufferPara& para = m_pBuffer->GetPara();
    const int split = m_iCount; // relative: the first item given up
    SetBufferNumber(m_iCount);
    // The whole window lies in the items this group keeps, so `next` is left as it is.
    if (para.m_iSize == 0 || split > para.m_iFirst + para.m_iSize - 1)
        return;
    // With a window over 4 to 9, a split at 6 gives `next` a window from its item 0; a split at 3
    // takes from 4 on, which is item 1 of `next`.
    const int from = std::max(split, para.m_iFirst);
    std::vector<wxBitmap> bitmaps;
    std::vector<bool> flags;
    TakeSlots(from, bitmaps, flags);
    // Replaces the window and bitmaps `next` had.
    next->AdoptSlots(from - split, bitmaps, flags);
}
