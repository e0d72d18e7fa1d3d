// What a fuzzer checks after each input: a promise of the code under test.
#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run naming the promise broken; libFuzzer keeps the input that broke it.
inline void require(bool holds, const char* promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}
