#pragma once

#include "KeyValue.h"
#include "SizeInfo.h"

#include <vector>

// A previewed page's geometry and properties. Sizes are in hundredths of a point.
class PageProps
{
public:
    explicit PageProps(const SizeInfo& size) : m_paperSize(size), m_pageSize(size) {}
    PageProps(const PageProps&) = default;
    PageProps& operator=(const PageProps&) = default;
    virtual ~PageProps() = default;

    SizeInfo m_paperSize;          // the sheet the page is printed on
    SizeInfo m_pageSize;           // the page image; the paper size unless the sheet differs
    std::vector<KeyValue> m_vProps; // further properties, such as "*QnDuplex"
    bool m_bChapterStart = false;  // set through PageInfo::SetProperties only
};
