// The files a command line names: each file as it is, each folder searched
// through its subfolders for the files the command reads, in sorted order so
// that runs are repeatable.
#pragma once

#include <string>
#include <vector>

struct FoundFile {
    std::string path;     // the argument, or the folder's path joined with what was found
    std::string relative; // below the folder it was found in, '/'-separated; a file's own name otherwise
};

// wanted picks the files of a folder by their path. Anything else named is
// taken as a file, also when it does not exist: reading it says why not.
std::vector<FoundFile> FindFiles(const std::vector<std::string>& arguments, bool (*wanted)(const std::string& path));

// The path ends with ending, compared without regard to ASCII case.
bool HasEnding(const std::string& path, const std::string& ending);

bool IsModelPath(const std::string& path);
