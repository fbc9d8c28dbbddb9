/*
 * Keeps one slot for each icon entry and fills it in two stages: a loader finds the picture, and
 * the GUI thread later makes a bitmap or a bundle from it. Both stages meet in the slots under
 * m_mutex. TakePicture does the lookup itself when the loader has not reached an entry, so neither
 * stage has to wait for the other. The bitmap vectors stay outside the mutex and belong to the GUI
 * thread.
 */
#include "JPIconStore.h"

#include "JPIconTables.h"
#include "JPPictureCache.h"

namespace {

const SvgPicture* CommonImage(int32_t entry)
{
    // Entry 0 has no row in the common table, so the icon frame is found by its id.
    if (entry == 0)
        return JPIconTables::FindXPMName(JPIconTables::IconFrameId);
    const JPIconRow* row = JPIconTables::CommonRow(entry);
    return row != nullptr ? JPIconTables::FindImage(row->image) : nullptr;
}

const SvgPicture* BookletImage(int32_t entry)
{
    const JPIconRow* row = JPIconTables::BookletRow(entry);
    return row != nullptr ? JPIconTables::FindImage(row->image) : nullptr;
}

bool InRange(const std::vector<wxBitmap>& bitmaps, int32_t entry)
{
    return entry >= 0 && static_cast<std::size_t>(entry) < bitmaps.size();
}

} // namespace

JPIconStore::JPIconStore()
    : m_common(JPIconTables::CommonCount), m_booklet(JPIconTables::BookletCount),
      m_commonBitmaps(JPIconTables::CommonCount), m_bookletBitmaps(JPIconTables::BookletCount)
{
}

bool JPIconStore::IsInitialised() const
{
    // InitBitmaps sets this flag; LoadCommonImages does not touch it.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initialised;
}

void JPIconStore::InitBitmaps()
{
    LoadImages(m_common, CommonImage, 0, 1, [] { return false; });
    // LoadImages takes m_mutex itself and the mutex is not recursive, so it is locked here only
    // after that call returns.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_initialised = true;
}

void JPIconStore::LoadCommonImages(const std::function<bool()>& aborted)
{
    LoadImages(m_common, CommonImage, 1, m_common.size(), aborted);
}

void JPIconStore::LoadBookletImages(const std::function<bool()>& aborted)
{
    LoadImages(m_booklet, BookletImage, 0, m_booklet.size(), aborted);
}

const SvgPicture* JPIconStore::CommonPicture(int32_t entry)
{
    return CommonImage(entry);
}

const SvgPicture* JPIconStore::BookletPicture(int32_t entry)
{
    return BookletImage(entry);
}

bool JPIconStore::HasCommonImage(int32_t entry) const
{
    return HasImage(m_common, entry);
}

bool JPIconStore::HasBookletImage(int32_t entry) const
{
    return HasImage(m_booklet, entry);
}

const wxBitmap& JPIconStore::GetCommonBitmap(int32_t entry)
{
    return GetBitmap(m_common, m_commonBitmaps, CommonImage, entry);
}

const wxBitmap& JPIconStore::GetBookletBitmap(int32_t entry)
{
    return GetBitmap(m_booklet, m_bookletBitmaps, BookletImage, entry);
}

void JPIconStore::LoadImages(std::vector<Entry>& entries, ImageSource source, std::size_t first,
                             std::size_t end, const std::function<bool()>& aborted)
{
    for (std::size_t entry = first; entry < end; ++entry) {
        if (aborted())
            return;
        // Locked afresh for each entry, so the GUI thread can get in between two lookups;
        // `aborted` runs without the lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        Entry& slot = entries[entry];
        // An entry the GUI thread took first must stay Converted.
        if (slot.state != State::Empty)
            continue;
        slot.picture = source(static_cast<int32_t>(entry));
        // Set for a null picture too: the entry then counts as looked up, HasImage answers true
        // and the search is not repeated.
        slot.state = State::Decoded;
    }
}

bool JPIconStore::HasImage(const std::vector<Entry>& entries, int32_t entry) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return entry >= 0 && static_cast<std::size_t>(entry) < entries.size() &&
           entries[static_cast<std::size_t>(entry)].state != State::Empty;
}

const wxBitmap& JPIconStore::GetBitmap(std::vector<Entry>& entries, std::vector<wxBitmap>& bitmaps,
                                       ImageSource source, int32_t entry)
{
    if (!InRange(bitmaps, entry))
        return wxNullBitmap;
    wxBitmap& bitmap = bitmaps[static_cast<std::size_t>(entry)];
    // A bitmap that is not ok is tried again at the next call. The vectors keep their size, so the
    // returned reference stays valid.
    if (!bitmap.IsOk())
        bitmap = Pictures().Bitmap(TakePicture(entries, source, entry));
    return bitmap;
}

const SvgPicture* JPIconStore::TakePicture(std::vector<Entry>& entries, ImageSource source,
                                           int32_t entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (entry < 0 || static_cast<std::size_t>(entry) >= entries.size())
        return nullptr;
    Entry& slot = entries[static_cast<std::size_t>(entry)];
    const SvgPicture* picture = slot.state == State::Empty ? source(entry) : slot.picture;
    slot.picture = picture;
    // Also set for a bundle, when no bitmap is stored; a later GetBitmap then takes the picture
    // from the slot again.
    slot.state = State::Converted;
    return picture;
}

wxBitmapBundle JPIconStore::GetCommonBundle(int32_t entry)
{
    return JPPictureCache::Bundle(TakePicture(m_common, CommonImage, entry));
}

wxBitmapBundle JPIconStore::GetBookletBundle(int32_t entry)
{
    return JPPictureCache::Bundle(TakePicture(m_booklet, BookletImage, entry));
}
