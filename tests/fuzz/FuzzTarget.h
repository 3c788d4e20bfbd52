#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// One fuzz target: a function from arbitrary bytes to a parser of outside data. Each file in
// targets/ defines one with DEEPSHOT_FUZZ_TARGET(name). The same files build two ways: alone with
// libFuzzer (FuzzMain.cpp, the fuzz build of scripts/fuzz) and all together in the ordinary test
// suite, which replays every seed and every input that once crashed (FuzzReplayTest.cpp).
using FuzzEntry = void (*)(const uint8_t* data, size_t size);

std::map<std::string, FuzzEntry>& fuzzTargets();

struct FuzzTargetRegistration {
    FuzzTargetRegistration(const char* name, FuzzEntry entry) { fuzzTargets()[name] = entry; }
};

// A data directory of the process's own for targets that read files, made once.
const std::string& fuzzScratchDirectory();
// Writes the input to `name` in the scratch directory and returns its path ("" on failure). A
// plain write, not the game's synced replace: a fuzzer runs it millions of times.
std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size);
// Silences the engine log (a parser that logs every bad input would drown the fuzzer's output),
// and lets the fish tables' "cannot run without it" return instead of ending the process.
void fuzzQuietLog();

#define DEEPSHOT_FUZZ_TARGET(name)                                                    \
    static void fuzz_##name(const uint8_t* data, size_t size);                        \
    static const FuzzTargetRegistration fuzz_registration_##name(#name, fuzz_##name); \
    static void fuzz_##name(const uint8_t* data, size_t size)
