#pragma once
// musicManager: all music, always on channel 1 (channel 2 goes with it):
// the menu track, the scene tracks, each act's level music chained piece by
// piece from its loop pieces by a random state table, and the boss music.
// Pieces are streams loaded through audioManager::loadStream from
// "music/NAME.mp3" ("music_android/NAME.ogg" on Android).
#include <optional>
#include <string>
#include <vector>
#include "engine/Audio.h"

namespace musicManager {

// One state of an arrangement: the piece, its repeats after the first play
// (absent: 3), and the pieces one of which follows.
struct MusicState {
    std::string name;
    std::optional<int> loops;
    std::vector<std::string> nextState;
};
using MusicArrangement = std::vector<MusicState>;

// The state tables: acts 1..5, and the boss music (act 0 here).
const MusicArrangement& arrangement(int act);
const MusicArrangement& bossArrangement();

// Start-up, after the sound table: the music volume, then "menu",
// "bossFull", "boss1" and "boss2", kept for the run.
void loadMenuMusic();
// Level screen (mode name, level number) and cutscene screen ("cutscene",
// scene number): loads what the screen needs and picks its arrangement.
void loadLevelMusic(const std::string& mode, std::optional<int> n);
void loadCutsceneMusic(int n);
void loadLevelMusic1();
void loadLevelMusic2();
void loadLevelMusic3();
void loadLevelMusic4();
void loadLevelMusic5();
void unloadLevelMusic();
void rewindAll();

// A named track on channel 1, repeating without end.
void playTrack(const std::string& name);
// Starts the level arrangement once per loadLevelMusic.
void playLevelMusic();
// Channel 1 fades out for 1 s, then the boss music runs.
void playBossMusic();
void stopTrack();
void fadeOut(std::optional<double> ms = std::nullopt);
// Brings the level arrangement back after something else replaced it.
void restartLevel();
void pause();
void unpause();
// False while a boss switch is pending, else whether channel 1 is paused.
bool isNotPlaying();
void appResume();
double getVolume();
void setVolume();
eng::audio::Sound loadStream(const std::string& fileName);
void init();

// ---- inspection (tests, the trace) ----
const std::string& currentPiece();
bool hasLevelArrangement();
bool isSwitchPending();
bool isTrackLoaded(const std::string& name);
// Path of a track's file for its name ("music/Act 1/Hanger.mp3").
std::string pathFor(const std::string& fileName);
// Tests: pretend the user's own music is (not) playing.
void setOtherAudioForTest(bool playing);
// Back to a fresh run (tests): every track disposed, the state cleared.
void resetModule();

}  // namespace musicManager
