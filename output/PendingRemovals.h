// The temporary files of the process that an interruption must remove, by
// path, in a table of fixed size that a signal handler may walk: adding and
// dropping a path allocate nothing and take no lock.
#pragma once

#include <string>

// Notes path for removal; false when the table is full or the path too
// long for it, and the file then stays at an interruption.
bool AddPendingRemoval(const std::string& path);
// The file at path is renamed or removed: no longer the table's.
void DropPendingRemoval(const std::string& path);
// Calls remove on every path noted; safe in a signal handler.
void RemovePendingFiles(void (*remove)(const char* path));
