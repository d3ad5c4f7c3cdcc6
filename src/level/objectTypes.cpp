// The map types the game builds. Each class module adds its line here; a map
// type without a line builds nothing.
#include "level/objectFactory.h"

namespace objectFactory {

void registerBuiltInTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // registerType("Turret", [](const MapRecord& r) { return std::make_unique<Turret>(r); });
}

}  // namespace objectFactory
