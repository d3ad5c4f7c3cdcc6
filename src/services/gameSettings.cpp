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
        std::vector<std::string> lost;
        settings = settingsData::fromJson(*value, &lost);
        // A decoded value that is not an object holds nothing to keep.
        file.lost(lost, !value->is_object());
    }
}

bool saveSettings() { return file.writeAndWait(settingsData::toJson(settings), &settings.extra); }

namespace {
// Each change is on the disk after the frame, off the frame loop: a slider
// dragged over many frames writes once a frame at most.
void queueSave() { file.write(settingsData::toJson(settings), &settings.extra); }
}  // namespace

double getMusicVolume() { return settings.musicVolume; }
double getSoundVolume() { return settings.soundVolume; }
bool isMusicOn() { return settings.musicVolume > 0; }
bool isSoundOn() { return settings.soundVolume > 0; }
bool isSwapControls() { return settings.swapControls; }

void setMusicVolume(double v) {
    settings.musicVolume = clampVolume(v);
    queueSave();
    if (musicChanged) musicChanged();
}

void setSoundVolume(double v) {
    settings.soundVolume = clampVolume(v);
    queueSave();
    if (soundChanged) soundChanged();
}

void setSwapControls(bool on) {
    settings.swapControls = on;
    queueSave();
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
