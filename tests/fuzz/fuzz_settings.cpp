// Bytes as "settings": loaded, saved, read back whole and equal, and written the same.
#include <cstdint>
#include "fuzzSupport.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "services/gameSettings.h"
#include "services/settingsData.h"

// Takes the input through two rounds of load and save: the first may replace what it cannot use,
// the second must load without a logged error, give an equal record and write identical bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::harness();
    static const std::string docs = fuzz::scratch("settings");
    eng::files::setDocumentsRoot(docs);
    fuzz::write(docs + "/settings", data, size);
    gameSettings::resetModule();
    gameSettings::loadSettings();
    // A refused save leaves no written file to compare, so the run ends without a finding.
    if (!gameSettings::saveSettings()) return 0;
    const std::string first = fuzz::read(docs + "/settings");
    if (first.size() > eng::jsonio::Limits{}.maxBytes) fuzz::fail("written past the reader's bound");
    const nlohmann::json record = settingsData::toJson(gameSettings::data());
    // Reset before the second load, so that the record compared below comes from the file, not
    // from memory.
    gameSettings::resetModule();
    eng::log::startCapture();
    gameSettings::loadSettings();
    for (const auto& line : eng::log::stopCapture())
        if (line.rfind("ERROR: ", 0) == 0) fuzz::fail("the written settings do not read back whole");
    if (settingsData::toJson(gameSettings::data()) != record) fuzz::fail("the written settings read back different");
    if (!gameSettings::saveSettings() || fuzz::read(docs + "/settings") != first) fuzz::fail("settings not written the same again");
    return 0;
}
