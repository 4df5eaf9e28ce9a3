// Work on many files at once, its results handed on in the files' order:
// workers take the items in turn, and the calling thread passes each result
// to emit as soon as it and all before it are done.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

// work(i) must not throw; it runs on up to maxWorkers threads.
template <typename Result, typename Work, typename Emit>
void ForEachInOrder(size_t count, unsigned maxWorkers, Work work, Emit emit)
{
    std::vector<Result> results(count);
    std::vector<bool> done(count, false);
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<size_t> next{0};

    const auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) {
            Result result = work(i);
            std::lock_guard<std::mutex> lock(mutex);
            results[i] = std::move(result);
            done[i] = true;
            finished.notify_all();
        }
    };
    const unsigned available = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min<size_t>(count, std::min(available, maxWorkers));
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w)
        threads.emplace_back(worker);

    for (size_t i = 0; i < count; ++i) {
        Result result;
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return done[i]; });
            result = std::move(results[i]);
        }
        emit(i, result);
    }
    for (std::thread& thread : threads)
        thread.join();
}
