// The libFuzzer entry of a fuzz executable: it is linked with exactly one target.
#include <cstdlib>

#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzEntry entry = [] {
        if (fuzzTargets().size() != 1) abort();
        return fuzzTargets().begin()->second;
    }();
    entry(data, size);
    return 0;
}
