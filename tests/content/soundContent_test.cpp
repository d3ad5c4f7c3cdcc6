// The generated sounds and music: every file the game reads is there and
// decodes with the game's mixer, looped sounds and music pieces join without
// a click (both a piece with itself and every succession the level-music
// tables allow), and lengths and levels are in range.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kRes = KIVEXE_RESOURCE_DIR;
constexpr int kRate = 44100;

struct SoundFile {
    const char* path;
    bool looped;
};

// Every sound key's file, as the game's sound table names it.
const SoundFile kSounds[] = {
    {"sounds/UI/end_lvl_button_press.mp3", false}, {"sounds/UI/end_lvl_button_reveal.mp3", false},
    {"sounds/UI/exit_menu.mp3", false}, {"sounds/UI/lvl_intro.mp3", false},
    {"sounds/UI/lvl_select_but.mp3", false}, {"sounds/UI/menu_but1.mp3", false},
    {"sounds/UI/menu_movement.mp3", false}, {"sounds/UI/lvl_summary/end_lvl_whiteout.mp3", false},
    {"sounds/UI/lvl_summary/letter_popup.mp3", false}, {"sounds/UI/lvl_summary/special_pickup.mp3", false},
    {"sounds/UI/lvl_summary/text_type.mp3", true}, {"sounds/UI/boss_title_beep.mp3", false},
    {"sounds/Props/bullshit.mp3", false}, {"sounds/Props/cell_phone.mp3", false},
    {"sounds/Props/deep_drum.mp3", false}, {"sounds/Props/drum_hit.mp3", false},
    {"sounds/Props/incoming_download.mp3", false}, {"sounds/Props/swoosh_fast.mp3", false},
    {"sounds/Character/bullet_pelt.mp3", false}, {"sounds/Character/death.mp3", false},
    {"sounds/Character/energy_land.mp3", false}, {"sounds/Character/jump.mp3", false},
    {"sounds/Character/land.mp3", false}, {"sounds/Character/speed_slide.mp3", true},
    {"sounds/Checkpoint/checkpoint.mp3", false}, {"sounds/Enemies/Fan_shots.mp3", false},
    {"sounds/Enemies/flier_lasershots.mp3", true}, {"sounds/Enemies/laser_burn.mp3", true},
    {"sounds/Enemies/laser_hum.mp3", true}, {"sounds/Enemies/laser_blip.mp3", true},
    {"sounds/Explosions/major_long_blasts.mp3", false}, {"sounds/Explosions/major_upfront_explosion.mp3", false},
    {"sounds/Explosions/quick_major_pop.mp3", false}, {"sounds/Explosions/small_single_bass_pop.mp3", false},
    {"sounds/Explosions/small_single_pop.mp3", false}, {"sounds/Props/bomb_touch.mp3", false},
    {"sounds/Props/firework_launch.mp3", false}, {"sounds/Props/firework_explode.mp3", false},
    {"sounds/Props/hoop_boost.mp3", false}, {"sounds/Props/Thunder_2.mp3", true},
    {"sounds/Props/trampoline.mp3", false}, {"sounds/Props/letter_pu.mp3", false},
    {"sounds/Props/special_pu.mp3", false}, {"sounds/Props/winch_sfx.mp3", false},
    {"sounds/Props/broken_door.mp3", false}, {"sounds/Enemies/boss2_autoshoot.mp3", true},
    {"sounds/Props/coin.mp3", false}, {"sounds/Props/bombshoot.mp3", false},
    {"sounds/Props/jet.mp3", false}, {"sounds/Props/metalcreak.mp3", false},
    {"sounds/Props/metalimpact.mp3", false},
};

// Named tracks: each repeats on its own.
const char* const kTracks[] = {
    "mainmenu", "Act 1/Hanger", "Act 1/Qube_02_29", "Act 1/A Chromium Dark_1022", "Act 2/Spaces8",
    "Act 3/Qube_02_229", "Act 4/A Chromium Dark_920", "Act 5/Starbright",
};

