// SDL2_mixer device calls. The finished callbacks run on the audio thread,
// or inside Mix_HaltChannel/Mix_HaltMusic with the audio lock held: they only
// queue the channel number; Audio.cpp works out the rest on the main thread.
#include "engine/AudioMixer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <SDL.h>
#include <SDL_mixer.h>

namespace eng::audio::mixer {
namespace {

std::mutex finishedLock;
std::vector<int> finished;
bool opened = false;
int outRate = 44100;
Uint16 outFormat = AUDIO_S16SYS;
int outChannels = 2;

void onChannelFinished(int sdlChannel) {
    std::lock_guard<std::mutex> g(finishedLock);
    finished.push_back(sdlChannel + 1);
}

void onMusicFinished() {
    std::lock_guard<std::mutex> g(finishedLock);
    finished.push_back(1);
}

// While the sound system looks for a device, its libraries print their own
// complaints straight to stderr (ALSA's "cannot find card" and the like);
// they are kept off the console, where the caller says it in one line.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

int mixVolume(double v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return MIX_MAX_VOLUME;
    return int(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

bool open() {
    if (opened) return true;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    Mix_QuerySpec(&outRate, &outFormat, &outChannels);
    Mix_AllocateChannels(32);
    // Our automatic choice picks channels itself; the mixer's reservation
    // stays at 0 so that every explicit channel number works.
    Mix_ReserveChannels(0);
    Mix_ChannelFinished(onChannelFinished);
    Mix_HookMusicFinished(onMusicFinished);
    opened = true;
    return true;
}

void close() {
    if (!opened) return;
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
    std::lock_guard<std::mutex> g(finishedLock);
    finished.clear();
}

void* loadChunk(const std::string& fullPath) {
    // The file is opened and closed here rather than by the mixer's own
    // load-from-path, which leaks on a file of a few bytes.
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (!file) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    return chunk;
}
void* loadMusic(const std::string& fullPath) { return Mix_LoadMUS(fullPath.c_str()); }
void freeChunk(void* chunk) {
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
}
void freeMusic(void* music) {
    if (music) Mix_FreeMusic(static_cast<Mix_Music*>(music));
}

double chunkMs(void* chunk) {
    auto* c = static_cast<Mix_Chunk*>(chunk);
    if (!c) return 0;
    int bytesPerFrame = (SDL_AUDIO_BITSIZE(outFormat) / 8) * outChannels;
    if (bytesPerFrame <= 0 || outRate <= 0) return 0;
    return double(c->alen) / bytesPerFrame * 1000.0 / outRate;
}

bool playChunk(int channel, void* chunk, int loops, double fadeInMs) {
    auto* c = static_cast<Mix_Chunk*>(chunk);
    int r = fadeInMs > 0 ? Mix_FadeInChannel(channel - 1, c, loops, int(fadeInMs)) : Mix_PlayChannel(channel - 1, c, loops);
    return r >= 0;
}

bool playMusic(void* music, int loops, double fadeInMs) {
    // Mix_PlayMusic counts plays, not repeats (0 and 1 both play once).
    int plays = loops < 0 ? -1 : loops + 1;
    auto* m = static_cast<Mix_Music*>(music);
    int r = fadeInMs > 0 ? Mix_FadeInMusic(m, plays, int(fadeInMs)) : Mix_PlayMusic(m, plays);
    return r == 0;
}

void halt(int channel) { Mix_HaltChannel(channel - 1); }
void haltMusic() { Mix_HaltMusic(); }
void pause(int channel) { Mix_Pause(channel - 1); }
void resume(int channel) { Mix_Resume(channel - 1); }
void pauseMusic() { Mix_PauseMusic(); }
void resumeMusic() { Mix_ResumeMusic(); }
void fadeOut(int channel, double ms) { Mix_FadeOutChannel(channel - 1, int(std::max(1.0, ms))); }
void fadeOutMusic(double ms) { Mix_FadeOutMusic(int(std::max(1.0, ms))); }
void rewindMusic() { Mix_RewindMusic(); }
bool seekMusic(double ms) { return Mix_SetMusicPosition(ms / 1000.0) == 0; }
void setChannelVolume(int channel, double v) { Mix_Volume(channel - 1, mixVolume(v)); }
void setMusicVolume(double v) { Mix_VolumeMusic(mixVolume(v)); }
void setMaster(double v) { Mix_MasterVolume(mixVolume(v)); }
bool playing(int channel) { return Mix_Playing(channel - 1) != 0; }
bool musicPlaying() { return Mix_PlayingMusic() != 0; }

std::vector<int> takeFinished() {
    std::lock_guard<std::mutex> g(finishedLock);
    std::vector<int> out;
    out.swap(finished);
    return out;
}

}  // namespace eng::audio::mixer
