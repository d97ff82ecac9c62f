// libFuzzer entry shared by every decoder kind: FUZZ_KIND picks the format.
// Inputs of another kind are left to that kind's target.
#include <cstddef>
#include <cstdint>

#include "fuzz/document_exercise.h"

#ifndef FUZZ_KIND
#error "FUZZ_KIND names the image kind this target exercises"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::ExerciseDocument(data, size, FUZZ_KIND);
    return 0;
}
