#pragma once

#include "PageProps.h"
#include "PageSource.h"

#include <mutex>

// The kinds of previewed pages.
enum PAGE_TYPE
{
    PAGE_TYPE_PAGE = 0,  // a document page: numbered, with an image file
    PAGE_TYPE_BLANK = 1, // a blank sheet the mixed-media settings insert
    PAGE_TYPE_TAB = 2,   // a tab sheet the mixed-media settings insert
};

// One page of a previewed job: where its image comes from, its kind and its properties.
//
// Threads: the GUI thread builds the page and sets its kind and properties before the preview's
// workers run. The source (image file and rotation in quarter turns clockwise, the flag word of
// PageSource) is written by the page fetcher and read by the loader: it changes only whole,
// under m_sourceLock.
class PageInfo
{
public:
    PageInfo(const PageSource& source, PAGE_TYPE type, const PageProps& props);
    // A copy of the other page without its chapter mark; its original properties are the
    // copy's current ones.
    explicit PageInfo(const PageInfo* other);
    PageInfo& operator=(const PageInfo&) = delete;
    virtual ~PageInfo() = default;

    PageSource GetSource() const;
    void SetSource(const PageSource& source);
    // Clears the rotation of a page whose file is still `fileName` (the file has been turned).
    void ClearRotation(const CStdStr<wchar_t>& fileName);
    bool HasFile() const;

    PAGE_TYPE GetType() const { return m_type; }
    void SetType(PAGE_TYPE type) { m_type = type; }
    const PageProps& GetProperties() const { return m_props; }
    const PageProps& GetOriginalProperties() const { return m_origProps; }

    // The page size when it differs from the paper size, else 0 by 0.
    SizeInfo GetDiffPageSize() const;
    // Replaces the current sizes, properties and chapter mark.
    void SetProperties(const PageProps& props) { m_props = props; }
    // The value of the first property with exactly that key; empty without one.
    CStdStr<wchar_t> GetProperty(const CStdStr<wchar_t>& key) const;
    // "*QnDuplex" is set and not "False".
    bool IsDuplex() const;

private:
    mutable std::mutex m_sourceLock;
    PageSource m_source; // guarded by m_sourceLock
    PAGE_TYPE m_type;
    PageProps m_props;
    PageProps m_origProps;
};
