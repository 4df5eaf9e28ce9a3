// The libFuzzer program of one entry: CMake builds this file once per
// target, naming the entry of FuzzEntries.h in FUZZ_ENTRY.
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FUZZ_ENTRY(data, size);
    return 0;
}
