// Bytes as a part source for the part compiler's reader: compiled against the
// game's name table without a crash; what it accepts stays within the part
// limits.
#include <cstdint>
#include "fuzzSupport.h"
#include "level/partLimits.h"

#define main partcMain
#include "../../tools/partc/main.cpp"
#undef main

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = fuzz::scratch("partsource");
    static const std::vector<std::string> table = nameTable();
    fuzz::write(dir + "/fuzz.part", data, size);
    Part part;
    Errors err;
    std::cerr.setstate(std::ios::failbit);  // the faults it names are expected
    const bool ok = compilePart(dir + "/fuzz.part", table, part, err);
    std::cerr.clear();
    if (ok && part.lines.size() > static_cast<size_t>(partLimits::MAX_RECORDS)) fuzz::fail("a part past the record limit accepted");
    return 0;
}
