// The per-process scratch file; its name carries a random part, so that the
// parallel jobs of a fuzzing run never share one.
#include "tests/fuzz/ScratchFile.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "tests/fuzz/FuzzCheck.h"

namespace fuzz {
namespace {

class ScratchFile {
public:
    ScratchFile()
    {
        std::random_device random;
        const unsigned long long tag = (static_cast<unsigned long long>(random()) << 32) | random();
        char name[64];
        std::snprintf(name, sizeof name, "md2stage-fuzz-%016llx", tag);
        path_ = (std::filesystem::temp_directory_path() / name).string();
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    const std::string& Write(const uint8_t* data, size_t size)
    {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        FUZZ_CHECK(file != nullptr);
        FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
        FUZZ_CHECK(std::fclose(file) == 0);
        return path_;
    }

private:
    std::string path_;
};

} // namespace

const std::string& WriteScratchFile(const uint8_t* data, size_t size)
{
    static ScratchFile file;
    return file.Write(data, size);
}

} // namespace fuzz
