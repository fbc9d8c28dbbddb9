#pragma once

#include "BitmapView.h"

#include <wx/colour.h>
#include <wx/dynarray.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Helpers of the preview workers' tests. The test program starts the toolkit without a display
// (a console application, the image handlers added) and gives the module's data folder a home
// of its own; the test's thread is its GUI thread, and PumpUntil runs the deliveries the
// workers hand to it.

// Processes the toolkit's pending events until `done` holds; false after `limit`.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

// The indexes as the views hand them over.
inline wxArrayInt Indexes(std::initializer_list<int> indexes)
{
    return wxArrayInt(indexes.begin(), indexes.end());
}

// The colour of the image's pixel, rounded to red or white (JPEG blurs them).
bool IsRed(const wxImage& image, int x, int y);

// A view that records what the loader hands it, in order.
class FakeBitmapView : public BitmapView
{
public:
    struct Delivery
    {
        int index;
        wxImage image; // null for the null bitmap
        bool onGuiThread;
    };

    // `shown`: BitmapCallback answers a 10 by 10 rectangle; else the empty one.
    explicit FakeBitmapView(bool shown = true) : m_bShown(shown) {}

    wxRect BitmapCallback(int index, const wxBitmap& bitmap, const SizeInfo& size) override;
    void RefreshBitmapRect(const wxRect& rect) override { refreshed.push_back(rect); }

    std::vector<int> Indexes() const;

    std::vector<Delivery> deliveries; // GUI thread
    std::vector<wxRect> refreshed;    // GUI thread
    std::thread::id guiThread = std::this_thread::get_id();

private:
    bool m_bShown;
};

// A new folder under /tmp, removed with the object.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return m_path + "/" + name; }
    std::wstring WideFile(const std::string& name) const;

private:
    std::string m_path;
};
