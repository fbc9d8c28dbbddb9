/*
 * One walk over the label builds the stripped text and notes where the first marked character
 * lands in it.
 */
#include "FindAccelIndex.h"

int FindAccelIndex(const wxString& label, wxString* stripped)
{
    wxString text;
    int accel = -1;
    for (auto it = label.begin(); it != label.end(); ++it) {
        if (*it == '&') {
            auto next = it + 1;
            // A lone "&" at the end is dropped.
            if (next == label.end())
                break;
            // In "Sa&ve" the text is "Sa" here, giving 2.
            if (*next != '&' && accel == -1)
                accel = static_cast<int>(text.length());
            it = next;
        }
        text += *it;
    }
    if (stripped != nullptr)
        *stripped = text;
    return accel;
}
