/*
 * Fills a string map from one JSON file the first time a setting is looked up, then answers
 * lookups from memory until a reload parses the file again.
 */
#include "engine/ServiceSettings.h"

#include <map>

#include "engine/Files.h"
#include "engine/Log.h"

namespace eng::serviceSettings {
namespace {

constexpr const char* kFile = "data/services.json";
bool loaded = false;
std::map<std::string, std::string> values;

void load() {
    // Set before the read, so a missing or malformed file is not tried again on each lookup; only
    // reload() does that.
    loaded = true;
    values.clear();
    auto text = files::readFile(kFile, files::Root::Resource);
    if (!text) {
        log::warnOnce("serviceSettings.missing", std::string("no ") + kFile + ": the services run without settings");
        return;
    }
    auto json = jsonio::decode(*text);
    if (!json || !json->is_object()) {
        log::warnOnce("serviceSettings.bad", std::string(kFile) + " is not a JSON object");
        return;
    }
    // The integer 42 is stored as "42", while 4.5 or true is skipped with a warning.
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (it.value().is_string()) values[it.key()] = it.value().get<std::string>();
        else if (it.value().is_number_integer()) values[it.key()] = std::to_string(it.value().get<long long>());
        // A value of another type is no setting: the key stays unset (its value is never shown).
        else log::warnOnce("serviceSettings.type:" + it.key(), std::string(kFile) + ": \"" + it.key() + "\" is neither text nor a whole number: it is left unset");
    }
}

}  // namespace

std::string get(const std::string& key) {
    if (!loaded) load();
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

bool has(const std::string& key) {
    // Unlike get(), this tells a setting stored as "" from an absent one.
    if (!loaded) load();
    return values.count(key) > 0;
}

void reload() { load(); }

}  // namespace eng::serviceSettings
