// Work over a model's frames in runs of neighbouring frames, on several
// threads when the model is large enough for them to pay.
#pragma once

#include <cstddef>
#include <functional>

// Calls work(first, end) over runs that together cover frames [0, frames),
// each run on a thread of its own, up to threads of them, when the frames
// hold many vertices in all (vertices a frame); else one run on this
// thread. False when any run's work is.
bool ForRunsOfFrames(size_t frames, size_t vertices, unsigned threads,
                     const std::function<bool(size_t first, size_t end)>& work);
