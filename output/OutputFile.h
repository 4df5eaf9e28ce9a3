// Files written whole or not at all: the bytes go to a temporary file beside
// the target, created under a name of its own (".NAME.XXXXXX") that no
// other file has, and renamed over the target once they are complete. A run
// that fails, or is ended by a signal, before the end leaves the target as it
// was and no temporary file; two writers of one target each write a file of
// their own, and the target is whole whichever renames last. Both forms, the
// stream and the whole bytes, are the same writer.
#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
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
    // The temporary file while it is open; empty before Open and after the end.
    const std::string& TemporaryPath() const { return temporary_; }

private:
    bool CloseTemporary(std::string& reason);
    void Discard();

    std::string path_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<std::streambuf> buffer_;
    std::ostream stream_{nullptr};
};

// Writes bytes to path through an OutputFile; false with the reason.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);
