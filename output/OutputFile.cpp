// OutputFile: a temporary file beside the target, renamed at the end.
#include "output/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Beside the target, so that the rename stays on its file system.
std::string TemporaryPathOf(const std::string& path) { return path + ".partial"; }

} // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), temporary_(TemporaryPathOf(path_)) { }

OutputFile::~OutputFile() { Discard(); }

std::ostream* OutputFile::Open(std::string& error)
{
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!stream_) {
        error = "cannot create " + temporary_ + ": " + std::strerror(errno);
        return nullptr;
    }
    open_ = true;
    return &stream_;
}

bool OutputFile::Commit(std::string& error)
{
    stream_.close();
    if (stream_.fail()) {
        error = "cannot write " + temporary_;
        Discard();
        return false;
    }
    // Renames over an existing target on both hosts (MoveFileEx on Windows).
    std::error_code failure;
    fs::rename(temporary_, path_, failure);
    if (failure) {
        error = "cannot rename " + temporary_ + " to " + path_ + ": " + failure.message();
        Discard();
        return false;
    }
    open_ = false;
    return true;
}

void OutputFile::Discard()
{
    if (!open_)
        return;
    if (stream_.is_open())
        stream_.close();
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    open_ = false;
}

bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error)
{
    OutputFile file(path);
    std::ostream* out = file.Open(error);
    if (!out)
        return false;
    out->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.Commit(error);
}
