// A folder tree written to a temporary folder for one skin test, and the
// comparison of two paths by the file they name.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/formats/Formats.h"

namespace skins_test {

namespace fs = std::filesystem;

// A fresh folder tree for one test, removed with the object.
class FolderTree {
public:
    FolderTree()
    {
        static std::atomic<int> counter{0};
        const fs::path base = fs::temp_directory_path();
        do {
            root_ = base / ("md2stage-skins-" + std::to_string(std::rand()) + "-" + std::to_string(counter++));
        } while (!fs::create_directory(root_));
        root_ = fs::canonical(root_);
    }
    ~FolderTree()
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    // Writes a file at the relative path, making its folders; returns its
    // path with the system's own separators, as the lookup gives paths.
    std::string Add(const std::string& relative, const formats::Bytes& bytes = {'x'}) const
    {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(formats::WriteFileBytes(path.string(), bytes)) << path;
        return Native(path);
    }
    std::string Path(const std::string& relative) const { return Native(root_ / relative); }
    const fs::path& Root() const { return root_; }

private:
    // GCC 12's lexically_normal keeps "/" on Windows; the lookup gives "\\".
    static std::string Native(fs::path path) { return path.lexically_normal().make_preferred().string(); }

    fs::path root_;
};

// Whether two paths name the same existing file (spelling aside).
inline bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

} // namespace skins_test
