// An output file written whole or not at all: the bytes go to a temporary
// file beside the target, renamed over it once they are complete. A run that
// fails or is interrupted before Commit leaves the target as it was.
#pragma once

#include <fstream>
#include <string>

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
    const std::string& TemporaryPath() const { return temporary_; }

private:
    void Discard();

    std::string path_;
    std::string temporary_;
    std::ofstream stream_;
    bool open_ = false;
};
