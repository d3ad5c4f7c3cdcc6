// The audio engine's channel model, shared by both backends.
//
// Each channel keeps a FIFO of play records. A play pushes one; the end of a
// play (its time running out, a halt, a fade reaching silence) pops the
// oldest one, and the record says whether we ended it ourselves. So the
// completion handler learns "completed" versus "stopped" even though the
// mixer's callback carries only a channel number. Before any halt, fade,
// replacement or dispose we mark the newest record as ended by us.
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/AudioFileInfo.h"
#include "engine/AudioMixer.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/ServicesInternal.h"
#include "engine/Trace.h"

namespace eng::audio {
namespace {

// One loaded sound. The entry stays in the list after dispose() with alive set to false, so the
// ids of the other sounds do not shift and pathOf() still answers for it.
struct SoundData {
    std::string path, fullPath;
    bool stream = false;
    bool alive = false;
    double durationMs = 0;
    void* chunk = nullptr;   // mixer: whole sounds, and streams played off the music channel
    void* music = nullptr;   // mixer: streams
};

// One play waiting for its end to be reported. It carries its own sound and handler because the
// channel may already be playing something else by then.
struct Record {
    Sound sound;
    CompletionHandler onComplete;
    bool endedByUs = false;
    bool silent = false;     // a restart for a seek: nothing is reported
};

// The playback state of one channel. play() resets all of it except the volume, which therefore
// carries over from one play to the next.
struct Channel {
    Sound sound;
    bool active = false;
    bool paused = false;
    bool usesMusic = false;  // mixer: the play runs as Mix_Music
    double volume = 1;
    // Repeats after the first play-through: 2 means three in all, and -1 means without end. Kept
    // so that seek() can restart a chunk with the same count.
    int loops = 0;           // as asked
    int loopsLeft = 0;       // null backend
    double posMs = 0;        // null backend: position in the current play-through
    double lastMs = 0;       // null backend: when posMs was last brought up to date
    double fadeLeftMs = -1;  // null backend: time left of a fade-out, < 0 none
    std::deque<Record> records;
};

struct State {
    bool open = false;
    Backend backend = Backend::Null;
    std::vector<SoundData> sounds;  // id - 1
    // One extra slot lets channel numbers from 1 index directly. Number 0 is not a channel: play()
    // takes it as "pick a free one" and returns it for "nothing played".
    Channel channels[NUM_CHANNELS + 1];
    double master = 1;
    int reserved = 0;
    std::deque<int> ended;          // null backend: channels whose play ended, in order
};

State& st() {
    static State s;
    return s;
}

// pathOf() returns a reference, so an unknown id needs a string that outlives the call.
const std::string kEmpty;

bool validChannel(int ch) { return ch >= 1 && ch <= NUM_CHANNELS; }
bool mixerOn() { return st().backend == Backend::Mixer; }

void ensureOpen() {
    // In a running application the services choose the backend (install opens it).
    if (!st().open) services::internal::ensureInstalled();
    if (!st().open) open(Backend::Null);
}

// Returns null for an unknown or disposed id. The pointer goes into the vector and is invalid once
// load() appends to it, so it must not be kept across a load.
SoundData* data(Sound s) {
    auto& v = st().sounds;
    if (s.id < 1 || size_t(s.id) > v.size()) return nullptr;
    SoundData* d = &v[size_t(s.id) - 1];
    return d->alive ? d : nullptr;
}

nlohmann::json channelField(int ch) { return ch == ALL ? nlohmann::json("all") : nlohmann::json(ch); }

void traceCh(const char* ev, int ch) {
    if (trace::enabled()) trace::event(ev, {{"channel", channelField(ch)}});
}

// std::clamp passes NaN through, so values that are not finite are turned into silence first.
double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// Null backend: bring a channel's position up to now; a play whose time is
// up ends here (queued, reported at the next delivery).
void advance(int ch) {
    auto& s = st();
    Channel& c = s.channels[ch];
    if (s.backend != Backend::Null || !c.active) return;
    double now = clock::nowMs();
    double delta = now - c.lastMs;
    // The time is moved on even for a paused channel, so paused time is dropped and counts neither
    // towards the position nor towards a fade.
    c.lastMs = now;
    if (c.paused || delta <= 0) return;
    if (c.fadeLeftMs >= 0) {
        // The fade is checked before the position, and it ends the play whatever loops are left.
        // fadeOut() has already marked the record, so this end is reported as stopped.
        c.fadeLeftMs -= delta;
        if (c.fadeLeftMs <= 0) {
            c.active = false;
            c.paused = false;
            s.ended.push_back(ch);
            return;
        }
    }
    const SoundData* d = data(c.sound);
    double dur = d ? std::max(1.0, d->durationMs) : 1.0;
    c.posMs += delta;
    if (c.posMs < dur) return;
    if (c.loopsLeft < 0) {
        // An endless loop just wraps: at 2500 ms in a sound of 1000 ms the position becomes 500.
        c.posMs = std::fmod(c.posMs, dur);
        return;
    }
    double extraPlays = std::floor(c.posMs / dur);  // play-throughs finished now
    // One step may cover several play-throughs. With 1000 ms, two loops left and a position of
    // 2500, two are finished, no loops remain and the position is 500. At 3200 three are finished,
    // more than the two left, so the play ends.
    if (extraPlays <= c.loopsLeft) {
        c.loopsLeft -= int(extraPlays);
        c.posMs -= extraPlays * dur;
        if (c.posMs < dur) return;
    }
    c.active = false;
    c.paused = false;
    s.ended.push_back(ch);
}

// Ends the channel's current play as stopped by us.
void halt(int ch) {
    auto& s = st();
    Channel& c = s.channels[ch];
    // Brings the channel up to now first, so a silent-backend play whose time is already up ends
    // as completed and is not marked as stopped.
    advance(ch);
    if (!c.active) return;
    // Mixer: a play that already ran out has its end queued; it completed.
    bool sounding = s.backend == Backend::Null || (c.usesMusic ? mixer::musicPlaying() : mixer::playing(ch));
    // The newest record is the sounding one; older records belong to plays whose end is still
    // waiting to be delivered.
    if (sounding && !c.records.empty()) c.records.back().endedByUs = true;
    c.active = false;
    c.paused = false;
    c.fadeLeftMs = -1;
    if (!sounding) return;
    if (s.backend == Backend::Null) {
        s.ended.push_back(ch);
    } else if (c.usesMusic) {
        mixer::haltMusic();   // its hook queues channel 1
    } else {
        mixer::halt(ch);      // its callback queues the channel
    }
}

void applyMusicVolume() {
    if (!mixerOn()) return;
    auto& s = st();
    // The music volume is one number made of channel volume and master, for example 0.5 * 0.4 =
    // 0.2. It has to be sent again when either changes, which is why both setVolume() and
    // setMaster() call this.
    mixer::setMusicVolume(s.channels[MUSIC_CHANNEL].volume * s.master);
}

int freeChannel() {
    auto& s = st();
    // Reserved channels are left out of the automatic choice only; a caller can still name one.
    // With all channels reserved or busy the result is 0.
    for (int ch = s.reserved + 1; ch <= NUM_CHANNELS; ++ch) {
        advance(ch);
        if (!s.channels[ch].active) return ch;
    }
    return 0;
}

std::optional<std::string> resolve(const std::string& path) {
    // Absolute paths bypass the resource folder and only have to be readable.
    if (!path.empty() && path[0] == '/') {
        std::ifstream in(path, std::ios::binary);
        if (in) return path;
        return std::nullopt;
    }
    return files::resourcePath(path);
}

Sound load(const std::string& path, bool stream) {
    ensureOpen();
    auto& s = st();
    auto full = resolve(path);
    if (!full) return {};
    SoundData d;
    d.path = path;
    d.fullPath = *full;
    d.stream = stream;
    if (s.backend == Backend::Null) {
        std::ifstream in(*full, std::ios::binary | std::ios::ate);
        // The silent backend does not decode anything, so a missing or empty file is refused here
        // to make the load fail as it would with a device.
        if (!in || in.tellg() <= 0) return {};
        d.durationMs = audiofile::durationMsOfFile(*full).value_or(DEFAULT_DURATION_MS);
    } else if (stream) {
        d.music = mixer::loadMusic(*full);
        if (!d.music) return {};
        d.durationMs = audiofile::durationMsOfFile(*full).value_or(0);
    } else {
        d.chunk = mixer::loadChunk(*full);
        if (!d.chunk) return {};
        d.durationMs = mixer::chunkMs(d.chunk);
    }
    d.alive = true;
    s.sounds.push_back(std::move(d));
    // The id is the position in the list plus one, which leaves 0 for "no sound".
    return Sound{int(s.sounds.size())};
}

void releaseDevice(SoundData& d) {
    if (st().backend == Backend::Mixer) {
        mixer::freeChunk(d.chunk);
        mixer::freeMusic(d.music);
    }
    // Cleared handles and the alive flag make data() refuse the sound from now on.
    d.chunk = d.music = nullptr;
    d.alive = false;
}

// Returns sounds, channels, queued ends and master to their defaults. The reserved count is left
// as it is.
void reset() {
    auto& s = st();
    for (auto& d : s.sounds) releaseDevice(d);
    s.sounds.clear();
    for (auto& c : s.channels) c = Channel{};
    s.ended.clear();
    s.master = 1;
}

}  // namespace

bool open(Backend backend) {
    close();
    auto& s = st();
    bool ok = true;
    if (backend == Backend::Mixer) {
        ok = mixer::open();
        // Without a device the engine still opens, on the silent backend, so handlers keep firing
        // on time. The false result tells the caller about the fallback.
        if (!ok) {
            backend = Backend::Null;
            std::fprintf(stderr, "no audio device: playing without sound\n");
        }
    }
    s.backend = backend;
    s.open = true;
    reset();
    if (backend == Backend::Mixer) {
        mixer::setMaster(1);
        // The device is brought in line with the full volumes that reset() has just given to the
        // channels.
        for (int ch = 1; ch <= NUM_CHANNELS; ++ch) mixer::setChannelVolume(ch, 1);
        mixer::setMusicVolume(1);
    }
    return ok;
}

void close() {
    auto& s = st();
    if (!s.open) return;
    if (s.backend == Backend::Mixer) {
        // Ends that are still queued are thrown away and the records cleared, so closing does not
        // call completion handlers.
        mixer::takeFinished();
        // Free sounds before the device goes away.
        for (int ch = 1; ch <= NUM_CHANNELS; ++ch) s.channels[ch].records.clear();
        mixer::haltMusic();
        for (int ch = 1; ch <= NUM_CHANNELS; ++ch) mixer::halt(ch);
        for (auto& d : s.sounds) releaseDevice(d);
        mixer::close();
    }
    reset();
    s.open = false;
    s.backend = Backend::Null;
}

bool isOpen() { return st().open; }
Backend backend() { return st().backend; }

Sound loadWhole(const std::string& path) { return load(path, false); }
Sound loadStream(const std::string& path) { return load(path, true); }

const std::string& pathOf(Sound s) {
    auto& v = st().sounds;
    if (s.id < 1 || size_t(s.id) > v.size()) return kEmpty;
    return v[size_t(s.id) - 1].path;
}

double durationMs(Sound s) {
    const SoundData* d = data(s);
    return d ? d->durationMs : 0;
}

void dispose(Sound s) {
    SoundData* d = data(s);
    if (!d) return;
    if (trace::enabled()) trace::event("audio.dispose", {{"path", d->path}});
    for (int ch = 1; ch <= NUM_CHANNELS; ++ch) {
        advance(ch);
        // Plays of this sound are stopped before its data is freed. Their completions arrive at
        // the next delivery, after the sound is gone, which works because the record holds just
        // the id and the handler.
        if (st().channels[ch].active && st().channels[ch].sound == s) halt(ch);
    }
    releaseDevice(*d);
}

void reserveChannels(int n) { st().reserved = std::clamp(n, 0, NUM_CHANNELS); }
int reservedChannels() { return st().reserved; }

int play(Sound s, int channel, int loopsAsked, CompletionHandler onComplete, double fadeInMs) {
    ensureOpen();
    auto& st_ = st();
    SoundData* d = data(s);
    int ch = 0;
    // A dead sound or an invalid channel leaves ch at 0, which is traced as a play on channel 0
    // and returned as failure.
    if (d && (channel == 0 || validChannel(channel))) ch = channel ? channel : freeChannel();
    int loops = loopsAsked < 0 ? -1 : loopsAsked;
    auto traceIt = [&](int channel) {
        if (!trace::enabled()) return;
        nlohmann::json f = {{"channel", channel}, {"path", d ? d->path : pathOf(s)}, {"loops", loops}};
        if (fadeInMs > 0) f["fadeIn"] = fadeInMs;
        trace::event("audio.play", f);
    };
    if (ch == 0) {
        traceIt(0);
        return 0;
    }
    Channel& c = st_.channels[ch];
    // The previous play on this channel ends first. Its record stays at the front of the queue and
    // is reported as stopped, while the new one is added behind it.
    halt(ch);
    bool asMusic = false;
    if (st_.backend == Backend::Mixer) {
        // Only the music channel can stream. A stream played elsewhere is loaded whole on its
        // first such play, and the chunk is kept for later ones.
        asMusic = ch == MUSIC_CHANNEL && d->music;
        bool ok;
        if (asMusic) {
            mixer::setMusicVolume(c.volume * st_.master);
            ok = mixer::playMusic(d->music, loops, fadeInMs);
        } else {
            if (!d->chunk) d->chunk = mixer::loadChunk(d->fullPath);  // a stream off the music channel
            ok = d->chunk && mixer::playChunk(ch, d->chunk, loops, fadeInMs);
        }
        if (!ok) {
            traceIt(0);
            return 0;
        }
    }
    // Pushed only after the device has accepted the play; a record without a sounding play would
    // later take the end that belongs to another.
    c.records.push_back(Record{s, std::move(onComplete), false, false});
    c.sound = s;
    c.active = true;
    c.paused = false;
    c.usesMusic = asMusic;
    c.loops = loops;
    c.loopsLeft = loops;
    c.posMs = 0;
    c.lastMs = clock::nowMs();
    c.fadeLeftMs = -1;
    traceIt(ch);
    return ch;
}

void pause(int ch) {
    ensureOpen();
    auto& s = st();
    if (ch != ALL && !validChannel(ch)) return;
    // Traced only when a channel goes from playing to paused (the level
    // pauses its idle loops every frame).
    bool changes = false;
    for (int i = 1; i <= NUM_CHANNELS; ++i) {
        if (ch != ALL && i != ch) continue;
        advance(i);
        // Collected over all chosen channels before anything is changed, so pausing everything
        // gives one trace event.
        changes = changes || (s.channels[i].active && !s.channels[i].paused);
    }
    if (changes) traceCh("audio.pause", ch);
    for (int i = 1; i <= NUM_CHANNELS; ++i) {
        if (ch != ALL && i != ch) continue;
        Channel& c = s.channels[i];
        if (!c.active || c.paused) continue;
        c.paused = true;
        if (s.backend == Backend::Mixer) {
            if (c.usesMusic) mixer::pauseMusic();
            else mixer::pause(i);
        }
    }
}

void resume(int ch) {
    ensureOpen();
    auto& s = st();
    if (ch != ALL && !validChannel(ch)) return;
    traceCh("audio.resume", ch);
    for (int i = 1; i <= NUM_CHANNELS; ++i) {
        if (ch != ALL && i != ch) continue;
        Channel& c = s.channels[i];
        if (!c.active || !c.paused) continue;
        c.paused = false;
        // Restarts the time base, otherwise the pause since the last advance() would be counted as
        // playing time.
        c.lastMs = clock::nowMs();
        if (s.backend == Backend::Mixer) {
            if (c.usesMusic) mixer::resumeMusic();
            else mixer::resume(i);
        }
    }
}

void stop(int ch) {
    ensureOpen();
    if (ch != ALL && !validChannel(ch)) return;
    traceCh("audio.stop", ch);
    for (int i = 1; i <= NUM_CHANNELS; ++i)
        if (ch == ALL || i == ch) halt(i);
}

void stopAll() { stop(ALL); }

void fadeOut(int ch, double ms) {
    ensureOpen();
    auto& s = st();
    if (ch != ALL && !validChannel(ch)) return;
    // A negative or non-finite time becomes 0, and a fade of 0 ms is a plain halt.
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    if (trace::enabled()) trace::event("audio.fade", {{"channel", channelField(ch)}, {"ms", ms}});
    for (int i = 1; i <= NUM_CHANNELS; ++i) {
        if (ch != ALL && i != ch) continue;
        advance(i);
        Channel& c = s.channels[i];
        if (!c.active) continue;
        if (ms <= 0) {
            halt(i);
            continue;
        }
        // This play has already run out and its end is queued, so it is left to be reported as
        // completed.
        if (s.backend == Backend::Mixer && !(c.usesMusic ? mixer::musicPlaying() : mixer::playing(i))) continue;
        // Marked when the fade starts, so the play counts as stopped even if the sound runs out
        // before reaching silence.
        if (!c.records.empty()) c.records.back().endedByUs = true;
        if (s.backend == Backend::Null) {
            // A second fade can shorten the first but not stretch it: with 500 ms left, asking for
            // 2000 keeps 500.
            c.fadeLeftMs = c.fadeLeftMs >= 0 ? std::min(c.fadeLeftMs, ms) : ms;
        } else if (c.usesMusic) {
            mixer::fadeOutMusic(ms);
        } else {
            mixer::fadeOut(i, ms);
        }
    }
}

void fadeOutAll(double ms) { fadeOut(ALL, ms); }

void seek(int ch, double ms) {
    ensureOpen();
    auto& s = st();
    if (!validChannel(ch)) return;
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    advance(ch);
    Channel& c = s.channels[ch];
    if (!c.active) return;
    if (trace::enabled()) trace::event("audio.seek", {{"channel", ch}, {"ms", ms}});
    SoundData* d = data(c.sound);
    if (s.backend == Backend::Null) {
        double dur = d ? std::max(1.0, d->durationMs) : 1.0;
        // Wraps within the sound, so 2500 ms in a sound of 1000 ms lands at 500. The loops left
        // are not touched.
        c.posMs = std::fmod(ms, dur);
        return;
    }
    if (c.usesMusic) {
        if (ms == 0) mixer::rewindMusic();
        else mixer::seekMusic(ms);
        return;
    }
    // A chunk cannot be moved: restart it (from the start) as the same play.
    if (!d || !d->chunk || c.records.empty()) return;
    // Copied before the old record is made silent, so the copy keeps the handler and the
    // ended-by-us mark. The halt below produces an end that consumes the silent record, and the
    // copy waits for the real one.
    Record again = c.records.back();
    c.records.back().silent = true;
    bool wasPaused = c.paused;
    // Calls the mixer directly: halt() in this file would mark the record as stopped and set the
    // channel inactive.
    mixer::halt(ch);
    if (!mixer::playChunk(ch, d->chunk, c.loops, 0)) {
        c.active = false;
        c.paused = false;
        return;
    }
    c.records.push_back(std::move(again));
    if (wasPaused) mixer::pause(ch);
}

void rewind(Sound snd) {
    ensureOpen();
    auto& s = st();
    SoundData* d = data(snd);
    if (!d) return;
    if (trace::enabled()) trace::event("audio.rewind", {{"path", d->path}});
    Channel& c = s.channels[MUSIC_CHANNEL];
    advance(MUSIC_CHANNEL);
    // Acts only while this very sound plays on the music channel; the same sound on another
    // channel is not moved.
    if (!c.active || !(c.sound == snd)) return;
    if (s.backend == Backend::Null) c.posMs = 0;
    else if (c.usesMusic) mixer::rewindMusic();
}

bool isPaused(int ch) {
    if (!validChannel(ch)) return false;
    const Channel& c = st().channels[ch];
    return c.active && c.paused;
}

bool isActive(int ch) {
    if (!validChannel(ch)) return false;
    // Updates the channel first, so a play whose time is up no longer counts as active even before
    // its completion is delivered.
    advance(ch);
    return st().channels[ch].active;
}

Sound soundOn(int ch) {
    if (!isActive(ch)) return {};
    return st().channels[ch].sound;
}

void setVolume(int ch, double v) {
    ensureOpen();
    auto& s = st();
    if (ch != ALL && !validChannel(ch)) return;
    v = clamp01(v);
    // Traced only when a channel's volume changes.
    bool changes = false;
    // The comparison uses the clamped value, so asking for 1.5 on a channel already at 1 leaves no
    // trace event.
    for (int i = 1; i <= NUM_CHANNELS; ++i) changes = changes || ((ch == ALL || i == ch) && s.channels[i].volume != v);
    if (changes && trace::enabled()) trace::event("audio.volume", {{"channel", channelField(ch)}, {"value", v}});
    for (int i = 1; i <= NUM_CHANNELS; ++i) {
        if (ch != ALL && i != ch) continue;
        s.channels[i].volume = v;
        if (s.backend == Backend::Mixer) mixer::setChannelVolume(i, v);
    }
    if (ch == ALL || ch == MUSIC_CHANNEL) applyMusicVolume();
}

double volume(int ch) { return validChannel(ch) ? st().channels[ch].volume : 0; }

void setMaster(double v) {
    ensureOpen();
    auto& s = st();
    v = clamp01(v);
    if (s.master != v && trace::enabled()) trace::event("audio.volume", {{"channel", "master"}, {"value", v}});
    s.master = v;
    if (s.backend == Backend::Mixer) mixer::setMaster(v);
    applyMusicVolume();
}

double master() { return st().master; }
double effectiveVolume(int ch) { return volume(ch) * st().master; }

// Changes nothing in the playback; the request is just recorded in the trace.
void setAmbientMixMode() {
    if (trace::enabled()) trace::event("audio.mixMode", {{"mode", "ambient"}});
}

bool otherAudioPlaying() { return false; }

void deliverCompletions() {
    auto& s = st();
    if (!s.open) return;
    // The queue is taken over before any handler runs. An end caused by a handler, such as a
    // stop() inside it, waits for the next delivery instead of extending this loop.
    std::vector<int> due;
    if (s.backend == Backend::Null) {
        for (int ch = 1; ch <= NUM_CHANNELS; ++ch) advance(ch);
        due.assign(s.ended.begin(), s.ended.end());
        s.ended.clear();
    } else {
        due = mixer::takeFinished();
    }
    for (int ch : due) {
        if (!validChannel(ch)) continue;
        Channel& c = s.channels[ch];
        if (c.records.empty()) continue;
        // Ends arrive in the order of the plays, so the oldest record is the right one. If play B
        // replaced A on channel 3, this end takes A, reported as stopped, and B remains.
        Record r = std::move(c.records.front());
        c.records.pop_front();
        // Records left over mean that a newer play is running, so the channel stays active.
        // Without that test the end of A would switch off B.
        if (c.records.empty() && c.active) {
            // The current play ran out by itself (mixer: noticed only now).
            c.active = false;
            c.paused = false;
        }
        if (r.silent) continue;
        Completion done{ch, r.sound, !r.endedByUs};
        if (trace::enabled()) trace::event("audio.end", {{"channel", ch}, {"completed", done.completed}});
        // Called last, with the record already removed and the channel state settled, so the
        // handler can start the next play on the same channel.
        if (r.onComplete) r.onComplete(done);
    }
}

}  // namespace eng::audio
