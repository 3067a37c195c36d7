// Under Wine a program now and then never starts at all. ctest's runner there
// (tests/windows/wine-run.sh) tells that apart from a test that ran and
// failed by this marker, which every test program's main writes first
// thing; only a run without it is tried again.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void MarkStarted()
{
    if (const char* path = std::getenv("QUINTARO_STARTED_MARKER")) {
        if (std::FILE* file = std::fopen(path, "w"))
            std::fclose(file);
    }
}
