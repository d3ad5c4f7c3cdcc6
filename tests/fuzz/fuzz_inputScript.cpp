// Bytes as an --input script: parsed without a crash; every line kept has a
// verb, and every fault names its line.
#include <cstdint>
#include <string>
#include "fuzzSupport.h"
#include "engine/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const eng::script::Parsed p = eng::script::parse(text);
    for (const auto& l : p.lines)
        if (l.verb.empty() || l.lineNo < 1) fuzz::fail("a script line without a verb or line number");
    for (const auto& e : p.errors)
        if (e.rfind("input:", 0) != 0) fuzz::fail("a script fault that does not name its line");
    return 0;
}
