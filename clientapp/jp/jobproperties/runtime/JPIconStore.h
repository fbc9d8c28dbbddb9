#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The common icons and the booklet-maker pictures, made once per process and kept. A server's
// loader thread decodes the images ahead of time; toolkit bitmaps are made from them only on the
// GUI thread, the first time an entry is asked for. An entry that was not decoded beforehand is
// decoded then.
//
// Threads: the Load and Has operations may run on any thread; the bitmap getters on the GUI
// thread only.
class JPIconStore
{
public:
    JPIconStore();

    // Whether LoadCommonImages ran (the first LoadBitmaps of the process runs it).
    bool IsInitialised() const;
    // Decodes entry 0 (the icon frame) and marks the store initialised.
    void InitBitmaps();
    // Decodes every entry not yet decoded, in order, until `aborted` answers true.
    void LoadCommonImages(const std::function<bool()>& aborted);
    void LoadBookletImages(const std::function<bool()>& aborted);

    // Whether an entry holds its picture, decoded or already made into a bitmap.
    bool HasCommonImage(int32_t entry) const;
    bool HasBookletImage(int32_t entry) const;

    // The picture of an entry by position.
    using ImageSource = const char* const* (*)(int32_t entry);

    // GUI thread: the bitmap of an entry, made on first use; the null bitmap outside the table.
    const wxBitmap& GetCommonBitmap(int32_t entry);
    const wxBitmap& GetBookletBitmap(int32_t entry);

private:
    enum class State : uint8_t
    {
        Empty,
        Decoded,   // image holds the picture
        Converted, // the GUI thread made the bitmap; image is empty again
    };
    struct Entry
    {
        State state = State::Empty; // guarded by m_mutex
        wxImage image;              // guarded by m_mutex
    };
    // Decodes the entries from `first` up to `end` (excluded).
    void LoadImages(std::vector<Entry>& entries, ImageSource source, std::size_t first,
                    std::size_t end, const std::function<bool()>& aborted);
    bool HasImage(const std::vector<Entry>& entries, int32_t entry) const;
    const wxBitmap& GetBitmap(std::vector<Entry>& entries, std::vector<wxBitmap>& bitmaps,
                              ImageSource source, int32_t entry);

    mutable std::mutex m_mutex;
    bool m_initialised = false; // guarded by m_mutex
    std::vector<Entry> m_common;
    std::vector<Entry> m_booklet;
    // GUI thread only.
    std::vector<wxBitmap> m_commonBitmaps;
    std::vector<wxBitmap> m_bookletBitmaps;
};
