/*
 * Holds one page's image source, kind and properties. The source passes between threads, so its
 * accessors copy or replace it whole under the lock, while the properties are read without one and
 * must not change while workers run.
 */
#include "PageInfo.h"

PageInfo::PageInfo(const PageSource& source, PAGE_TYPE type, const PageProps& props)
    : m_source(source), m_type(type), m_props(props), m_origProps(props)
{}

PageInfo::PageInfo(const PageInfo* other)
    : m_source(other->GetSource()), m_type(other->m_type), m_props(other->m_props),
      m_origProps(other->m_props)
{
    m_props.m_bChapterStart = false;
    m_origProps = m_props;
}

PageSource PageInfo::GetSource() const
{
    std::lock_guard<std::mutex> lock(m_sourceLock);
    return m_source;
}

void PageInfo::SetSource(const PageSource& source)
{
    std::lock_guard<std::mutex> lock(m_sourceLock);
    m_source = source;
}

void PageInfo::ClearRotation(const CStdStr<wchar_t>& fileName)
{
    std::lock_guard<std::mutex> lock(m_sourceLock);
    // If the fetcher has stored a different file since the loader read the source, that file's
    // rotation must survive.
    if (m_source.GetSource() == fileName)
        m_source = PageSource(fileName);
}

bool PageInfo::HasFile() const
{
    std::lock_guard<std::mutex> lock(m_sourceLock);
    return !m_source.GetSource().empty();
}

SizeInfo PageInfo::GetDiffPageSize() const
{
    if (m_props.m_pageSize != m_props.m_paperSize)
        return m_props.m_pageSize;
    return SizeInfo(0, 0);
}

CStdStr<wchar_t> PageInfo::GetProperty(const CStdStr<wchar_t>& key) const
{
    for (const KeyValue& property : m_props.m_vProps) {
        if (property.key == key)
            return property.value;
    }
    return CStdStr<wchar_t>();
}

bool PageInfo::IsDuplex() const
{
    const CStdStr<wchar_t> duplex = GetProperty(L"*QnDuplex");
    // A missing property and one with an empty value both count as not duplex.
    return !duplex.empty() && duplex != L"False";
}