// Level-music arrangements: piece file -> the pieces that may follow it
// (its own repeats included when it repeats).
using Table = std::map<std::string, std::vector<std::string>>;

std::vector<Table> arrangements() {
    const std::string a1 = "Act 1/FinalMissionLoops/", a2 = "Act 2/Qarneth Dawn parts/",
                      a3 = "Act 3/Into Hell pieces/", a4 = "Act 4/Runing Scared PIeces/",
                      a5 = "Act 5/Judgement Day PIeces/", bo = "Boss/Mayday on Mars Pieces/";
    auto f1 = [&](int i) { return a1 + "Final_Mission_loop" + std::to_string(i); };
    std::vector<std::string> act1Loops = {f1(1), f1(2), f1(3), f1(4), f1(5)};
    Table act1 = {{a1 + "Final Mission_begin", {f1(1)}}};
    for (int i = 1; i <= 5; ++i) {
        // loop1..5 repeat and go anywhere; as play1..5 they walk 1 -> 5 -> loop2
        std::vector<std::string> next = act1Loops;
        act1[f1(i)] = next;
    }
    auto q = [&](const char* n) { return a2 + "qarneth-dawn" + n; };
    std::vector<std::string> q1234 = {q("-loop-01"), q("-loop-02"), q("-loop-03"), q("-loop-04")};
    std::vector<std::string> q1234f = q1234;
    q1234f.push_back(q("_full_loop"));
    Table act2 = {{q("_beginning"), {q("_full_loop")}},
                  {q("_full_loop"), {q("-loop-03"), q("-loop-04")}},
                  {q("-loop-01"), q1234}, {q("-loop-02"), q1234},
                  {q("-loop-03"), q1234f}, {q("-loop-04"), q1234f}};
    std::vector<std::string> h = {a3 + "Into Hell_839", a3 + "Into Hell_loop01", a3 + "Into Hell_loop02",
                                  a3 + "Into Hell_loop03"};
    Table act3;
    for (auto& p : h) act3[p] = h;
    std::vector<std::string> r;
    for (int i = 1; i <= 5; ++i) r.push_back(a4 + "Running Scared_loop0" + std::to_string(i));
    Table act4 = {{a4 + "Running Scared_beginning", r}};
    for (auto& p : r) act4[p] = r;
    auto j = [&](const char* n) { return a5 + "Judgement Day" + n; };
    std::vector<std::string> j123 = {j("_loop01"), j("_loop02"), j("_loop03")};
    std::vector<std::string> j123f = j123;
    j123f.push_back(j("_full_loop"));
    Table act5 = {{j("_beginning"), {j("_full_loop")}}, {j("_full_loop"), {j("_loop02")}},
                  {j("_loop01"), j123}, {j("_loop02"), j123f}, {j("_loop03"), j123}};
    Table boss = {{bo + "mayday-on-mars-loop1", {bo + "mayday-on-mars_full_loop"}},
                  {bo + "mayday-on-mars_full_loop", {bo + "mayday-on-mars-loop02"}},
                  {bo + "mayday-on-mars-loop02", {bo + "mayday-on-mars-loop1"}}};
    return {act1, act2, act3, act4, act5, boss};
}

struct Pcm {
    std::vector<float> l, r;
    size_t size() const { return l.size(); }
};

class SoundContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // Decodes the whole file through the mixer, as the game loads it.
    static bool decode(const std::string& rel, Pcm& out) {
        std::string path = kRes + "/" + rel;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) return false;
        const int16_t* p = reinterpret_cast<const int16_t*>(c->abuf);
        size_t frames = c->alen / 4;
        out.l.resize(frames);
        out.r.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            out.l[i] = float(p[2 * i]) / 32768.f;
            out.r[i] = float(p[2 * i + 1]) / 32768.f;
        }
        Mix_FreeChunk(c);
        return true;
    }

    static const Pcm& cached(const std::string& rel) {
        static std::map<std::string, Pcm> cache;
        auto it = cache.find(rel);
        if (it == cache.end()) {
            Pcm p;
            if (!decode(rel, p)) ADD_FAILURE() << "cannot decode " << rel << ": " << Mix_GetError();
            it = cache.emplace(rel, std::move(p)).first;
        }
        return it->second;
    }
};

