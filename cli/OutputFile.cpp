// OutputFile: a temporary file beside the target, renamed at the end.
#include "cli/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

OutputFile::OutputFile(std::string path) : path_(std::move(path)), temporary_(path_ + ".partial") { }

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
