#include "TextFitter.h"

#include <algorithm>
#include <vector>

namespace {

const wxString Dots = "...";

// Where a line may end: after its last blank, else after its last comma.
std::size_t LastBreak(const wxString& line)
{
    const std::size_t blank = line.rfind(' ');
    return blank != wxString::npos ? blank : line.rfind(',');
}

// Chinese, Japanese and Korean scripts write words without blanks: a line may end between two of
// their characters.
bool IsIdeographic(wxUniChar c)
{
    const auto code = static_cast<unsigned long>(c.GetValue());
    return (code >= 0x3040 && code <= 0x30FF) || (code >= 0x3400 && code <= 0x9FFF) ||
           (code >= 0xAC00 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF);
}

bool MayBreakBetween(wxUniChar before, wxUniChar after)
{
    return before == ' ' || (after == '(' && before != ' ') ||
           (IsIdeographic(before) && IsIdeographic(after));
}

// The text cut where a line may end; each piece keeps the blanks that follow it.
std::vector<wxString> Pieces(const wxString& text)
{
    std::vector<wxString> pieces;
    wxString piece;
    for (std::size_t i = 0; i < text.length(); ++i) {
        piece += text[i];
        if (i + 1 < text.length() && MayBreakBetween(text[i], text[i + 1]) && text[i + 1] != ' ') {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

wxString WithoutTrailingBlanks(wxString line)
{
    return line.Trim(/*fromRight=*/true);
}

} // namespace

int TextFitter::PadWithBlanks(wxString& text, int width) const
{
    int previous = m_widthOf(text);
    for (;;) {
        const wxString candidate = text + ' ';
        const int candidateWidth = m_widthOf(candidate);
        // A blank that adds no width would never reach the width.
        if (candidateWidth > width || candidateWidth <= previous)
            return candidateWidth;
        text = candidate;
        previous = candidateWidth;
    }
}

int TextFitter::BlanksThatFit(int textWidth, int width, int blankWidth)
{
    if (blankWidth <= 0 || textWidth > width)
        return 0;
    return (width - textWidth) / blankWidth;
}

// Dropping characters one at a time until the rest fits finds the longest prefix that fits
// (one character at least). Prefix widths grow with the prefix, so the same prefix is found by
// bisection, with a handful of measurements instead of one per character dropped.
bool TextFitter::ShortenWithDots(wxString& text, int maxWidth) const
{
    if (m_widthOf(text) < maxWidth || text.length() < 2)
        return false;
    const int dotsWidth = m_widthOf(Dots);
    std::size_t kept = 1;
    std::size_t low = 2;
    std::size_t high = text.length() - 1;
    while (low <= high) {
        const std::size_t middle = low + (high - low) / 2;
        if (m_widthOf(text.Left(middle)) + dotsWidth < maxWidth) {
            kept = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    text = text.Left(kept) + Dots;
    return true;
}

bool TextFitter::BreakIntoLines(wxString& text, int maxWidth, bool alignRight) const
{
    std::vector<wxString> lines;
    wxString line;
    for (std::size_t i = 0; i < text.length(); ++i) {
        line += text[i];
        if (m_widthOf(line) <= maxWidth)
            continue;
        const std::size_t breakAt = LastBreak(line);
        if (breakAt != wxString::npos) {
            i -= line.length() - 1 - breakAt; // the text goes on after the blank or comma
            line.Truncate(breakAt + 1);
        }
        lines.push_back(line);
        line.clear();
    }
    if (lines.empty())
        return false;
    if (!line.empty())
        lines.push_back(line);
    wxString joined;
    for (wxString& each : lines) {
        if (alignRight)
            PadBefore(each, maxWidth);
        if (!joined.empty())
            joined += '\n';
        joined += each;
    }
    text = joined;
    return true;
}

void TextFitter::PadBefore(wxString& line, int width) const
{
    int previous = m_widthOf(line);
    for (;;) {
        const wxString candidate = ' ' + line;
        const int candidateWidth = m_widthOf(candidate);
        if (candidateWidth > width || candidateWidth <= previous)
            return;
        line = candidate;
        previous = candidateWidth;
    }
}

wxString TextFitter::Truncate(const wxString& text, int width, bool inMiddle) const
{
    const int textWidth = m_widthOf(text);
    if (textWidth <= width)
        return text;
    // A font without a visible "A" must not divide by zero.
    const int letterWidth = std::max(1, m_widthOf("A"));
    const int dropped = (textWidth - width + m_widthOf(Dots)) / letterWidth;
    return inMiddle ? TruncateMiddle(text, width, dropped) : TruncateEnd(text, width, dropped);
}

wxString TextFitter::TruncateEnd(const wxString& text, int width, int dropped) const
{
    const int length = static_cast<int>(text.length());
    if (dropped >= length)
        return wxString();
    const int kept = length - dropped;
    wxString result = text.Left(kept) + Dots;
    for (int more = 1; more <= kept && m_widthOf(result) > width; ++more)
        result = text.Left(kept - more) + Dots;
    return result;
}

wxString TextFitter::TruncateMiddle(const wxString& text, int width, int dropped) const
{
    const int length = static_cast<int>(text.length());
    if (dropped >= length)
        return Dots;
    const int half = (length - dropped) / 2;
    wxString result = text.Left(half) + Dots + text.Right(half);
    // The left side loses a character first; from then on the sides lose two in turn.
    for (int step = 1; step <= half && m_widthOf(result) > width; ++step) {
        const int kept = half - step;
        const bool leftShorter = step % 2 == 1;
        result = text.Left(leftShorter ? kept : kept + 1) + Dots +
                 text.Right(leftShorter ? kept + 1 : kept);
    }
    return result;
}

std::vector<wxString> TextFitter::WordLines(const wxString& text, int maxWidth) const
{
    std::vector<wxString> lines;
    wxString line;
    for (const wxString& piece : Pieces(text)) {
        const wxString longer = line + piece;
        if (line.empty() || m_widthOf(WithoutTrailingBlanks(longer)) <= maxWidth) {
            line = longer;
            continue;
        }
        lines.push_back(WithoutTrailingBlanks(line));
        line = piece;
    }
    if (!WithoutTrailingBlanks(line).empty())
        lines.push_back(WithoutTrailingBlanks(line));
    return lines;
}