// --- seam measures -------------------------------------------------------

void fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        double ang = -2.0 * M_PI / double(len);
        std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

constexpr size_t kWin = 1024;

// Energy above 5 kHz in a Hann window over the sequence.
double highBand(const std::vector<double>& s) {
    std::vector<std::complex<double>> a(kWin);
    for (size_t i = 0; i < kWin; ++i) a[i] = s[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(kWin)));
    fft(a);
    double e = 0;
    for (size_t k = size_t(5000.0 * kWin / kRate); k < kWin / 2; ++k) e += std::norm(a[k]);
    return e;
}

struct Seam {
    double jump = 0;        // step between the last sample of a and the first of b
    double typicalStep = 0; // largest step among the 256 samples on either side
    double hfJoin = 0;      // high-band energy across the join
    double hfAlone = 0;     // the same for each side mirrored onto itself (no seam)
};

// Measures the join a -> b on one channel. The reference for the spectrum is
// each side turned about its edge sample (point reflection): the same
// material, continuous in value and slope, so it has no click of its own.
Seam measure(const std::vector<float>& a, const std::vector<float>& b) {
    Seam m;
    const size_t h = kWin / 2;
    std::vector<double> join(kWin), refA(kWin), refB(kWin);
    for (size_t i = 0; i < h; ++i) {
        join[i] = a[a.size() - h + i];
        join[h + i] = b[i];
        refA[i] = a[a.size() - h + i];
        refA[h + i] = 2.0 * a.back() - a[a.size() - 2 - i];
        refB[i] = 2.0 * b[0] - b[h - i];
        refB[h + i] = b[i];
    }
    m.jump = std::fabs(double(b[0]) - double(a.back()));
    for (size_t i = 1; i < 256; ++i) {
        m.typicalStep = std::max(m.typicalStep, std::fabs(double(a[a.size() - i]) - double(a[a.size() - 1 - i])));
        m.typicalStep = std::max(m.typicalStep, std::fabs(double(b[i]) - double(b[i - 1])));
    }
    m.hfJoin = highBand(join);
    m.hfAlone = std::max(highBand(refA), highBand(refB));
    return m;
}

// A join passes when its step is no bigger than the steps around it (with a
// small allowance) and it adds no more than 3 dB of high-band energy to what
// the material itself has, beyond a floor 60 dB below a full-scale tone in the
// same window (the level of the coding noise a lossy codec leaves at the
// edges of a quiet piece).
const double kBandFloor = [] {
    std::vector<double> s(kWin);
    for (size_t i = 0; i < kWin; ++i) s[i] = std::sin(2.0 * M_PI * 1000.0 * double(i) / kRate);
    std::vector<std::complex<double>> a(kWin);
    for (size_t i = 0; i < kWin; ++i) a[i] = s[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(kWin)));
    fft(a);
    double e = 0;
    for (size_t k = 0; k < kWin / 2; ++k) e += std::norm(a[k]);
    return e * 1e-6;
}();

::testing::AssertionResult joinsCleanly(const Pcm& a, const Pcm& b) {
    if (a.size() < kWin || b.size() < kWin) return ::testing::AssertionFailure() << "too short to measure";
    for (int ch = 0; ch < 2; ++ch) {
        Seam m = ch == 0 ? measure(a.l, b.l) : measure(a.r, b.r);
        if (m.jump > 1.5 * m.typicalStep + 0.004)
            return ::testing::AssertionFailure() << "step " << m.jump << " at the seam, steps nearby up to " << m.typicalStep;
        if (m.hfJoin > 2.0 * m.hfAlone + kBandFloor)
            return ::testing::AssertionFailure() << "high band " << m.hfJoin << " across the seam, " << m.hfAlone << " without";
    }
    return ::testing::AssertionSuccess();
}

