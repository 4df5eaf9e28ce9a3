#include "export/FrameRuns.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <vector>

namespace {

// Below this many vertices in all frames one thread does the work: starting
// others would cost more than they save.
const uint64_t kVerticesForThreads = 200000;

} // namespace

bool ForRunsOfFrames(size_t frames, size_t vertices, unsigned threads,
                     const std::function<bool(size_t first, size_t end)>& work)
{
    const uint64_t all = static_cast<uint64_t>(frames) * vertices;
    const size_t runs =
        all < kVerticesForThreads || frames == 0 ? 1 : std::max<size_t>(1, std::min<size_t>(threads, frames));
    std::vector<std::future<bool>> others;
    for (size_t run = 1; run < runs; ++run)
        others.push_back(std::async(std::launch::async, work, frames * run / runs, frames * (run + 1) / runs));
    bool done = work(0, frames / runs);
    for (std::future<bool>& other : others)
        done = other.get() && done;
    return done;
}
