#pragma once
// Where the level screen, the heroine and the flow objects reach the sound
// effects, the music and the particle effects. FORWARDING POINT: until the
// sound, music and particle modules exist these calls do nothing; once they
// do, each call forwards to its module (audioManager, musicManager,
// particleManager) and this file is the only place that changes.
#include <optional>
#include <string>

namespace levelAudio {

// Sound effects.
void init();
void playSound(const std::string& key);
void stopSound(const std::string& key);
void stopAll();
void restartLevel();

// Music.
void loadLevelMusic(const std::string& modeName, std::optional<int> arg);
void playLevelMusic();
void fadeOutMusic(double ms);
void restartMusic();
void unloadLevelMusic();
void appResume();
void playBossMusic();

// Particle effects.
void particlesInit(const std::string& modeName);
void particlesUpdate(double dt);
void particlesReset();
void particlesPause();
void particlesUnpause();
void particlesClean();
// The burst in a colour at a level position.
void explosion(double x, double y, const std::string& polarity);

}  // namespace levelAudio
