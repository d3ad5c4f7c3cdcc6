#pragma once
// audioManager: the game's sound effects. Every effect is asked for by its
// sound key; the table of 51 keys is loaded once at start-up and kept for the
// run. Channel plan: 1 music, 2 kept with the music, 3..10 one fixed channel
// per looped key, one-shots on whichever free channel the automatic choice
// gives (11..32: channels 1..10 are kept out of the automatic choice, so a
// one-shot can never take a paused loop's channel). A one-shot asked for
// again within its minimum gap (0.05 s, "bomb_touch" 0.1 s) is dropped.
#include <optional>
#include <string>
#include "engine/Audio.h"

namespace audioManager {

constexpr int FIRST_LOOP_CHANNEL = 3;
constexpr int LAST_RESERVED_CHANNEL = 10;   // 1..10 never picked automatically
constexpr int FIRST_ONESHOT_CHANNEL = 11;
constexpr double DEFAULT_PLAY_BUFFER = 0.05;  // seconds

struct SoundEntry {
    eng::audio::Sound sound;          // nothing when the file failed to load
    int channel = 0;                  // looped keys: the fixed channel
    bool loop = false;
    std::optional<double> playBuffer; // minimum gap between starts (s); absent: 0.05
    bool isStream = false;
    bool isPlaying = false;           // looped keys: from playSound to stopSound / init
    std::optional<double> usedTime;   // one-shots: seconds since the last start
};

// Start-up, after the settings: the sound volume, then the 51 keys in order.
void loadSounds();
// One key, loaded whole or streamed. A key already in the table keeps its
// first definition.
void loadSoundFromFile(const std::string& key, const std::string& path, int channel = 0, bool loop = false,
                       std::optional<double> playBuffer = std::nullopt);
void loadSoundFromStream(const std::string& key, const std::string& path, int channel = 0, bool loop = false,
                         std::optional<double> playBuffer = std::nullopt);
// One file whole or streamed; on failure prints "ERROR: cannot load sound "
// and the path and answers nothing.
eng::audio::Sound loadSound(const std::string& path);
eng::audio::Sound loadStream(const std::string& path);

// Level and cutscene screens, before anything plays: every channel stopped,
// master volume 0, every looped key set up paused on its channel.
void init();
// Channels 3..32 take the settings' sound volume.
void setVolume();
void playSound(const std::string& key);
void stopSound(const std::string& key);
// Every frame outside loading: the replay clocks advance by dt seconds.
void update(double dt);
void pauseAll();
void unpauseAll();
void stopAll();
// A level restart: the one-shots stop; loops and music go on.
void restartLevel();
// Every channel, the music's too, fades out (1000 ms when none is given).
void fadeOut(std::optional<double> ms = std::nullopt);

// ---- inspection (tests, the debug page) ----
const SoundEntry* entry(const std::string& key);
size_t numKeys();
// Back to a fresh run (tests): the table is emptied (its sounds disposed)
// and the reservation made again.
void resetModule();

}  // namespace audioManager
