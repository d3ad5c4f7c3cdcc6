#include "services/gameSettings.h"

#include <algorithm>
#include <cmath>
#include "services/recordFile.h"

namespace gameSettings {
namespace {

SettingsData settings;
RecordFile file("settings");
std::function<void()> musicChanged, soundChanged;

double clampVolume(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; }

}  // namespace

void loadSettings() {
    settings = settingsData::defaults();
    if (auto value = file.read()) {
        // A decoded value that is not an object holds nothing to keep.
        if (!value->is_object()) file.keepAside();
        settings = settingsData::fromJson(*value);
    }
}

bool saveSettings() { return file.write(settingsData::toJson(settings), &settings.extra); }

double getMusicVolume() { return settings.musicVolume; }
double getSoundVolume() { return settings.soundVolume; }
bool isMusicOn() { return settings.musicVolume > 0; }
bool isSoundOn() { return settings.soundVolume > 0; }
bool isSwapControls() { return settings.swapControls; }

void setMusicVolume(double v) {
    settings.musicVolume = clampVolume(v);
    saveSettings();
    if (musicChanged) musicChanged();
}

void setSoundVolume(double v) {
    settings.soundVolume = clampVolume(v);
    saveSettings();
    if (soundChanged) soundChanged();
}

void setSwapControls(bool on) {
    settings.swapControls = on;
    saveSettings();
}

SettingsData& data() { return settings; }

void setVolumeListeners(std::function<void()> musicVolumeChanged, std::function<void()> soundVolumeChanged) {
    musicChanged = std::move(musicVolumeChanged);
    soundChanged = std::move(soundVolumeChanged);
}

void resetModule() {
    settings = settingsData::defaults();
    file.reset();
    musicChanged = nullptr;
    soundChanged = nullptr;
}

}  // namespace gameSettings
