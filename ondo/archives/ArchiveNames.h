// The names an archive may hold: a path inside the archive, never one that
// could lead out of it when a caller joins it to a folder.
#pragma once

#include <string>

namespace ondo {

// False with the reason for an empty name, an absolute one, one with a drive
// letter, or one with a ".." part ('\' counts as '/').
bool CheckArchiveEntryName(const std::string& name, std::string& reason);

} // namespace ondo
