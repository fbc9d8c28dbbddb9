#pragma once

#include <wx/image.h>

#include <vector>

class BitmapView;
struct SizeInfo;

// A finished thumbnail for one view.
struct Thumbnail
{
    BitmapView* view; // not owned
    wxImage image;    // null: the view keeps its placeholder
};

// The views that wait for one thumbnail index, in the order they asked, each at most once.
class BitmapQueue
{
public:
    explicit BitmapQueue(int index) : m_iBitmapIndex(index) {}
    virtual ~BitmapQueue() = default;
    BitmapQueue(const BitmapQueue&) = default;
    BitmapQueue& operator=(const BitmapQueue&) = default;

    int GetIndex() const { return m_iBitmapIndex; }
    const std::vector<BitmapView*>& GetViews() const { return m_vViews; }
    bool IsEmpty() const { return m_vViews.empty(); }

    // Appends the view unless it already waits.
    void SetUI(BitmapView* view);
    // Removes the view; nothing when it does not wait.
    void RemoveUI(BitmapView* view);
    // GUI thread: hands each waiting view its thumbnail as a bitmap (the null bitmap when
    // `thumbnails` holds none for it) and repaints the rectangle it answers.
    void Distribute(const std::vector<Thumbnail>& thumbnails, const SizeInfo& size) const;

private:
    std::vector<BitmapView*> m_vViews; // not owned
    int m_iBitmapIndex;
};