double rmsDb(const Pcm& p) {
    double e = 0;
    for (size_t i = 0; i < p.size(); ++i) e += double(p.l[i]) * p.l[i] + double(p.r[i]) * p.r[i];
    return 10.0 * std::log10(std::max(e / (2.0 * double(std::max<size_t>(p.size(), 1))), 1e-12));
}

double peak(const Pcm& p) {
    double m = 0;
    for (size_t i = 0; i < p.size(); ++i) m = std::max({m, double(std::fabs(p.l[i])), double(std::fabs(p.r[i]))});
    return m;
}

double seconds(const Pcm& p) { return double(p.size()) / kRate; }

// --- the checker itself ---------------------------------------------------

Pcm sine(double hz, size_t n, double phase0) {
    Pcm p;
    for (size_t i = 0; i < n; ++i) {
        float v = float(0.5 * std::sin(2.0 * M_PI * hz * double(i) / kRate + phase0));
        p.l.push_back(v);
        p.r.push_back(v);
    }
    return p;
}

TEST(SoundSeamCheck, PassesContinuousJoinsAndCatchesClicks) {
    // 441 Hz fits 100 cycles into 0.227 s exactly: a perfect loop
    Pcm whole = sine(441.0, 10000, 0.0);
    EXPECT_TRUE(joinsCleanly(whole, whole));
    // a loop cut mid-cycle restarts at phase 0: a step, or (cut on a zero
    // crossing going the wrong way) a kink
    Pcm step = sine(441.0, 10025, 0.0);
    EXPECT_FALSE(joinsCleanly(step, step));
    Pcm kink = sine(441.0, 10050, 0.0);
    EXPECT_FALSE(joinsCleanly(kink, kink));
    // a small step hidden in a quiet tone is still caught by the spectrum
    Pcm quiet = sine(200.0, 8000, 0.0);
    Pcm after = sine(200.0, 8000, 0.3);
    for (auto* p : {&quiet, &after})
        for (size_t i = 0; i < p->size(); ++i) { p->l[i] *= 0.05f; p->r[i] *= 0.05f; }
    EXPECT_FALSE(joinsCleanly(quiet, after));
    // a join into silence from a tone that has faded out is clean
    Pcm tone = sine(300.0, 8000, 0.0), silence;
    for (size_t i = 0; i < 800; ++i) {
        float g = float(i) / 800.f;
        tone.l[tone.size() - 1 - i] *= g;
        tone.r[tone.size() - 1 - i] *= g;
    }
    silence.l.assign(4000, 0.f);
    silence.r.assign(4000, 0.f);
    EXPECT_TRUE(joinsCleanly(tone, silence));
}

// --- the content ----------------------------------------------------------

TEST_F(SoundContent, EverySoundDecodesWithinItsLengthAndLevel) {
    ASSERT_EQ(std::size(kSounds), 51u);
    for (const SoundFile& s : kSounds) {
        SCOPED_TRACE(s.path);
        ASSERT_TRUE(std::filesystem::is_regular_file(kRes + "/" + s.path)) << "missing";
        const Pcm& p = cached(s.path);
        if (s.looped) {
            EXPECT_GE(seconds(p), 0.2);
            EXPECT_LE(seconds(p), 40.0);
        } else {
            EXPECT_GE(seconds(p), 0.1);
            EXPECT_LE(seconds(p), 4.0);
        }
        EXPECT_GT(peak(p), 0.1) << "nearly silent";
        EXPECT_LT(peak(p), 1.0) << "clipped";
    }
}

TEST_F(SoundContent, LoopedSoundsRepeatWithoutASeam) {
    int looped = 0;
    for (const SoundFile& s : kSounds) {
        if (!s.looped) continue;
        ++looped;
        const Pcm& p = cached(s.path);
        EXPECT_TRUE(joinsCleanly(p, p)) << s.path;
    }
    EXPECT_EQ(looped, 8);
}

