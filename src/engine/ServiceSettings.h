#pragma once
// Build settings of the services, read once from data/services.json in the
// resource folder: "houseAdAddress", "analyticsKey", "storeAddress",
// "storeNumber", "feedbackAddress". The values are never printed or traced.
#include <string>

namespace eng::serviceSettings {

// The value of a setting ("" when the file or the key is missing). Reads the
// file on first use.
std::string get(const std::string& key);
bool has(const std::string& key);
// Reads the file again (after the resource folder changed; tests).
void reload();

}  // namespace eng::serviceSettings
