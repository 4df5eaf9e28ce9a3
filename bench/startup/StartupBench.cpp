// Time from process start to the first buffer swap, of md2stage and of the
// minimal Qt program. Each run starts the program with the first-swap shim
// preloaded and reads back when the swap returned; the clock starts right
// before the process is spawned, so loading, Qt's start-up and everything
// up to the first frame count.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

extern char** environ;

namespace {

const int kSwapTimeoutMilliseconds = 30000;

int64_t MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs program once; the seconds from spawn to its first swap, or a negative
// number when it did not swap.
double SecondsToFirstSwap(const char* program)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    std::vector<std::string> variables = {std::string("LD_PRELOAD=") + MD2BENCH_SHIM,
                                          "MD2BENCH_SWAP_FD=" + std::to_string(channel[1])};
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("MD2BENCH_SWAP_FD=", 0) != 0)
            variables.push_back(entry);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(&variable[0]);
    environment.push_back(nullptr);
    char* arguments[] = {const_cast<char*>(program), nullptr};

    const int64_t start = MonotonicNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, nullptr, nullptr, arguments, environment.data());
    close(channel[1]);
    int64_t swapped = -1;
    if (spawned == 0) {
        pollfd ready = {channel[0], POLLIN, 0};
        if (poll(&ready, 1, kSwapTimeoutMilliseconds) == 1 &&
            read(channel[0], &swapped, sizeof swapped) != static_cast<ssize_t>(sizeof swapped))
            swapped = -1;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(channel[0]);
    return swapped < 0 ? -1.0 : static_cast<double>(swapped - start) / 1e9;
}

void FirstSwap(benchmark::State& state, const char* program)
{
    for (auto _ : state) {
        const double seconds = SecondsToFirstSwap(program);
        if (seconds < 0) {
            state.SkipWithError("the program did not swap");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RegisterBenchmark("startup/first-swap/ours", FirstSwap, MD2BENCH_MD2STAGE)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/first-swap/qt-floor", FirstSwap, MD2BENCH_QT_FLOOR)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
