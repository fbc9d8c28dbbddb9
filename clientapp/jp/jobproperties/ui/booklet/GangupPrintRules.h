#pragma once

#include <string>
#include <vector>

// The gang-up print dialog's rules, without the toolkit: which booklet picture shows the result,
// and which combo entries go with the custom-size entry. Plain functions; any thread.
namespace GangupPrintRules {

// The booklet picture of the gang-up result (40 to 51): the first gang-up type or another, a
// portrait or landscape job, one-sided or the duplex option key ("LongEdge", "ShortEdge", other).
int PictureIndex(bool otherType, bool landscape, bool twoSided, const std::wstring& duplexKey);

// The positions to delete, the highest first, so that the entry at `entry` leaves a list whose
// separator lines are marked in `separators`: the entry itself, and the separator next to it that
// would otherwise stand first, last or beside another separator. Never another entry; nothing
// for a position outside the list or a separator.
std::vector<int> EntryDeletions(const std::vector<bool>& separators, int entry);

} // namespace GangupPrintRules
