#include "services/settingsData.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace settingsData {
namespace {

double volumeOf(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return 1;
    double v = it->get<double>();
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1;
}

json number(double v) {
    if (v == std::floor(v) && std::fabs(v) < 9e15) return json(static_cast<long long>(v));
    return json(v);
}

}  // namespace

SettingsData defaults() { return SettingsData{}; }

SettingsData fromJson(const json& object) {
    SettingsData s;
    if (!object.is_object()) return s;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& k = it.key();
        if (k != "version" && k != "musicVolume" && k != "soundVolume" && k != "swapControls") s.extra[k] = it.value();
    }
    auto version = object.find("version");
    if (version == object.end() || version->is_null()) return s;  // defaults, other keys kept
    // Any version is accepted; one that is not a number is written as this one.
    if (version->is_number()) s.version = version->get<double>();
    s.musicVolume = volumeOf(object, "musicVolume");
    s.soundVolume = volumeOf(object, "soundVolume");
    auto swap = object.find("swapControls");
    s.swapControls = swap != object.end() && swap->is_boolean() && swap->get<bool>();
    return s;
}

json toJson(const SettingsData& s) {
    json out = s.extra.is_object() ? s.extra : json::object();
    out["version"] = number(s.version);
    out["musicVolume"] = number(s.musicVolume);
    out["soundVolume"] = number(s.soundVolume);
    out["swapControls"] = s.swapControls;
    return out;
}

}  // namespace settingsData
