/*
 * Turns a background's name into its module's protocol object and lists the names that can be
 * looked up. The two are written out separately, so a new background needs an entry in both.
 */
#include "backgrounds/backgroundModule.h"
#include "backgrounds/bgAirport.h"
#include "backgrounds/bgCityscape.h"
#include "backgrounds/bgForest.h"
#include "backgrounds/bgIndustrial.h"
#include "backgrounds/bgInnerIndustrial.h"
#include "backgrounds/bgIntro.h"
#include "backgrounds/bgSpace.h"

// The match is exact and case-sensitive.
BackgroundModule* findBackground(const std::string& name) {
    if (name == "bgCityscape") return &bgCityscape::module();
    if (name == "bgIndustrial") return &bgIndustrial::module();
    if (name == "bgInnerIndustrial") return &bgInnerIndustrial::module();
    if (name == "bgIntro") return &bgIntro::module();
    if (name == "bgForest") return &bgForest::module();
    if (name == "bgAirport") return &bgAirport::module();
    if (name == "bgSpace") return &bgSpace::module();
    return nullptr;
}

const std::vector<std::string>& backgroundNames() {
    // Built once, on the first call, so later calls return the same list.
    static const std::vector<std::string> names = {"bgCityscape", "bgIndustrial", "bgInnerIndustrial", "bgIntro",
                                                   "bgForest",    "bgAirport",    "bgSpace"};
    return names;
}
