#pragma once

// What a summary list asks of the summary view that is its parent window: the kind of edit mark
// of a row (0 none, 1 down arrow, 2 right arrow, 3 bars) and whether a cell may be edited in
// place.
class JPSummaryView
{
public:
    virtual ~JPSummaryView() = default;
    virtual int GetItemArrowType(long row) = 0;
    virtual bool IsAllowedToEdit(long row, int column) = 0;
};
