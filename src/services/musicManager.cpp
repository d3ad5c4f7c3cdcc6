// The music: named tracks on channel 1 and the level music chained piece by
// piece through each act's state table.
#include "services/musicManager.h"
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include "engine/Random.h"
#include "engine/Trace.h"
#include "frame/global.h"
#include "services/audioManager.h"
#include "services/gameSettings.h"

namespace musicManager {
namespace audio = eng::audio;

namespace {

constexpr int CH = audio::MUSIC_CHANNEL;
constexpr int CH2 = 2;
constexpr int DEFAULT_LOOPS = 3;
// Draws tried before a chain of pieces without sound gives up.
constexpr int MAX_SILENT_DRAWS = 64;

// The map may hold one track under two names, hence the shared pointer. Tracks marked keep outlive
// unloadLevelMusic, and fadein is used by playTrack alone.
struct MusicTrack {
    audio::Sound sound;
    bool keep = false;
    double fadein = 0;  // ms
};
using TrackPtr = std::shared_ptr<MusicTrack>;

// These prefixes must stay above the tables that use them: within one source file such objects are
// initialised in the order of their definition.
const std::string A1 = "Act 1/FinalMissionLoops/";
const std::string A2 = "Act 2/Qarneth Dawn parts/";
const std::string A3 = "Act 3/Into Hell pieces/";
const std::string A4 = "Act 4/Runing Scared PIeces/";
const std::string A5 = "Act 5/Judgement Day PIeces/";
const std::string BOSS = "Boss/Mayday on Mars Pieces/";

// name is the key in State::tracks and the word used in the state tables; file has neither root
// folder nor extension, which pathFor adds.
struct TrackFile {
    const char* name;
    std::string file;
};

const std::vector<TrackFile> KEPT_TRACKS = {
    {"menu", "mainmenu"},
    {"bossFull", BOSS + "mayday-on-mars_full_loop"},
    {"boss1", BOSS + "mayday-on-mars-loop1"},
    {"boss2", BOSS + "mayday-on-mars-loop02"},
};

// Scene tracks by cutscene number 1..7.
const std::vector<TrackFile> SCENE_TRACKS = {
    {"Hanger", "Act 1/Hanger"},
    {"Qube", "Act 1/Qube_02_29"},
    {"A Chromium Dark", "Act 1/A Chromium Dark_1022"},
    {"Spaces8", "Act 2/Spaces8"},
    {"Qube2", "Act 3/Qube_02_229"},
    {"A Chromium Dark 2", "Act 4/A Chromium Dark_920"},
    {"Starbright", "Act 5/Starbright"},
};
constexpr double QUBE2_FADE_IN = 6000;

// Indexed by act - 1. The names repeat from act to act, and a name holds one track at a time, so
// loading another act puts its pieces in place of those with the same name.
const std::vector<std::vector<TrackFile>> ACT_PIECES = {
    {{"loopBegin", A1 + "Final Mission_begin"},
     {"loop1", A1 + "Final_Mission_loop1"},
     {"loop2", A1 + "Final_Mission_loop2"},
     {"loop3", A1 + "Final_Mission_loop3"},
     {"loop4", A1 + "Final_Mission_loop4"},
     {"loop5", A1 + "Final_Mission_loop5"}},
    {{"loopBegin", A2 + "qarneth-dawn_beginning"},
     {"loopFull", A2 + "qarneth-dawn_full_loop"},
     {"loop1", A2 + "qarneth-dawn-loop-01"},
     {"loop2", A2 + "qarneth-dawn-loop-02"},
     {"loop3", A2 + "qarneth-dawn-loop-03"},
     {"loop4", A2 + "qarneth-dawn-loop-04"}},
    {{"loopBegin", A3 + "Into Hell_839"},
     {"loop1", A3 + "Into Hell_loop01"},
     {"loop2", A3 + "Into Hell_loop02"},
     {"loop3", A3 + "Into Hell_loop03"}},
    {{"loopBegin", A4 + "Running Scared_beginning"},
     {"loop1", A4 + "Running Scared_loop01"},
     {"loop2", A4 + "Running Scared_loop02"},
     {"loop3", A4 + "Running Scared_loop03"},
     {"loop4", A4 + "Running Scared_loop04"},
     {"loop5", A4 + "Running Scared_loop05"}},
    {{"loopBegin", A5 + "Judgement Day_beginning"},
     {"loopFull", A5 + "Judgement Day_full_loop"},
     {"loop1", A5 + "Judgement Day_loop01"},
     {"loop2", A5 + "Judgement Day_loop02"},
     {"loop3", A5 + "Judgement Day_loop03"}},
};

const std::vector<std::string> L12345 = {"loop1", "loop2", "loop3", "loop4", "loop5"};

// Indexed by act - 1; each row is a piece, its repeats and its possible successors. A successor
// needs a row in the same table, or advance finds no way on from it. In act 1, play1 to play5 run
// once in order using the sounds of loop1 to loop5, then loop2 opens the random part. A count of 3
// means four plays in all, and 0 means one.
const std::vector<MusicArrangement> ARRANGEMENTS = {
    // act 1
    {{"loopBegin", 0, {"play1"}},
     {"play1", 1, {"play2"}},
     {"play2", 3, {"play3"}},
     {"play3", 1, {"play4"}},
     {"play4", 0, {"play5"}},
     {"play5", 1, {"loop2"}},
     {"loop1", 3, L12345},
     {"loop2", 3, L12345},
     {"loop3", 3, L12345},
     {"loop4", 3, L12345},
     {"loop5", 3, L12345}},
    // act 2
    {{"loopBegin", 0, {"loopFull"}},
     {"loopFull", 0, {"loop3", "loop4"}},
     {"loop1", 3, {"loop1", "loop2", "loop3", "loop4"}},
     {"loop2", 3, {"loop1", "loop2", "loop3", "loop4"}},
     {"loop3", 3, {"loop1", "loop2", "loop3", "loop4", "loopFull"}},
     {"loop4", 3, {"loop1", "loop2", "loop3", "loop4", "loopFull"}}},
    // act 3
    {{"loopBegin", 3, {"loopBegin", "loop1", "loop2", "loop3"}},
     {"loop1", 3, {"loopBegin", "loop1", "loop2", "loop3"}},
     {"loop2", 3, {"loopBegin", "loop1", "loop2", "loop3"}},
     {"loop3", 3, {"loopBegin", "loop1", "loop2", "loop3"}}},
    // act 4
    {{"loopBegin", 0, L12345},
     {"loop1", 3, L12345},
     {"loop2", 3, L12345},
     {"loop3", 3, L12345},
     {"loop4", 3, L12345},
     {"loop5", 3, L12345}},
    // act 5
    {{"loopBegin", 0, {"loopFull"}},
     {"loopFull", 0, {"loop2"}},
     {"loop1", 3, {"loop1", "loop2", "loop3"}},
     {"loop2", 3, {"loop1", "loop2", "loop3", "loopFull"}},
     {"loop3", 3, {"loop1", "loop2", "loop3"}}},
};

// A fixed ring, since each row has a single successor: boss1, bossFull, boss2 and back to boss1.
const MusicArrangement BOSS_ARRANGEMENT = {
    {"boss1", 0, {"bossFull"}},
    {"bossFull", 0, {"boss2"}},
    {"boss2", 0, {"boss1"}},
};

struct State {
    bool moduleLoaded = false;
    std::map<std::string, TrackPtr> tracks;
    // Empty at first, "init" once loadLevelMusic has prepared a screen, and the name of a piece
    // after that. playLevelMusic starts only from "init".
    std::string current = "";
    // The table in use. playBossMusic points it at the boss table, while levelArrangement keeps
    // the level's own for restartLevel. Both point to constant tables and own nothing.
    const MusicArrangement* arrangement = nullptr;
    const MusicArrangement* levelArrangement = nullptr;
    bool levelMusic = false;
    bool paused = false;
    // Set while the old piece fades out for the boss music; it lets loopEnded accept an end that
    // was cut short.
    bool switchPending = false;
    bool otherAudio = false;
    // Each arrangement start gets a new number: a completion of an older
    // play (stopped, replaced) is not taken for the end of the current piece.
    unsigned playSerial = 0;
};
State& st() {
    static State s;
    return s;
}

// First use: the mix mode, the user's own music, channels 1 and 2 reserved.
void moduleLoad() {
    auto& s = st();
    if (s.moduleLoaded) return;
    s.moduleLoaded = true;
    audio::setAmbientMixMode();
    s.otherAudio = audio::otherAudioPlaying();
    // The maximum keeps a larger reservation as it is: 4 stays 4, while 0 becomes 2.
    audio::reserveChannels(std::max(audio::reservedChannels(), 2));
}

const MusicState* findState(const MusicArrangement* a, const std::string& name) {
    if (!a) return nullptr;
    for (const MusicState& m : *a)
        if (m.name == name) return &m;
    return nullptr;
}

// An unknown name, an empty entry and a track without sound all give an empty Sound, so callers
// need just one test.
audio::Sound soundOf(const std::string& name) {
    auto it = st().tracks.find(name);
    return it == st().tracks.end() || !it->second ? audio::Sound{} : it->second->sound;
}

void load(const std::string& name, const std::string& file) {
    auto t = std::make_shared<MusicTrack>();
    t->sound = loadStream(file);
    st().tracks[name] = t;
}

void loadAct(int act) {
    // at() throws std::out_of_range for an act outside 1 to 5; act 0 wraps round to a huge index.
    for (const TrackFile& f : ACT_PIECES.at(size_t(act - 1))) load(f.name, f.file);
    // The play names share the track objects of the loop names instead of loading the files twice.
    // Whoever disposes tracks must therefore count each object once.
    if (act == 1)
        for (int i = 1; i <= 5; ++i) st().tracks["play" + std::to_string(i)] = st().tracks["loop" + std::to_string(i)];
}

void loopEnded(unsigned serial, const audio::Completion& c);

// Draws the piece that follows the current one.
void advance() {
    auto& s = st();
    const MusicState* m = findState(s.arrangement, s.current);
    // With no row or no successor the current piece stays as it is, so the caller would meet the
    // same piece again.
    if (!m || m->nextState.empty()) return;
    // The draw runs from 1 to the number of successors, hence the - 1 for the index.
    s.current = m->nextState[size_t(eng::rng::random(int(m->nextState.size())) - 1)];
}

bool anyPieceHasSound(const MusicArrangement* a) {
    if (!a) return false;
    for (const MusicState& m : *a)
        if (soundOf(m.name)) return true;
    return false;
}

// Starts the current piece. A piece without sound counts as ended at once and
// the chain moves on; when no piece of the arrangement has sound, it stops.
void playNext() {
    auto& s = st();
    if (!anyPieceHasSound(s.arrangement)) {
        eng::trace::event("music.silent", {{"piece", s.current}});
        return;
    }
    for (int tries = 0; !soundOf(s.current); ++tries) {
        // Some piece has sound, but it may be out of reach. If act 1 had sound for loopBegin
        // alone, the chain could never return to it from loop1, and without this limit the loop
        // would not end.
        if (tries >= MAX_SILENT_DRAWS) {
            eng::trace::event("music.silent", {{"piece", s.current}});
            return;
        }
        eng::trace::event("music.skip", {{"piece", s.current}});
        advance();
    }
    audio::setMaster(1);
    const MusicState* m = findState(s.arrangement, s.current);
    // Tests whether a count is given, not its value: a given 0 stays 0 and does not become the
    // default.
    const int loops = m && m->loops ? *m->loops : DEFAULT_LOOPS;
    // Raised before play, so that an end reported for the piece being replaced already carries an
    // outdated number.
    const unsigned serial = ++s.playSerial;
    eng::trace::event("music.piece", {{"name", s.current}, {"loops", loops}});
    audio::play(soundOf(s.current), CH, loops, [serial](const audio::Completion& c) { loopEnded(serial, c); });
    setVolume();
}

void loopEnded(unsigned serial, const audio::Completion& c) {
    auto& s = st();
    // The end must belong to the latest play, and that play must have run out or been faded for
    // the boss music. If play 7 is stopped and play 8 started, a late end of 7 only sets the
    // volume; without the number it would advance the chain and cut 8 off.
    if (serial == s.playSerial && (c.completed || s.switchPending)) {
        advance();
        s.switchPending = false;
        playNext();
        // A piece that starts while the music is paused is held at once, until unpause resumes the
        // channel.
        if (s.paused) audio::pause(CH);
    }
    setVolume();
}

}  // namespace

const MusicArrangement& arrangement(int act) { return ARRANGEMENTS.at(size_t(act - 1)); }
const MusicArrangement& bossArrangement() { return BOSS_ARRANGEMENT; }

std::string pathFor(const std::string& fileName) {
    return global::ANDROID_VERSION ? "music_android/" + fileName + ".ogg" : "music/" + fileName + ".mp3";
}

audio::Sound loadStream(const std::string& fileName) { return audioManager::loadStream(pathFor(fileName)); }

void loadMenuMusic() {
    // Once per run: tracks of an earlier run went with its audio engine.
    st() = State{};
    // Needed again because the line above cleared moduleLoaded. It must come before setVolume,
    // which depends on the otherAudio flag it sets.
    moduleLoad();
    setVolume();
    for (const TrackFile& f : KEPT_TRACKS) {
        load(f.name, f.file);
        // load creates a fresh track with keep off, so the mark has to be set after it.
        st().tracks[f.name]->keep = true;
    }
}

void loadCutsceneMusic(int n) {
    // Numbers outside 1 to 7 load nothing.
    if (n < 1 || n > int(SCENE_TRACKS.size())) return;
    const TrackFile& f = SCENE_TRACKS[size_t(n - 1)];
    load(f.name, f.file);
    if (std::string(f.name) == "Qube2") st().tracks[f.name]->fadein = QUBE2_FADE_IN;
}

void loadLevelMusic1() { loadAct(1); }
void loadLevelMusic2() { loadAct(2); }
void loadLevelMusic3() { loadAct(3); }
void loadLevelMusic4() { loadAct(4); }
void loadLevelMusic5() { loadAct(5); }

void loadLevelMusic(const std::string& mode, std::optional<int> n) {
    moduleLoad();
    auto& s = st();
    // Arms playLevelMusic for one start; clearing the flags below keeps a pause or a boss switch
    // of the previous screen out of this one.
    s.current = "init";
    s.arrangement = nullptr;
    s.paused = false;
    s.switchPending = false;
    int act = 0;
    // A missing number counts as 0, which in modeStory falls into act 1.
    const int num = n.value_or(0);
    if (mode == "cutscene") {
        loadCutsceneMusic(num);
        // Scene 3 is the one cutscene that also loads an act. The others leave act at 0, so there
        // is no level arrangement.
        if (num == 3) act = 2;
        if (act) loadAct(act);
    } else if (mode == "modeTutorial") {
        loadCutsceneMusic(1);
        loadCutsceneMusic(2);
    } else if (mode == "modeStory") {
        // Acts go by tens: level 10 is act 1, level 11 act 2, and everything above 40 act 5. Some
        // acts load scene tracks along with their pieces.
        if (num <= 10) {
            act = 1;
        } else if (num <= 20) {
            loadCutsceneMusic(3);
            act = 2;
        } else if (num <= 30) {
            loadCutsceneMusic(4);
            loadCutsceneMusic(5);
            act = 3;
        } else if (num <= 40) {
            act = 4;
        } else {
            loadCutsceneMusic(6);
            loadCutsceneMusic(7);
            act = 5;
        }
        loadAct(act);
    } else {
        if (mode == "modeRandomHard") act = 2;
        else if (mode == "modeSpeed") act = 3;
        else if (mode == "modeSwitch") act = 4;
        else if (mode == "modeRandomInsane") act = 5;
        else act = 1;
        loadAct(act);
    }
    // Without an act this is null, and playLevelMusic and restartLevel then do nothing.
    s.levelArrangement = act ? &ARRANGEMENTS[size_t(act - 1)] : nullptr;
    s.arrangement = s.levelArrangement;
}

void unloadLevelMusic() {
    auto& s = st();
    std::set<MusicTrack*> disposed;
    for (auto it = s.tracks.begin(); it != s.tracks.end();) {
        if (it->second && !it->second->keep) {
            // In act 1 two names lead to the same track; the set lets it be disposed once, while
            // both entries are erased.
            if (disposed.insert(it->second.get()).second && it->second->sound) audio::dispose(it->second->sound);
            it = s.tracks.erase(it);
        } else {
            ++it;
        }
    }
    rewindAll();
}

void rewindAll() {
    for (auto& [name, t] : st().tracks)
        if (t && t->sound) audio::rewind(t->sound);
}

void playTrack(const std::string& name) {
    auto& s = st();
    // Cleared even when the track is missing, so that a later restartLevel goes ahead.
    s.levelMusic = false;
    auto it = s.tracks.find(name);
    if (it == s.tracks.end() || !it->second || !it->second->sound) return;
    // Outdates the level piece that was playing, so its end does not start the next piece over
    // this track.
    ++s.playSerial;
    audio::setMaster(1);
    audio::play(it->second->sound, CH, -1, {}, it->second->fadein);
    setVolume();
}

void playLevelMusic() {
    auto& s = st();
    // The first start replaces "init" with a piece name, so further calls do nothing until
    // loadLevelMusic runs again.
    if (s.current != "init" || !s.levelArrangement) return;
    s.current = "loopBegin";
    playNext();
    s.levelMusic = true;
}

void playBossMusic() {
    auto& s = st();
    s.arrangement = &BOSS_ARRANGEMENT;
    // The piece before the wanted one: both ways into the boss music call advance first, which
    // moves from boss2 to boss1.
    s.current = "boss2";
    s.switchPending = true;
    s.levelMusic = false;
    if (!audio::isActive(CH)) {
        // Nothing to fade (a piece without sound, a stopped track): no end
        // would ever come, so the boss music starts now.
        advance();
        s.switchPending = false;
        playNext();
        if (s.paused) audio::pause(CH);
        setVolume();
        return;
    }
    // The number of the play is left alone here. For a piece started by playNext, the end of the
    // fade therefore passes the test in loopEnded through switchPending, and boss1 follows.
    audio::fadeOut(CH, 1000);
}

void stopTrack() {
    auto& s = st();
    // Cleared before the stop, so that an end reported for the stopped play is not taken for the
    // switch to the boss music.
    s.switchPending = false;
    audio::stop(CH);
    s.levelMusic = false;
}

void fadeOut(std::optional<double> ms) {
    st().switchPending = false;
    audio::fadeOut(CH, ms.value_or(1000));
}

void restartLevel() {
    auto& s = st();
    // Does nothing while the level music is the one in charge; playTrack, playBossMusic and
    // stopTrack clear that mark.
    if (s.levelMusic || !s.levelArrangement) return;
    // Silences the output during the change; playNext sets it back to 1 just before it starts the
    // piece.
    audio::setMaster(0);
    rewindAll();
    s.switchPending = false;
    // Comes before the stop, so that the end of the stopped play is already outdated and cannot
    // advance the chain.
    ++s.playSerial;
    audio::stop(CH);
    s.arrangement = s.levelArrangement;
    s.current = "loopBegin";
    playNext();
    s.levelMusic = true;
}

// Sets just the flag, which loopEnded and playBossMusic read to hold a piece they have just
// started.
void pause() { st().paused = true; }

void unpause() {
    st().paused = false;
    audio::resume(CH);
}

bool isNotPlaying() {
    if (st().switchPending) return false;
    return audio::isPaused(CH);
}

void appResume() {
    // Asked again because the user may have started or stopped other music in the meantime;
    // setVolume then applies the answer.
    st().otherAudio = audio::otherAudioPlaying();
    setVolume();
}

// The user's own music wins: the volume becomes 0, but the tracks run on and the chain keeps
// advancing.
double getVolume() { return st().otherAudio ? 0.0 : gameSettings::getMusicVolume(); }

void setVolume() {
    const double v = getVolume();
    audio::setVolume(CH, v);
    audio::setVolume(CH2, v);
}

void init() {}

const std::string& currentPiece() { return st().current; }
bool hasLevelArrangement() { return st().levelArrangement != nullptr; }
bool isSwitchPending() { return st().switchPending; }
bool isTrackLoaded(const std::string& name) { return soundOf(name).valid(); }
// Changes the flag alone; the channels follow at the next setVolume.
void setOtherAudioForTest(bool playing) { st().otherAudio = playing; }

void resetModule() {
    // Disposes kept tracks as well, each object once although two names may share it, and before
    // the state that holds them is cleared. The next load then runs moduleLoad's set-up again.
    std::set<MusicTrack*> disposed;
    for (auto& [name, t] : st().tracks)
        if (t && t->sound && disposed.insert(t.get()).second) audio::dispose(t->sound);
    st() = State{};
}

}  // namespace musicManager
