// The level's one way to the sound effects, the music and the particles.
#include "level/levelAudio.h"
#include "services/audioManager.h"
#include "services/musicManager.h"
#include "services/particleManager.h"

namespace levelAudio {
// Sets up the sound effects alone; music and particles have their own start calls.
void init() { audioManager::init(); }
void playSound(const std::string& key) { audioManager::playSound(key); }
void stopSound(const std::string& key) { audioManager::stopSound(key); }
void stopAll() { audioManager::stopAll(); }
// Reaches the sound effects only; restartMusic is the matching call for the music.
void restartLevel() { audioManager::restartLevel(); }
void pauseAll() { audioManager::pauseAll(); }
void unpauseAll() { audioManager::unpauseAll(); }
void fadeOutAll(double ms) { audioManager::fadeOut(ms); }
// Must come before playLevelMusic; the level's init loads early and starts the music near its end.
void loadLevelMusic(const std::string& modeName, std::optional<int> arg) { musicManager::loadLevelMusic(modeName, arg); }
void playLevelMusic() { musicManager::playLevelMusic(); }
void fadeOutMusic(double ms) { musicManager::fadeOut(ms); }
void restartMusic() { musicManager::restartLevel(); }
// The level's clean calls this after stopAll, so the channels are stopped before the music is
// unloaded.
void unloadLevelMusic() { musicManager::unloadLevelMusic(); }
void appResume() { musicManager::appResume(); }
void playBossMusic() { musicManager::playBossMusic(); }
void playTrack(const std::string& name) { musicManager::playTrack(name); }
void stopTrack() { musicManager::stopTrack(); }
void particlesInit(const std::string& modeName) { particleManager::init(modeName); }
// Not reached while the level is paused, and given a step of 0 in capture mode.
void particlesUpdate(double dt) { particleManager::update(dt); }
void particlesReset() { particleManager::reset(); }
void particlesPause() { particleManager::pause(); }
void particlesUnpause() { particleManager::unpause(); }
void particlesClean() { particleManager::clean(); }
// The heroine's host leaves out both flags, so her explosions get the full burst, outside the
// level's scrolling layer.
void explosion(double x, double y, const std::string& polarity, bool flashOnly, bool levelSpace) {
    particleManager::explosion(x, y, polarity, flashOnly, levelSpace);
}
}  // namespace levelAudio
