// SecondsToExit over posix_spawnp and waitpid.
#include "bench/support/ProcessTiming.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

namespace bench {
namespace {

// The words as the NULL-ended array of pointers posix_spawn takes; the
// strings stay in words.
std::vector<char*> PointersTo(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(&word[0]);
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

double MonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::vector<std::string> CurrentEnvironment()
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    return variables;
}

double SecondsToExit(const std::vector<std::string>& command, const std::vector<std::string>& environment, int exitCode)
{
    std::vector<std::string> words = command;
    std::vector<std::string> variables = environment;
    const std::vector<char*> arguments = PointersTo(words);
    const std::vector<char*> environmentPointers = PointersTo(variables);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = MonotonicSeconds();
    pid_t child = 0;
    int status = -1;
    if (posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environmentPointers.data()) == 0)
        waitpid(child, &status, 0);
    const double end = MonotonicSeconds();
    posix_spawn_file_actions_destroy(&actions);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != exitCode)
        return -1.0;
    return end - start;
}

} // namespace bench
