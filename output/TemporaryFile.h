// The host's part of OutputFile: a file created under a name nothing has
// yet and noted in PendingRemovals.h, whose files the process removes when
// a signal (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl+C, Ctrl+Break or the
// console closing) ends it.
#pragma once

#include <cstdio>
#include <string>

// Creates path for writing, failing when anything (a file, a folder, a
// link) has that name: null with the reason, and nameTaken set when another
// entry has the name, so that the caller may try another.
std::FILE* CreateTemporaryFile(const std::string& path, bool& nameTaken, std::string& reason);
