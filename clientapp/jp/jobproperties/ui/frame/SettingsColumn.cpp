/*
 * Fills a column with texts and their widths, replacing what it held. Both lists keep the same
 * length and order, so one index serves both.
 */
#include "SettingsColumn.h"

#include <algorithm>

void SettingsColumn::Assign(std::vector<wxString> texts, const Measure& measure, int emptyWidth)
{
    m_texts = std::move(texts);
    m_widths.assign(m_texts.size(), 0);
    m_widest = 0;
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        // An empty text is not measured and keeps width 0, yet it can still set the widest value.
        if (m_texts[i].empty()) {
            m_widest = std::max(m_widest, emptyWidth);
            continue;
        }
        m_widths[i] = measure(m_texts[i]);
        m_widest = std::max(m_widest, m_widths[i]);
    }
}

void SettingsColumn::AssignAll(std::size_t count, const wxString& text, const Measure& measure,
                               int emptyWidth)
{
    m_texts.assign(count, text);
    // All copies are alike, so one measurement serves them all.
    const int width = count == 0 || text.empty() ? 0 : measure(text);
    m_widths.assign(count, width);
    m_widest = count == 0 ? 0 : text.empty() ? emptyWidth : width;
}
