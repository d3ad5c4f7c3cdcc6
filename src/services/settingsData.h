#pragma once
// The user's settings as they live in "settings": the record and its JSON form.
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

constexpr int SETTINGS_VERSION = 2;

struct SettingsData {
    double version = SETTINGS_VERSION;
    double musicVolume = 1;  // 0..1
    double soundVolume = 1;  // 0..1
    bool swapControls = false;
    // Keys this version of the game does not know: kept and written back.
    nlohmann::json extra = nlohmann::json::object();
};

namespace settingsData {

SettingsData defaults();

// A decoded "settings" object. Without a version the three settings take
// their defaults (other keys stay); with one, each is checked on its
// own: a volume that is not a number is 1, a number is clamped to 0..1, a
// swap option that is not a boolean is false. `lost` gets the name of every
// key whose value read was replaced or changed.
SettingsData fromJson(const nlohmann::json& object, std::vector<std::string>* lost = nullptr);

nlohmann::json toJson(const SettingsData& data);

}  // namespace settingsData
