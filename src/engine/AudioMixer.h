#pragma once
// Engine-internal: the SDL2_mixer side of the audio engine. Audio.cpp keeps
// the channel model (play records, paused state, volumes); these calls only
// drive the device. Channel numbers are ours (1..32); channel 1 plays
// streams through Mix_Music, everything else plays chunks on mixer channel
// ch - 1.
#include <string>
#include <vector>

namespace eng::audio::mixer {

bool open();
void close();

// Device handles (opaque); null when the file cannot be decoded.
void* loadChunk(const std::string& fullPath);
void* loadMusic(const std::string& fullPath);
void freeChunk(void* chunk);
void freeMusic(void* music);
double chunkMs(void* chunk);

// Loops are our repeats (-1 for ever); converted here.
bool playChunk(int channel, void* chunk, int loops, double fadeInMs);
bool playMusic(void* music, int loops, double fadeInMs);
// Halting calls the finished hook, which queues the channel.
void halt(int channel);
void haltMusic();
void pause(int channel);
void resume(int channel);
void pauseMusic();
void resumeMusic();
void fadeOut(int channel, double ms);
void fadeOutMusic(double ms);
void rewindMusic();
bool seekMusic(double ms);
void setChannelVolume(int channel, double v);
void setMusicVolume(double v);
void setMaster(double v);
bool playing(int channel);
bool musicPlaying();

// Channels whose play ended since the last call, in order (thread-safe:
// filled by the mixer's callbacks).
std::vector<int> takeFinished();

}  // namespace eng::audio::mixer
