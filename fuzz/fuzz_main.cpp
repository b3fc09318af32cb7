// One libFuzzer executable per parser; FUZZ_TARGET names which (see tests/fuzz/fuzz_targets.h).
#include <cstdlib>

#include "fuzz/fuzz_targets.h"  // tests/fuzz
#include "platform/base/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzTarget* target = [] {
        Log::SetQuiet(true);
        const FuzzTarget* t = FindFuzzTarget(FUZZ_TARGET);
        if (!t) std::abort();
        return t;
    }();
    target->run(data, size);
    return 0;
}
