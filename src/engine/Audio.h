#pragma once
// The audio engine: 32 numbered channels (1..32). Channel 1 is the music
// channel (streams play there as music); every other channel plays sounds
// held in memory.
//
//   audio::reserveChannels(8);                       // automatic choice never picks 1..8
//   audio::Sound s = audio::loadWhole("sounds/x.mp3");
//   if (!s) log::print("ERROR: cannot load sound sounds/x.mp3");
//   int ch = audio::play(s);                         // a free channel, or 0
//   audio::play(music, 1, 3,                         // four plays on channel 1, then:
//               [](const audio::Completion& c) { ... c.completed ... });
//
// Loops count the repeats after the first play: 0 plays once, 3 four times,
// -1 for ever. Completions arrive on the main thread between frames
// (deliverCompletions), and tell a play that ran all its repeats
// (completed = true) from one that was stopped, replaced, faded out or
// disposed (completed = false).
//
// Two backends share this interface: SDL2_mixer for the windowed game, and
// the null backend for headless runs and tests, which plays nothing but keeps
// every channel's state exactly, gives every sound a duration and ends plays
// on the engine clock (virtual in headless runs).
//
// Every call is traced ("audio.play", "audio.resume", "audio.stop",
// "audio.rewind", "audio.fade", "audio.end"), but for "audio.pause" and
// "audio.volume", traced only when a channel's state or volume changes.
#include <functional>
#include <string>

namespace eng::audio {

constexpr int NUM_CHANNELS = 32;
constexpr int MUSIC_CHANNEL = 1;
constexpr int ALL = 0;                      // "every channel" for pause/resume/stop/fadeOut
constexpr double DEFAULT_DURATION_MS = 1000;  // null backend: a file whose length cannot be read

enum class Backend { Null, Mixer };

// A loaded sound. Default-constructed (and anything a failed load returns)
// is "nothing".
struct Sound {
    int id = 0;
    bool valid() const { return id > 0; }
    explicit operator bool() const { return valid(); }
    bool operator==(const Sound&) const = default;
};

struct Completion {
    int channel = 0;
    Sound sound;
    bool completed = false;  // true: played all its repeats; false: stopped, replaced, faded or disposed
};
using CompletionHandler = std::function<void(const Completion&)>;

// Opens a backend. Mixer opens the audio device; when that fails the null
// backend is used and false returned. Opening again closes the old backend
// first (every sound is freed, every channel stopped, no completion sent).
bool open(Backend backend);
void close();
bool isOpen();
Backend backend();

// Sounds. The path is a resource name ("sounds/UI/x.mp3"), or an absolute path.
// A missing or undecodable file gives nothing (no message: the game prints its own).
Sound loadWhole(const std::string& path);
Sound loadStream(const std::string& path);
const std::string& pathOf(Sound s);
// Length of one play in milliseconds (0 for nothing or an unknown length).
double durationMs(Sound s);
// Halts every channel playing it, then frees it. A second call does nothing.
void dispose(Sound s);

// Channels 1..n are never picked by the automatic choice (n in 0..32).
void reserveChannels(int n);
int reservedChannels();

// Plays on the given channel (replacing what it plays; the replaced play
// ends as not completed) or, for channel 0, on the lowest free unreserved
// channel. loops: repeats after the first play, -1 for ever. fadeInMs > 0
// fades in. Returns the channel, or 0 when the sound is nothing, the channel
// is out of range or no channel is free.
int play(Sound s, int channel = 0, int loops = 0, CompletionHandler onComplete = {}, double fadeInMs = 0);

void pause(int channel);    // ALL: every channel; a channel that plays nothing is left alone
void resume(int channel);
void stop(int channel);     // halts; its completion reports not completed
void stopAll();
void fadeOut(int channel, double ms);   // ALL: every channel; ends as not completed
void fadeOutAll(double ms);
// Moves a playing channel to ms from the start (0: the start). Its paused
// state is kept and its play goes on as the same play (no completion).
void seek(int channel, double ms);
// Rewinds a sound: the music channel restarts it when it plays there;
// every other play starts at the beginning anyway.
void rewind(Sound s);

// True only for a channel that was paused and still holds its sound (a halted
// or finished channel is never paused).
bool isPaused(int channel);
// True for a channel that holds a sound (playing or paused).
bool isActive(int channel);
Sound soundOn(int channel);

// Volumes in 0..1. The master volume covers every channel, the music
// channel included; what a channel sounds at is volume(ch) * master().
void setVolume(int channel, double v);   // ALL: every channel
double volume(int channel);
void setMaster(double v);
double master();
double effectiveVolume(int channel);

// The platform's mix mode: ours mixes with other programs anyway.
void setAmbientMixMode();
// Whether the user's own music is playing (never on desktop).
bool otherAudioPlaying();

// Engine, once per frame before the timers: ends plays whose time is up
// (null backend) and calls the completion handlers that are due, in order.
// Handlers may play, stop and so on; what they cause arrives next frame.
void deliverCompletions();

}  // namespace eng::audio
