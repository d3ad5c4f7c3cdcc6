// The sound effects: the table, the channel plan, the replay gaps.
#include "services/audioManager.h"
#include <map>
#include <set>
#include <vector>
#include "engine/Log.h"
#include "services/gameSettings.h"
#include "services/musicManager.h"

namespace audioManager {
namespace audio = eng::audio;

namespace {

struct TableRow {
    const char* key;
    const char* path;
    bool stream;
    // One number carries two facts: a value above 0 makes the sound a loop and also names the
    // channel it owns. Two loops therefore must not share a number.
    int loopChannel;      // 0: a one-shot
    double playBuffer;    // 0: the default gap
};

// Loading order matters only for the trace; the rows are the whole table.
const TableRow SOUND_TABLE[] = {
    {"end_lvl_button_press", "sounds/UI/end_lvl_button_press.mp3", true, 0, 0},
    {"end_lvl_button_reveal", "sounds/UI/end_lvl_button_reveal.mp3", true, 0, 0},
    {"exit_menu", "sounds/UI/exit_menu.mp3", true, 0, 0},
    {"lvl_intro", "sounds/UI/lvl_intro.mp3", true, 0, 0},
    {"lvl_select_but", "sounds/UI/lvl_select_but.mp3", true, 0, 0},
    {"menu_but1", "sounds/UI/menu_but1.mp3", true, 0, 0},
    {"menu_movement", "sounds/UI/menu_movement.mp3", true, 0, 0},
    {"end_lvl_whiteout", "sounds/UI/lvl_summary/end_lvl_whiteout.mp3", true, 0, 0},
    {"letter_popup", "sounds/UI/lvl_summary/letter_popup.mp3", false, 0, 0},
    {"special_pickup", "sounds/UI/lvl_summary/special_pickup.mp3", true, 0, 0},
    {"text_type", "sounds/UI/lvl_summary/text_type.mp3", false, 8, 0},
    {"boss_title_beep", "sounds/UI/boss_title_beep.mp3", true, 0, 0},
    {"bullshit", "sounds/Props/bullshit.mp3", true, 0, 0},
    {"cell_phone", "sounds/Props/cell_phone.mp3", true, 0, 0},
    {"deep_drum", "sounds/Props/deep_drum.mp3", true, 0, 0},
    {"drum_hit", "sounds/Props/drum_hit.mp3", true, 0, 0},
    {"incoming_download", "sounds/Props/incoming_download.mp3", true, 0, 0},
    {"swoosh_fast", "sounds/Props/swoosh_fast.mp3", true, 0, 0},
    {"bullet_pelt", "sounds/Character/bullet_pelt.mp3", false, 0, 0},
    {"death", "sounds/Character/death.mp3", false, 0, 0},
    {"energy_land", "sounds/Character/energy_land.mp3", false, 0, 0},
    {"jump", "sounds/Character/jump.mp3", false, 0, 0},
    {"land", "sounds/Character/land.mp3", false, 0, 0},
    {"speed_slide", "sounds/Character/speed_slide.mp3", false, 3, 0},
    {"checkpoint", "sounds/Checkpoint/checkpoint.mp3", false, 0, 0},
    {"fan_shots", "sounds/Enemies/Fan_shots.mp3", false, 0, 0},
    {"flier_lasershots", "sounds/Enemies/flier_lasershots.mp3", false, 4, 0},
    {"laser_burn", "sounds/Enemies/laser_burn.mp3", false, 5, 0},
    {"laser_hum", "sounds/Enemies/laser_hum.mp3", false, 6, 0},
    {"laser_blip", "sounds/Enemies/laser_blip.mp3", false, 7, 0},
    {"major_long_blasts", "sounds/Explosions/major_long_blasts.mp3", true, 0, 0},
    {"major_upfront_explosion", "sounds/Explosions/major_upfront_explosion.mp3", true, 0, 0},
    {"quick_major_pop", "sounds/Explosions/quick_major_pop.mp3", true, 0, 0},
    {"small_single_bass_pop", "sounds/Explosions/small_single_bass_pop.mp3", false, 0, 0},
    {"small_single_pop", "sounds/Explosions/small_single_pop.mp3", false, 0, 0},
    {"bomb_touch", "sounds/Props/bomb_touch.mp3", false, 0, 0.1},
    {"firework_launch", "sounds/Props/firework_launch.mp3", false, 0, 0},
    {"firework_explode", "sounds/Props/firework_explode.mp3", false, 0, 0},
    {"hoop_boost", "sounds/Props/hoop_boost.mp3", false, 0, 0},
    {"Thunder", "sounds/Props/Thunder_2.mp3", true, 10, 0},
    {"trampoline", "sounds/Props/trampoline.mp3", false, 0, 0},
    {"letter_pu", "sounds/Props/letter_pu.mp3", false, 0, 0},
    {"special_pu", "sounds/Props/special_pu.mp3", true, 0, 0},
    {"winch", "sounds/Props/winch_sfx.mp3", true, 0, 0},
    {"broken_door", "sounds/Props/broken_door.mp3", true, 0, 0},
    {"boss2_autoshoot", "sounds/Enemies/boss2_autoshoot.mp3", true, 9, 0},
    {"coin", "sounds/Props/coin.mp3", false, 0, 0},
    {"bombshoot", "sounds/Props/bombshoot.mp3", false, 0, 0},
    {"jet", "sounds/Props/jet.mp3", true, 0, 0},
    {"metalcreak", "sounds/Props/metalcreak.mp3", true, 0, 0},
    {"metalimpact", "sounds/Props/metalimpact.mp3", true, 0, 0},
};

struct State {
    std::map<std::string, SoundEntry> table;
    // The map iterates in key order, so this list is what lets init() start the loops in loading
    // order.
    std::vector<std::string> order;   // keys in loading order
    bool reserved = false;
};
// The state is built on first use, so it does not depend on the initialisation order of other
// globals.
State& st() {
    static State s;
    return s;
}

// The music keeps 1 and 2, the loops 3..10: the automatic choice starts at 11.
void reserveOnce() {
    // The flag is part of State, so replacing the state makes the next call reserve the channels
    // again.
    if (st().reserved) return;
    st().reserved = true;
    audio::reserveChannels(LAST_RESERVED_CHANNEL);
}

audio::Sound loadReported(const std::string& path, bool stream) {
    // Reserving here covers callers that load a sound before loadSounds() has run.
    reserveOnce();
    audio::Sound s = stream ? audio::loadStream(path) : audio::loadWhole(path);
    // Every failed load says so: music pieces are loaded again at every level
    // start, and a file that went missing during the run must show each time.
    if (!s) eng::log::print("ERROR: cannot load sound " + path);
    return s;
}

void addKey(const std::string& key, const std::string& path, bool stream, int channel, bool loop,
            std::optional<double> playBuffer) {
    auto& s = st();
    // The check comes before loading, so a duplicate key does not load its file.
    if (s.table.count(key)) return;  // the first definition stays
    SoundEntry e;
    // A sound that failed to load is still entered under its key. init() and playSound() test the
    // handle and pass over it, and a later definition of the key is ignored.
    e.sound = loadReported(path, stream);
    e.isStream = stream;
    e.loop = loop;
    // A channel given for a one-shot is dropped, since one-shots are played on an automatically
    // chosen channel.
    if (loop) e.channel = channel;
    e.playBuffer = playBuffer;
    s.table.emplace(key, e);
    s.order.push_back(key);
}

double soundVolume() { return gameSettings::getSoundVolume(); }

}  // namespace

audio::Sound loadSound(const std::string& path) { return loadReported(path, false); }
audio::Sound loadStream(const std::string& path) { return loadReported(path, true); }

void loadSoundFromFile(const std::string& key, const std::string& path, int channel, bool loop,
                       std::optional<double> playBuffer) {
    addKey(key, path, false, channel, loop, playBuffer);
}

void loadSoundFromStream(const std::string& key, const std::string& path, int channel, bool loop,
                         std::optional<double> playBuffer) {
    addKey(key, path, true, channel, loop, playBuffer);
}

void loadSounds() {
    // Once per run: a table from an earlier run belongs to an audio engine
    // that has been closed since (its sounds are gone with it).
    st() = State{};
    // The fresh state has lost its reserved flag, so this reserves again for the current engine
    // before any sound is loaded.
    reserveOnce();
    setVolume();
    for (const TableRow& r : SOUND_TABLE) {
        std::optional<double> gap;
        // A zero in the table leaves the gap empty, and playSound() then falls back to
        // DEFAULT_PLAY_BUFFER. In the table only bomb_touch sets its own, 0.1.
        if (r.playBuffer > 0) gap = r.playBuffer;
        bool loop = r.loopChannel > 0;
        if (r.stream)
            loadSoundFromStream(r.key, r.path, r.loopChannel, loop, gap);
        else
            loadSoundFromFile(r.key, r.path, r.loopChannel, loop, gap);
    }
}

void init() {
    reserveOnce();
    audio::stopAll();
    // The master volume is zero while the loops are started and paused below, so that brief start
    // is not heard. playSound() raises it again.
    audio::setMaster(0);
    auto& s = st();
    for (const std::string& key : s.order) {
        SoundEntry& e = s.table[key];
        if (e.loop && e.sound) {
            // Each loop is placed on its own channel and paused at once. From then on playSound()
            // and stopSound() only resume and pause it, so this has to run before a loop can be
            // heard.
            audio::play(e.sound, e.channel, -1);
            audio::pause(e.channel);
        }
    }
    // All loops are now paused, so a flag left at true would make playSound() ignore the next
    // request.
    for (auto& [key, e] : s.table) e.isPlaying = false;
}

void setVolume() {
    const double v = soundVolume();
    // Starting at the first loop channel leaves the music channels 1 and 2 alone.
    for (int ch = FIRST_LOOP_CHANNEL; ch <= audio::NUM_CHANNELS; ++ch) audio::setVolume(ch, v);
}

void playSound(const std::string& key) {
    // This comes before the checks, so the mute from init() is lifted even when effects are off or
    // the key is unknown.
    audio::setMaster(1);
    if (!gameSettings::isSoundOn()) return;
    auto it = st().table.find(key);
    if (it == st().table.end()) return;
    SoundEntry& e = it->second;
    if (!e.sound) return;
    if (e.loop) {
        // Asking again for a loop that is already running does not restart it, so callers may
        // repeat the request.
        if (e.isPlaying) return;
        audio::resume(e.channel);
        // The channel was paused wherever it stood, so it goes back to the beginning. The volume
        // is set as well, because stopSound() leaves it at 0.
        audio::seek(e.channel, 0);
        audio::setVolume(e.channel, soundVolume());
        e.isPlaying = true;
        return;
    }
    const double gap = e.playBuffer.value_or(DEFAULT_PLAY_BUFFER);
    // A small tolerance: the gap's own length in frame steps adds up in floating point.
    if (e.usedTime && *e.usedTime < gap - 1e-9) return;
    // A stream keeps its read position between plays, so it is rewound to be heard from the start.
    if (e.isStream) audio::rewind(e.sound);
    // The gap starts only when a channel was obtained. A play that found none leaves usedTime as
    // it was, so the next request can try at once.
    if (audio::play(e.sound, 0, 0) > 0) e.usedTime = 0.0;
}

void stopSound(const std::string& key) {
    auto it = st().table.find(key);
    if (it == st().table.end()) return;
    SoundEntry& e = it->second;
    if (e.loop && e.channel > 0) {
        // The loop is muted and paused, not stopped, so it stays on its channel for the next
        // playSound(). A one-shot has only its flag cleared and plays to its end.
        audio::setVolume(e.channel, 0);
        audio::pause(e.channel);
    }
    e.isPlaying = false;
}

void update(double dt) {
    for (auto& [key, e] : st().table)
        if (e.usedTime) *e.usedTime += dt;
}

void pauseAll() {
    musicManager::pause();
    audio::pause(audio::ALL);
}

void unpauseAll() {
    musicManager::unpause();
    // One-shot channels can be resumed without a check, but the loop channels cannot: init() and
    // stopSound() leave silent loops paused there, and a blanket resume would set them running.
    // Only loops marked as playing are resumed.
    for (int ch = FIRST_ONESHOT_CHANNEL; ch <= audio::NUM_CHANNELS; ++ch) audio::resume(ch);
    for (auto& [key, e] : st().table)
        if (e.loop && e.isPlaying && e.channel > 0) audio::resume(e.channel);
}

void stopAll() { audio::stopAll(); }

void restartLevel() {
    // The loop channels are left out because a stopped loop could no longer be resumed by
    // playSound().
    for (int ch = FIRST_ONESHOT_CHANNEL; ch <= audio::NUM_CHANNELS; ++ch) audio::stop(ch);
}

void fadeOut(std::optional<double> ms) { audio::fadeOutAll(ms.value_or(1000)); }

const SoundEntry* entry(const std::string& key) {
    auto it = st().table.find(key);
    // The pointer leads into the table and is valid only until loadSounds() or resetModule()
    // replaces it. An unknown key gives null.
    return it == st().table.end() ? nullptr : &it->second;
}

size_t numKeys() { return st().table.size(); }

void resetModule() {
    // The handles are disposed of while the table still holds them; after the reset nothing here
    // could reach them.
    for (auto& [key, e] : st().table)
        if (e.sound) audio::dispose(e.sound);
    st() = State{};
    reserveOnce();
}

}  // namespace audioManager
