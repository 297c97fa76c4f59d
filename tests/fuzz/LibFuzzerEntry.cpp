// libFuzzer's entry point; a failed check is an uncaught exception, which it reports as a crash.

#include "ProfileFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    varmintix::fuzz::RunProfileInput(data, size);
    return 0;
}
