// ChunkPipe: a bounded queue of chunks between a making and a writing thread.
#include "export/ChunkPipe.h"

ChunkPipe::ChunkPipe(size_t chunkBytes, size_t chunks) : chunkBytes_(chunkBytes), input_(*this)
{
    for (size_t i = 0; i < chunks; ++i)
        empty_.push_back({std::unique_ptr<char[]>(new char[chunkBytes]), 0});
    filling_ = std::move(empty_.back());
    empty_.pop_back();
    input_.Start(filling_.bytes.get(), filling_.bytes.get() + chunkBytes_);
}

ChunkPipe::Filler::int_type ChunkPipe::Filler::overflow(int_type c)
{
    pipe_.HandOver();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

void ChunkPipe::HandOver()
{
    filling_.size = input_.Filled();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !empty_.empty() || abandoned_; });
    if (abandoned_) {
        input_.Start(filling_.bytes.get(), filling_.bytes.get() + chunkBytes_); // thrown away, filled again
        return;
    }
    full_.push_back(std::move(filling_));
    filling_ = std::move(empty_.back());
    empty_.pop_back();
    changed_.notify_all();
    input_.Start(filling_.bytes.get(), filling_.bytes.get() + chunkBytes_);
}

void ChunkPipe::Close()
{
    filling_.size = input_.Filled();
    std::lock_guard<std::mutex> lock(mutex_);
    if (filling_.size > 0)
        full_.push_back(std::move(filling_));
    closed_ = true;
    changed_.notify_all();
}

void ChunkPipe::Fail()
{
    std::lock_guard<std::mutex> lock(mutex_);
    failed_ = true;
    closed_ = true;
    changed_.notify_all();
}

bool ChunkPipe::Drain(std::ostream& out)
{
    for (;;) {
        Chunk chunk;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return !full_.empty() || closed_; });
            if (full_.empty())
                return !failed_ && out.good();
            chunk = std::move(full_.front());
            full_.pop_front();
        }
        out.write(chunk.bytes.get(), static_cast<std::streamsize>(chunk.size));
        std::lock_guard<std::mutex> lock(mutex_);
        empty_.push_back(std::move(chunk));
        changed_.notify_all();
        if (!out.good())
            abandoned_ = true;
    }
}

void ChunkPipe::Abandon()
{
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
    changed_.notify_all();
}
