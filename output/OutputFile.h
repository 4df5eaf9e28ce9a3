// Files written whole or not at all: the bytes go to a temporary file beside
// the target, renamed over it once they are complete. A run that fails or is
// interrupted before the end leaves the target as it was. Both forms, the
// stream and the whole bytes, are the same writer.
#pragma once

#include <fstream>
#include <string>
#include <vector>

class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The stream to write to; null with the reason when the temporary file
    // cannot be created.
    std::ostream* Open(std::string& error);
    // Closes the temporary file and renames it over the target; false with
    // the reason when a write failed or the rename did.
    bool Commit(std::string& error);

    const std::string& Path() const { return path_; }

private:
    void Discard();

    std::string path_;
    std::string temporary_;
    std::ofstream stream_;
    bool open_ = false;
};

// Writes bytes to path through an OutputFile; false with the reason.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);
