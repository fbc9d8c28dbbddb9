#pragma once

#include "SvgPicture.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The common icons and the booklet-maker pictures, made once per process and kept. A server's
// loader thread finds each entry's picture ahead of time; toolkit bitmaps are rendered from them
// only on the GUI thread (JPPictureCache), the first time an entry is asked for. An entry that was
// not looked up beforehand is looked up then.
//
// Threads: the Load and Has operations may run on any thread; the bitmap getters on the GUI
// thread only.
class JPIconStore
{
public:
    JPIconStore();

    // Whether LoadCommonImages ran (the first LoadBitmaps of the process runs it).
    bool IsInitialised() const;
    // Looks up entry 0 (the icon frame) and marks the store initialised.
    void InitBitmaps();
    // Looks up every entry not yet looked up, in order, until `aborted` answers true.
    void LoadCommonImages(const std::function<bool()>& aborted);
    void LoadBookletImages(const std::function<bool()>& aborted);

    // Whether an entry holds its picture, looked up or already made into a bitmap.
    bool HasCommonImage(int32_t entry) const;
    bool HasBookletImage(int32_t entry) const;

    // The picture of an entry by position.
    using ImageSource = const SvgPicture* (*)(int32_t entry);
    // The picture of a common entry, for a caller that draws it at a size of its own; null
    // outside the table.
    static const SvgPicture* CommonPicture(int32_t entry);
    static const SvgPicture* BookletPicture(int32_t entry);

    // GUI thread: the bitmap of an entry, made on first use; the null bitmap outside the table.
    const wxBitmap& GetCommonBitmap(int32_t entry);
    const wxBitmap& GetBookletBitmap(int32_t entry);
    // GUI thread: the entry's picture for a control that takes a bundle (crisp at every display
    // scale); the empty bundle outside the table.
    wxBitmapBundle GetCommonBundle(int32_t entry);
    wxBitmapBundle GetBookletBundle(int32_t entry);

private:
    enum class State : uint8_t
    {
        Empty,
        Decoded,   // picture holds the entry's picture
        Converted, // the GUI thread made the bitmap
    };
    struct Entry
    {
        State state = State::Empty;          // guarded by m_mutex
        const SvgPicture* picture = nullptr; // guarded by m_mutex; static, never owned
    };
    // Looks up the entries from `first` up to `end` (excluded).
    void LoadImages(std::vector<Entry>& entries, ImageSource source, std::size_t first,
                    std::size_t end, const std::function<bool()>& aborted);
    bool HasImage(const std::vector<Entry>& entries, int32_t entry) const;
    // The entry's picture, looked up now if it was not yet; marks it converted.
    const SvgPicture* TakePicture(std::vector<Entry>& entries, ImageSource source, int32_t entry);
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
