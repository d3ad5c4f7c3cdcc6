/*
 * Turns a decoded JSON object into a SettingsData and back, and can report which stored values did
 * not survive. fromJson sorts unknown keys into extra and checks the known ones; toJson lays the
 * known ones over extra, so a round trip keeps the unknown keys. The four known names are spelled
 * out in both functions and must stay in step.
 */
#include "services/settingsData.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace settingsData {
namespace {

// A missing or null volume is quietly 1; -0.5 becomes 0, 3 becomes 1 and a string becomes 1, with
// the key put in lost.
double volumeOf(const json& object, const char* key, std::vector<std::string>* lost) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return 1;
    double v = it->is_number() ? it->get<double>() : 1;
    // The negated range test also catches NaN, which v < 0 || v > 1 would let through.
    if (!it->is_number() || !(v >= 0 && v <= 1)) {
        if (lost) lost->push_back(key);
        return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1;
    }
    return v;
}

json number(double v) {
    // Whole values go out as integers, 2.0 as 2; the 9e15 bound is below 2^53, so the cast is
    // exact.
    if (v == std::floor(v) && std::fabs(v) < 9e15) return json(static_cast<long long>(v));
    return json(v);
}

}  // namespace

SettingsData defaults() { return SettingsData{}; }

SettingsData fromJson(const json& object, std::vector<std::string>* lost) {
    SettingsData s;
    if (!object.is_object()) return s;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& k = it.key();
        if (k != "version" && k != "musicVolume" && k != "soundVolume" && k != "swapControls") s.extra[k] = it.value();
    }
    auto version = object.find("version");
    if (version == object.end() || version->is_null()) {
        // Defaults, other keys kept: a setting it held that differs is lost.
        if (lost) {
            // s still holds the defaults here, so a stored volume of 0.4 is reported and a stored
            // 1 is not.
            const json written = toJson(s);
            for (const char* k : {"musicVolume", "soundVolume", "swapControls"}) {
                auto it = object.find(k);
                if (it != object.end() && !it->is_null() && *it != written[k]) lost->push_back(k);
            }
        }
        return s;
    }
    // Any version is accepted; one that is not a number is written as this one.
    if (version->is_number()) s.version = version->get<double>();
    else if (lost) lost->push_back("version");
    s.musicVolume = volumeOf(object, "musicVolume", lost);
    s.soundVolume = volumeOf(object, "soundVolume", lost);
    auto swap = object.find("swapControls");
    if (swap != object.end() && !swap->is_null() && !swap->is_boolean() && lost) lost->push_back("swapControls");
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
