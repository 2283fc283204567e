#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise ends the run at once, so libFuzzer saves the input and the corpus
// driver fails its test; both print what was broken and where.
#define FUZZ_CHECK(condition, what)                                                    \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: broken: %s (%s)\n", __FILE__, __LINE__, what, \
                         #condition);                                                  \
            std::abort();                                                              \
        }                                                                              \
    } while (false)
