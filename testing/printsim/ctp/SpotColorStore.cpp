/*
 * Turns a client's spot-colour records into a copy that owns its strings and arrays, and turns
 * such a copy back into records for a reply. CopySpotInfo goes down from pages to colours, keeping
 * a null string, array or definition as an absent optional. WireSpotInfo goes the other way and
 * copies no text: its records point into the copy and into its own vectors, so both must stay in
 * place while the records are used.
 */
#include "printsim/ctp/SpotColorStore.h"

namespace printsim::ctp {

namespace {

std::optional<std::string> CopyText(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

char* TextOf(const std::optional<std::string>& text)
{
    return text ? const_cast<char*>(text->c_str()) : nullptr;
}

SpotColor CopyColor(const SpotColorColorStruct& color)
{
    SpotColor copy;
    copy.text = CopyText(color.text);
    copy.value = color.value;
    copy.shorts = {color.short1, color.short2, color.short3};
    if (color.cmyk != nullptr)
        copy.cmyk = *color.cmyk;
    if (color.lab != nullptr)
        copy.lab = *color.lab;
    return copy;
}

SpotPage CopyPage(const SpotColorPageStruct& page)
{
    SpotPage copy;
    copy.number = page.number;
    copy.value = page.value;
    copy.text = CopyText(page.text);
    // A null array stays absent whatever colorCount says, while an array with a count of 0 becomes
    // an empty list.
    if (page.colors != nullptr) {
        std::vector<SpotColor> colors;
        for (int32_t i = 0; i < page.colorCount; ++i)
            colors.push_back(CopyColor(page.colors[i]));
        copy.colors = std::move(colors);
    }
    return copy;
}

std::size_t CountColors(const SpotInfo& info)
{
    std::size_t count = 0;
    for (std::size_t i = 0; info.pages && i < info.pages->size(); ++i)
        count += (*info.pages)[i].colors ? (*info.pages)[i].colors->size() : 0;
    return count;
}

} // namespace

SpotInfo CopySpotInfo(const SpotColorInfoStruct& info)
{
    SpotInfo copy;
    copy.number = info.number;
    if (info.pages != nullptr) {
        copy.pages.emplace();
        for (int32_t i = 0; i < info.pageCount; ++i)
            copy.pages->push_back(CopyPage(info.pages[i]));
    }
    return copy;
}

WireSpotInfo::WireSpotInfo(const SpotInfo& info)
{
    // Records keep addresses of elements in these two vectors, so neither may reallocate as it
    // grows. Each colour adds at most one element to each: two pages of 3 and 2 colours reserve 5.
    m_cmyk.reserve(CountColors(info));
    m_lab.reserve(CountColors(info));
    m_info.number = info.number;
    if (!info.pages)
        return;
    for (const SpotPage& page : *info.pages) {
        SpotColorPageStruct record{};
        record.number = page.number;
        record.value = page.value;
        record.text = TextOf(page.text);
        // Added even for a page without colours, so that m_colors and m_pages keep the same index.
        m_colors.emplace_back();
        // The records point into the kept copy: walk it, never a temporary.
        static const std::vector<SpotColor> none;
        for (const SpotColor& color : page.colors ? *page.colors : none) {
            SpotColorColorStruct wire{};
            wire.text = TextOf(color.text);
            wire.value = color.value;
            wire.short1 = color.shorts[0];
            wire.short2 = color.shorts[1];
            wire.short3 = color.shorts[2];
            if (color.cmyk)
                wire.cmyk = &m_cmyk.emplace_back(*color.cmyk);
            if (color.lab)
                wire.lab = &m_lab.emplace_back(*color.lab);
            m_colors.back().push_back(wire);
        }
        record.colorCount = static_cast<int32_t>(m_colors.back().size());
        m_pages.push_back(record);
    }
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if ((*info.pages)[i].colors)
            m_pages[i].colors = m_colors[i].data();
    m_info.pages = m_pages.data();
    m_info.pageCount = static_cast<int32_t>(m_pages.size());
}

} // namespace printsim::ctp
