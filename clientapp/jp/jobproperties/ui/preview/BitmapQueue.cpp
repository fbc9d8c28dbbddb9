/*
 * Keeps the distinct views waiting for one thumbnail index and hands each its finished image on
 * the GUI thread.
 */
#include "BitmapQueue.h"

#include "BitmapView.h"

#include <wx/bitmap.h>

#include <algorithm>

void BitmapQueue::SetUI(BitmapView* view)
{
    if (std::find(m_vViews.begin(), m_vViews.end(), view) == m_vViews.end())
        m_vViews.push_back(view);
}

void BitmapQueue::RemoveUI(BitmapView* view)
{
    const auto found = std::find(m_vViews.begin(), m_vViews.end(), view);
    if (found != m_vViews.end())
        m_vViews.erase(found);
}

void BitmapQueue::Distribute(const std::vector<Thumbnail>& thumbnails, const SizeInfo& size) const
{
    // The loop runs over the waiting views, not the thumbnails, so a thumbnail whose view has
    // withdrawn in the meantime is passed over.
    for (BitmapView* view : m_vViews) {
        const auto found =
            std::find_if(thumbnails.begin(), thumbnails.end(),
                         [view](const Thumbnail& thumbnail) { return thumbnail.view == view; });
        const bool hasImage = found != thumbnails.end() && found->image.IsOk();
        const wxBitmap bitmap = hasImage ? wxBitmap(found->image) : wxNullBitmap;
        const wxRect rect = view->BitmapCallback(m_iBitmapIndex, bitmap, size);
        // A rectangle of zero width means the item is not on screen, so there is nothing to
        // repaint.
        if (rect.width != 0)
            view->RefreshBitmapRect(rect);
    }
}
