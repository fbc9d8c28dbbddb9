#pragma once

#include <string>

namespace quarn_ap_internal_framework {

// Makes the folder, owner-only, when it is missing. True when it exists afterwards as a folder
// of this user's and not a link to one; a folder meant for us that someone else owns, or a link,
// could let a file of ours be planted or read.
bool PrepareOwnFolder(const std::string& folder);

} // namespace quarn_ap_internal_framework
