// FORWARDING POINT (see levelAudio.h): no-ops until the modules exist.
#include "level/levelAudio.h"

namespace levelAudio {
void init() {}
void playSound(const std::string&) {}
void stopSound(const std::string&) {}
void stopAll() {}
void restartLevel() {}
void loadLevelMusic(const std::string&, std::optional<int>) {}
void playLevelMusic() {}
void fadeOutMusic(double) {}
void restartMusic() {}
void unloadLevelMusic() {}
void appResume() {}
void playBossMusic() {}
void particlesInit(const std::string&) {}
void particlesUpdate(double) {}
void particlesReset() {}
void particlesPause() {}
void particlesUnpause() {}
void particlesClean() {}
void explosion(double, double, const std::string&) {}
}  // namespace levelAudio
