#pragma once
// gameSettings: music volume, sound volume and the swap-controls option,
// kept in "settings" and written whole at every change.
#include <functional>
#include "services/settingsData.h"

namespace gameSettings {

// Reads "settings" from the documents folder; never writes.
void loadSettings();
// Writes the whole record to "settings" (through "settings.tmp") and waits
// until it is written. A file that could not be read whole at load is first
// kept aside as "settings.corrupt". Answers whether the file was written; on
// failure the next save writes it. The setters' saves go to the files'
// writer instead and reach the disk after the frame.
bool saveSettings();

double getMusicVolume();
double getSoundVolume();
bool isMusicOn();
bool isSoundOn();
bool isSwapControls();
// Each setter stores the value (volumes clamped to 0..1) and saves; the
// volume setters then have the music or the sound effects apply it.
void setMusicVolume(double v);
void setSoundVolume(double v);
void setSwapControls(bool on);

SettingsData& data();

// The music and the sound effects register how they apply a changed volume.
void setVolumeListeners(std::function<void()> musicVolumeChanged, std::function<void()> soundVolumeChanged);

// Back to a fresh run; for tests.
void resetModule();

}  // namespace gameSettings
