// The entry points every fuzz target defines, as libFuzzer calls them; the replay driver calls the
// same ones over files of inputs.
#pragma once
#include <cstddef>
#include <cstdint>

// One input; returns 0. A fault the target detects ends the process through abort().
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Called once before the first input; a target that needs nothing leaves it out.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

// The exit code of a target that cannot run on this machine; CTest counts it as skipped (77 is libFuzzer's own code for a failed input).
constexpr int FUZZ_CANNOT_RUN = 79;
