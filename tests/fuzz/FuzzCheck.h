// FUZZ_CHECK: a rule that must hold for every input. In the libFuzzer
// programs a broken rule aborts, so that libFuzzer keeps the input; in the
// regression suite (FUZZ_CHECK_THROWS) it throws BrokenRule, which the suite
// reports as the failure of the input it replays.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace fuzz {

struct BrokenRule : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void ReportBrokenRule(const char* file, int line, const char* rule)
{
#ifdef FUZZ_CHECK_THROWS
    throw BrokenRule(std::string(file) + ":" + std::to_string(line) + ": fuzz check failed: " + rule);
#else
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, rule);
    std::abort();
#endif
}

} // namespace fuzz

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            fuzz::ReportBrokenRule(__FILE__, __LINE__, #condition);                                                    \
    } while (0)
