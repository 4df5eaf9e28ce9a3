// Time from process start to the first buffer swap, of md2stage and of the
// minimal Qt program. Each run starts the program with the first-swap shim
// preloaded and reads back when the swap returned; the clock starts right
// before the process is spawned, so loading, Qt's start-up and everything
// up to the first frame count. Each program runs warm (Mesa's shader cache
// as the runs before left it) and cold (a new, empty shader cache for every
// run, as on a first launch), so that llvmpipe compiles all it draws.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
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
// number when it did not swap. A shader cache folder, when given, takes the
// place of Mesa's own.
double SecondsToFirstSwap(const char* program, const std::string& shaderCache)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    std::vector<std::string> variables = {std::string("LD_PRELOAD=") + MD2BENCH_SHIM,
                                          "MD2BENCH_SWAP_FD=" + std::to_string(channel[1])};
    if (!shaderCache.empty())
        variables.push_back("MESA_SHADER_CACHE_DIR=" + shaderCache);
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("MD2BENCH_SWAP_FD=", 0) != 0 &&
            (shaderCache.empty() || entry.rfind("MESA_SHADER_CACHE_", 0) != 0))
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

// A new, empty folder for a cold run's shader cache, removed with the object;
// none for a warm run.
class EmptyShaderCache {
public:
    explicit EmptyShaderCache(bool make)
    {
        if (!make)
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "md2bench-shaders-XXXXXX").string();
        if (mkdtemp(&pattern[0]))
            path = pattern;
    }
    ~EmptyShaderCache()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void FirstSwap(benchmark::State& state, const char* program, bool cold)
{
    for (auto _ : state) {
        // The time is the spawned program's alone (manual time).
        EmptyShaderCache cache(cold);
        if (cold && cache.path.empty()) {
            state.SkipWithError("no folder for the shader cache");
            break;
        }
        const double seconds = SecondsToFirstSwap(program, cache.path);
        if (seconds < 0) {
            state.SkipWithError("the program did not swap");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void Register(const char* name, const char* program, bool cold)
{
    benchmark::RegisterBenchmark(name, FirstSwap, program, cold)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Register("startup/first-swap/ours", MD2BENCH_MD2STAGE, false);
    Register("startup/first-swap/qt-floor", MD2BENCH_QT_FLOOR, false);
    Register("startup/first-swap-cold/ours", MD2BENCH_MD2STAGE, true);
    Register("startup/first-swap-cold/qt-floor", MD2BENCH_QT_FLOOR, true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