std::set<std::string> allMusic() {
    std::set<std::string> files(std::begin(kTracks), std::end(kTracks));
    for (const Table& t : arrangements())
        for (const auto& [from, next] : t) {
            files.insert(from);
            files.insert(next.begin(), next.end());
        }
    return files;
}

TEST_F(SoundContent, EveryMusicPieceDecodesInBothFormatsAtTheSameLength) {
    std::set<std::string> files = allMusic();
    ASSERT_EQ(files.size(), 38u);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const Pcm& mp3 = cached("music/" + f + ".mp3");
        const Pcm& ogg = cached("music_android/" + f + ".ogg");
        // Vorbis stores its exact length; an mp3 with encoder padding or delay
        // left in would come out longer.
        EXPECT_EQ(mp3.size(), ogg.size());
        // and the same music in step: an mp3 whose recorded delay were off
        // would come out shifted against the ogg
        if (mp3.size() == ogg.size()) {
            double diff = 0, sig = 0;
            for (size_t i = 0; i < mp3.size(); ++i) {
                double d = double(mp3.l[i]) - ogg.l[i];
                diff += d * d;
                sig += double(ogg.l[i]) * ogg.l[i];
            }
            EXPECT_LT(std::sqrt(diff / sig), 0.35) << "mp3 and ogg differ";
        }
        EXPECT_GE(seconds(mp3), 8.0);
        EXPECT_LE(seconds(mp3), 60.0);
        // loudness within a few dB of the common music level, and no clipping
        EXPECT_GT(rmsDb(mp3), -28.0);
        EXPECT_LT(rmsDb(mp3), -12.0);
        EXPECT_LT(peak(mp3), 1.0);
        // no leading gap: music is sounding within the first 20 ms
        Pcm head;
        head.l.assign(mp3.l.begin(), mp3.l.begin() + std::min<size_t>(mp3.size(), 882));
        head.r.assign(mp3.r.begin(), mp3.r.begin() + std::min<size_t>(mp3.size(), 882));
        EXPECT_GT(peak(head), 1e-3) << "starts with silence";
    }
}

TEST_F(SoundContent, NamedTracksLoopWithoutASeam) {
    for (const char* t : kTracks) {
        for (const char* form : {"music/%s.mp3", "music_android/%s.ogg"}) {
            char path[256];
            std::snprintf(path, sizeof path, form, t);
            const Pcm& p = cached(path);
            EXPECT_TRUE(joinsCleanly(p, p)) << path;
        }
    }
}

TEST_F(SoundContent, EveryAllowedSuccessionOfLevelPiecesJoinsCleanly) {
    int joins = 0;
    for (const Table& t : arrangements()) {
        for (const auto& [from, nexts] : t) {
            // a piece that repeats must also join itself
            std::set<std::string> targets(nexts.begin(), nexts.end());
            for (const std::string& to : targets) {
                for (const char* form : {"music/", "music_android/"}) {
                    std::string ext = std::string(form) == "music/" ? ".mp3" : ".ogg";
                    const Pcm& a = cached(form + from + ext);
                    const Pcm& b = cached(form + to + ext);
                    EXPECT_TRUE(joinsCleanly(a, b)) << form << from << " -> " << to;
                    ++joins;
                }
            }
        }
    }
    EXPECT_GT(joins, 100);
}

TEST_F(SoundContent, PiecesOfOneArrangementShareTheBar) {
    // Every piece of an arrangement is a whole number of bars of one tempo,
    // so pieces keep the beat across a join: their lengths share a common
    // bar of at least a second.
    for (const Table& t : arrangements()) {
        std::vector<size_t> lens;
        for (const auto& [from, next] : t) lens.push_back(cached("music_android/" + from + ".ogg").size());
        size_t g = 0;
        for (size_t n : lens) g = std::gcd(g, n);
        EXPECT_GE(double(g) / kRate, 1.0) << t.begin()->first;
    }
}

}  // namespace
