// Bytes as the services' settings file (data/services.json).
#include <cstdint>
#include "fuzzSupport.h"
#include "engine/Files.h"
#include "engine/ServiceSettings.h"

// Writes the input as the settings file, reloads it and looks up five named keys and the empty
// one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = fuzz::scratch("services");
    eng::files::setResourceRoot(root);
    fuzz::write(root + "/data/services.json", data, size);
    eng::serviceSettings::reload();
    for (const char* key : {"houseAdAddress", "analyticsKey", "storeAddress", "storeNumber", "feedbackAddress", ""}) {
        const bool has = eng::serviceSettings::has(key);
        // Only an absent key is held to a result, the empty string; a present one may hold
        // whatever the input gave.
        if (!has && !eng::serviceSettings::get(key).empty()) fuzz::fail("a value for a setting that is not there");
    }
    return 0;
}
