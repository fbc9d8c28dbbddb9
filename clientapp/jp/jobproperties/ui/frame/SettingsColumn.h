#pragma once

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <vector>

// One column of the job settings view: the display texts of one option, one per job, with
// their widths in pixels, measured when the column is filled, so that painting and the
// column's width measure nothing again. Display-free: the caller measures.
class SettingsColumn
{
public:
    using Measure = std::function<int(const wxString&)>;

    // `emptyWidth` is what an empty text counts for in the column's width.
    void Assign(std::vector<wxString> texts, const Measure& measure, int emptyWidth);
    // `count` copies of the text.
    void AssignAll(std::size_t count, const wxString& text, const Measure& measure, int emptyWidth);

    const std::vector<wxString>& GetTexts() const { return m_texts; }
    // An empty text is 0 wide here.
    const std::vector<int>& GetTextWidths() const { return m_widths; }
    // The widest text, an empty one counting its empty width; 0 without texts.
    int GetWidestText() const { return m_widest; }

private:
    std::vector<wxString> m_texts;
    std::vector<int> m_widths;
    int m_widest = 0;
};
