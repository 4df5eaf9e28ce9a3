// OutputFile: a temporary file of a unique name beside the target, renamed
// at the end.
#include "output/OutputFile.h"

#include <ext/stdio_filebuf.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "output/PendingRemovals.h"
#include "output/TemporaryFile.h"

namespace fs = std::filesystem;

namespace {

// Names taken by other files before giving up: with 62^6 names, only a
// folder that refuses every name gets there.
const int kNameAttempts = 100;

// ".NAME.XXXXXX" in the target's folder, so that the rename stays on its
// file system; hidden where a leading dot hides files.
std::string TemporaryCandidate(const std::string& target)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> letter(0, sizeof letters - 2);
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += letters[letter(random)];
    const fs::path path(target);
    return (path.parent_path() / ("." + path.filename().string() + "." + suffix)).string();
}

} // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) { }

OutputFile::~OutputFile() { Discard(); }

std::ostream* OutputFile::Open(std::string& error)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = TemporaryCandidate(path_);
        bool nameTaken = false;
        std::string reason;
        file_ = CreateTemporaryFile(candidate, nameTaken, reason);
        if (file_) {
            temporary_ = candidate;
            buffer_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(file_, std::ios::out | std::ios::binary);
            stream_.rdbuf(buffer_.get());
            stream_.clear();
            return &stream_;
        }
        if (!nameTaken) {
            error = "cannot create " + candidate + ": " + reason;
            return nullptr;
        }
    }
    error = "cannot create a temporary file beside " + path_ + ": every name tried was taken";
    return nullptr;
}

// Flushes and closes the temporary file; false when a write failed, with
// the system's reason where it gave one (a full disk: "No space left on
// device"). A stream that failed before keeps the errno of its failed write,
// since nothing it does afterwards sets errno.
bool OutputFile::CloseTemporary(std::string& reason)
{
    int failure = stream_.good() ? 0 : errno;
    if (failure == 0) {
        errno = 0;
        if (!stream_.flush().good())
            failure = errno != 0 ? errno : EIO;
    }
    stream_.rdbuf(nullptr);
    buffer_.reset();
    errno = 0;
    if (std::fclose(file_) != 0 && failure == 0)
        failure = errno != 0 ? errno : EIO;
    file_ = nullptr;
    if (failure != 0)
        reason = std::strerror(failure);
    return failure == 0;
}

bool OutputFile::Commit(std::string& error)
{
    if (!file_) {
        error = "cannot write " + path_ + ": it was not opened";
        return false;
    }
    std::string reason;
    if (!CloseTemporary(reason)) {
        error = "cannot write " + path_ + (reason.empty() ? "" : ": " + reason);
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
    DropPendingRemoval(temporary_);
    temporary_.clear();
    return true;
}

void OutputFile::Discard()
{
    std::string unused;
    if (file_)
        CloseTemporary(unused);
    if (temporary_.empty())
        return;
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    DropPendingRemoval(temporary_);
    temporary_.clear();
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
