// One libFuzzer program per entry point: PELLION_FUZZ_ENTRY names the function of
// tests/fuzz/FuzzEntries.h this program feeds. A fault is a crash, so that the fuzzer keeps
// the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/Log.h"
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto faults =
        fuzz::PELLION_FUZZ_ENTRY(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!faults.empty()) {
        for (const auto& f : faults)
            std::fprintf(stderr, "fault: %s\n", f.c_str());
        std::abort();
    }
    return 0;
}
