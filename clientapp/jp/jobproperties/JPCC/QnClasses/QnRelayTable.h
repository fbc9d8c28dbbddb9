#pragma once

#include "CStdString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The data rows of a description file's relay table: on which printers of a relay group each key
// of the table's index is available, for any number of printers. Row r stands for printer r + 1;
// bit b of its number c says whether key 32 c + b is available there. Number c of a row is what
// is left of its text after cutting c times through its first "/" (or, once there is none, its
// first blank); a row that cannot be cut again keeps its last number for every later column.
//
// It keeps only the numbers its rows' texts hold, so its size follows the text. Read-only once
// made: the options its keys name share it (QnOption).
class QnRelayTable
{
public:
    // Reads at most `columns` numbers of each row (one for every 32 keys of the index).
    QnRelayTable(const std::vector<CStdStr<wchar_t>>& rows, std::size_t columns);

    std::size_t GetPrinterCount() const { return m_rows.size(); }
    // Whether key `key` is available on printer `printer` (from 1); false for a printer without
    // a row.
    bool IsAvailable(std::size_t key, int32_t printer) const;

private:
    std::vector<std::vector<uint32_t>> m_rows; // each row's numbers, up to its last cut
};
