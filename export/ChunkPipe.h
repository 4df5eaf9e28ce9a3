// Bytes made on one thread and written out on another, a chunk at a time,
// with a few chunks in flight: a conversion makes its buffer's bytes while
// its JSON is serialised and while the chunks before are being written.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <vector>

class ChunkPipe {
public:
    ChunkPipe(size_t chunkBytes, size_t chunks);
    ChunkPipe(const ChunkPipe&) = delete;
    ChunkPipe& operator=(const ChunkPipe&) = delete;

    // The making side, for one thread: write to Input(), then Close(), or
    // Fail() when what it wrote is not whole.
    std::streambuf& Input() { return input_; }
    void Close();
    void Fail();

    // The writing side: every chunk to out, in order, until the making side
    // closes; false when it failed or out did. Abandon() instead lets the
    // making side run to its end without waiting for a reader.
    bool Drain(std::ostream& out);
    void Abandon();

private:
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
    };

    class Filler : public std::streambuf {
    public:
        explicit Filler(ChunkPipe& pipe) : pipe_(pipe) { }
        void Start(char* begin, char* end) { setp(begin, end); }
        size_t Filled() const { return static_cast<size_t>(pptr() - pbase()); }

    protected:
        int_type overflow(int_type c) override;

    private:
        ChunkPipe& pipe_;
    };

    // Hands the chunk being filled over and takes an empty one.
    void HandOver();

    const size_t chunkBytes_;
    Filler input_;
    Chunk filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Chunk> full_;
    std::vector<Chunk> empty_;
    bool closed_ = false;
    bool failed_ = false;
    bool abandoned_ = false;
};
