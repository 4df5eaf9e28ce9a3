// Finding the files of a command line.
#include "cli/ModelFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void SearchFolder(const std::string& folder, bool (*wanted)(const std::string&), std::vector<FoundFile>& out)
{
    std::vector<FoundFile> found;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        if (!it->is_regular_file(kindError))
            continue;
        if (!wanted(it->path().string()))
            continue;
        // The folder as given, then '/' before what lies below it, on both hosts.
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        const char last = folder.back();
        found.push_back({folder + (last == '/' || last == '\\' ? "" : "/") + relative, relative});
    }
    std::sort(found.begin(), found.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.relative < b.relative; });
    out.insert(out.end(), found.begin(), found.end());
}

} // namespace

bool HasEnding(const std::string& path, const std::string& ending)
{
    if (path.size() < ending.size())
        return false;
    const size_t start = path.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i) {
        if (LowerAscii(path[start + i]) != LowerAscii(ending[i]))
            return false;
    }
    return true;
}

bool IsModelPath(const std::string& path) { return HasEnding(path, ".md2"); }

std::vector<FoundFile> FindFiles(const std::vector<std::string>& arguments, bool (*wanted)(const std::string& path))
{
    std::vector<FoundFile> files;
    for (const std::string& argument : arguments) {
        std::error_code error;
        if (fs::is_directory(argument, error))
            SearchFolder(argument, wanted, files);
        else
            files.push_back({argument, fs::path(argument).filename().string()});
    }
    return files;
}
