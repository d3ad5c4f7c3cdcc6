#pragma once
// Where the level screen, the heroine and the flow objects reach the sound
// effects, the music and the particle effects: each call forwards to its
// module (audioManager, musicManager, particleManager).
#include <optional>
#include <string>

namespace levelAudio {

// Sound effects.
void init();
void playSound(const std::string& key);
void stopSound(const std::string& key);
void stopAll();
void restartLevel();
// The pause overlay shown and hidden: every channel paused, then resumed.
void pauseAll();
void unpauseAll();
// Every channel, the music's too (the story's "fadeSound").
void fadeOutAll(double ms);

// Music.
void loadLevelMusic(const std::string& modeName, std::optional<int> arg);
void playLevelMusic();
void fadeOutMusic(double ms);
void restartMusic();
void unloadLevelMusic();
void appResume();
void playBossMusic();
void playTrack(const std::string& name);
void stopTrack();

// Particle effects.
void particlesInit(const std::string& modeName);
void particlesUpdate(double dt);
void particlesReset();
void particlesPause();
void particlesUnpause();
void particlesClean();
// The burst in a colour at a level position (flashOnly: the flash alone;
// levelSpace: the pieces stay in the level's scrolling layer 5).
void explosion(double x, double y, const std::string& polarity, bool flashOnly = false, bool levelSpace = false);

}  // namespace levelAudio
