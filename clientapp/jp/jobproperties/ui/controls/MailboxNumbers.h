#pragma once

#include "CStdString.h"

#include <vector>

// The mailbox-number list's positions and its selection text: the selected numbers in ascending
// order, separated by ",", a run of two or more consecutive numbers written "first-last"
// ("1-3,5,7-8"); no blanks. Positions 0 to 99 are the numbers, position 100 the unknown
// (document) setting, which is never selected together with a number.
namespace MailboxNumbers {

constexpr long NumberCount = 100;
constexpr long UnknownPosition = 100;

// What a selection text selects: the positions (in the order found, possibly repeated) and the
// position to show.
struct Selection
{
    std::vector<long> positions;
    long shown = 0;
};

// The text of ascending positions; empty for none, the unknown-setting marker when the first is
// the unknown position.
CStdStr<wchar_t> ToText(const std::vector<long>& positions);
// The end of the run of consecutive positions that starts at `start`; -1 when the next position
// does not follow on.
long RunEnd(const std::vector<long>& positions, std::size_t start);
// The numbers a text of parts separated by "," selects. A part is a range "a-b" (each side a
// whole number, leading blanks allowed, a not above b; the numbers up to 99 of it are selected
// and b, when it is a number of the list, is the part's position) or a number written exactly as
// the list writes it. The first part with a position gives the position to show; without one,
// 0 is selected and shown. The unknown setting is the caller's to recognize.
Selection FromText(const CStdStr<wchar_t>& text);

} // namespace MailboxNumbers
